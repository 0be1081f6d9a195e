#pragma once
// Text layout and glyph bitmaps behind Painter::DrawText (internal).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/painter.h"

struct _TTF_Font;

namespace engine {

// Coverage bitmap of one glyph at one target pixel size. (left, top) is the
// offset of its first pixel from the pen position on the baseline, y down.
struct GlyphBitmap {
    int w = 0, h = 0, left = 0, top = 0;
    std::vector<uint8_t> coverage;
};

struct TextLayout {
    struct Glyph {
        float x = 0;           // pen position from the line start, canvas pixels
        int line = 0;
        int face = 0;          // -1: the missing-glyph box
        int size = 0;          // canvas pixels
        bool bold = false;
        bool ownColor = false; // from a <color> tag
        Color color;
        char32_t codepoint = 0;
        const GlyphBitmap* bitmap = nullptr;  // at the layout's target scale
    };
    struct Line {
        float offset = 0;    // from the rect's left edge (alignment)
        float baseline = 0;  // from the block top, downwards
        float width = 0;     // without trailing spaces
    };
    std::vector<Glyph> glyphs;
    std::vector<Line> lines;
    float width = 0, height = 0;  // block size, canvas pixels
};

struct FontSet::Impl {
    struct Face {
        std::string path;
        std::vector<uint8_t> bytes;  // the font file, opened once per size from memory
        std::unordered_map<uint32_t, _TTF_Font*> sized;
        ~Face();
        _TTF_Font* Get(int px, bool bold);
    };
    std::vector<std::unique_ptr<Face>> faces;

    // Glyph data keyed by face, size, bold and code point.
    std::unordered_map<uint64_t, int> advances;  // canvas-size advances
    std::unordered_map<uint64_t, GlyphBitmap> bitmaps;
    std::size_t bitmapBytes = 0;
    std::unordered_map<char32_t, int> faceOf;
    std::unordered_set<char32_t> loggedMissing;

    std::unordered_map<std::string, TextLayout> layouts;

    int FaceFor(char32_t cp);
    int Advance(int face, int size, bool bold, char32_t cp);
    int Kerning(int face, int size, bool bold, char32_t prev, char32_t cp);
    void LineMetrics(int size, float& ascent, float& lineSkip);
    const GlyphBitmap& Bitmap(int face, int size, bool bold, char32_t cp);

    // Cached. wrapWidth <= 0: no wrapping. scale > 0 fills the bitmaps for that
    // target scale; scale 0 only measures.
    const TextLayout& Layout(std::string_view utf8, const TextStyle& style, float width, float height,
                             float scale);

private:
    void Trim();
    void Build(TextLayout& out, std::string_view utf8, const TextStyle& style, float width, float height,
               float scale);
};

// UTF-8 to code points; invalid bytes read as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
