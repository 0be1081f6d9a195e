// Fonts, glyph bitmaps, rich-text parsing and line breaking.
#include "engine/render/painter_text.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/log_fallback.h"
#include "engine/render/sdl_ptr.h"
#include "engine/text/text.h"

namespace engine {

namespace {

// GlyphKey keeps four bits for the face, so 15 is the highest slot it can hold. Load stops at 15
// faces (0 to 14), which keeps this slot free.
constexpr int kBoxFace = 15;            // face slot of the missing-glyph box
// Must stay at or below 2047, because GlyphKey has eleven bits for the size.
constexpr int kMaxFontPx = 1024;
// Compared in Trim before a layout is built, so a single large Build may overshoot it until the
// next Layout call.
constexpr std::size_t kMaxBitmapBytes = 96u << 20;
constexpr std::size_t kMaxLayouts = 8192;
constexpr std::size_t kMaxLoggedGlyphs = 32;

// The static initialiser runs once, so a failed start is remembered and warned about once rather
// than retried.
bool EnsureTtf() {
    static const bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        Warn(std::string("painter: SDL_ttf failed to start: ") + TTF_GetError());
        return false;
    }();
    return ok;
}

// Bits 0-20 hold the code point, 21-31 the size, 32 bold and 33-36 the face. Face 1, size 16, bold
// 'A' gives 0x302000041. Widening one field means moving the ones above it, or different glyphs
// would share a cache entry.
uint64_t GlyphKey(int face, int size, bool bold, char32_t cp) {
    return (uint64_t(face & 15) << 33) | (uint64_t(bold) << 32) | (uint64_t(size & 2047) << 21) | uint64_t(cp & 0x1FFFFF);
}

// Rounds to whole pixels in 1..1024: 15.5 gives 16, 0.4 gives 1, 5000 gives 1024. NaN fails the
// comparison and also gives 1.
int ClampPx(float size) { return size >= 1.0f ? static_cast<int>(std::lround(std::min<float>(size, kMaxFontPx))) : 1; }

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Not drawn at all: joiners, marks without a base we could place, controls.
bool IsInvisible(char32_t c) {
    return (c < 0x20 && c != U'\n' && c != U'\t') || c == 0x7F || (c >= 0x200B && c <= 0x200F) || c == 0x2060 ||
           c == 0xFEFF || (c >= 0xFE00 && c <= 0xFE0F);
}

// Scripts written without spaces: a line may break between any two of them.
bool BreaksAnywhere(char32_t c) {
    // The Hangul compatibility jamo at 0x3130-0x318F are cut out of the range, and Hangul
    // syllables lie outside it, so Korean text wraps at spaces like Latin.
    return (c >= 0x2E80 && c <= 0x9FFF && !(c >= 0x3130 && c <= 0x318F)) ||  // CJK, kana, bopomofo
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Punctuation that must not start a line, or must not end one.
bool NoBreakBefore(char32_t c) {
    static const std::u32string_view set = U"、。，．：；！？）］｝」』】〉》〕…‥・ーゝゞ々ぁぃぅぇぉっゃゅょァィゥェォッャュョ,.!?:;)]}%";
    return set.find(c) != std::u32string_view::npos;
}
bool NoBreakAfter(char32_t c) {
    static const std::u32string_view set = U"（［｛「『【〈《〔([{";
    return set.find(c) != std::u32string_view::npos;
}

int HexDigit(char32_t c) {
    if (c >= '0' && c <= '9') return int(c - '0');
    if (c >= 'a' && c <= 'f') return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return int(c - 'A' + 10);
    return -1;
}

// One code point left after tags are stripped. The size is in unscaled pixels, already clamped;
// color means something only when ownColor is set.
struct Styled {
    char32_t cp;
    int size;
    bool bold;
    bool ownColor;
    Color color;
};

// Applies the tag starting at text[i] ('<') if it is one we know; returns its
// length, or 0 to draw the '<' as text.
struct TagState {
    // Each kind of tag has its own stack (bold needs just a depth), so tags of different kinds may
    // overlap: <b><size=20></b></size> closes both correctly. The innermost value is at the back.
    std::vector<int> sizes;
    int bold = 0;
    std::vector<Color> colors;
};

// st is changed only on the paths that return a length. A malformed tag therefore leaves the style
// alone and its characters are drawn.
std::size_t TryTag(std::u32string_view text, std::size_t i, TagState& st) {
    std::size_t end = text.find(U'>', i + 1);
    if (end == std::u32string_view::npos || end - i > 48) return 0;
    std::string tag;
    for (std::size_t k = i + 1; k < end; ++k) {
        // Tags are pure ASCII, which makes the narrowing cast below lossless.
        if (text[k] >= 0x80) return 0;
        tag += static_cast<char>(text[k]);
    }
    // Names are matched in lower case, while values are cut from the untouched tag. Both strings
    // have the same length, so offsets agree.
    std::string lower = tag;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    std::size_t len = end - i + 1;
    if (lower == "b") {
        ++st.bold;
        return len;
    }
    if (lower == "/b") {
        // A closing tag with nothing open is shown as text, and the depth can't drop below zero.
        if (st.bold == 0) return 0;
        --st.bold;
        return len;
    }
    if (lower == "/color") {
        if (st.colors.empty()) return 0;
        st.colors.pop_back();
        return len;
    }
    if (lower == "/size") {
        if (st.sizes.empty()) return 0;
        st.sizes.pop_back();
        return len;
    }
    // Value of name=value, quotes allowed; nullopt when the tag is another one.
    auto value = [&](std::string_view name) -> std::optional<std::string> {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (lower.rfind(name, 0) != 0) return std::nullopt;
        std::string v = tag.substr(name.size());
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
        return v;
    };
    if (auto colorValue = value("color=")) {
        const std::string& v = *colorValue;
        // Accepts #RRGGBB or #RRGGBBAA; colour names are not supported.
        if ((v.size() != 7 && v.size() != 9) || v[0] != '#') return 0;
        uint32_t bytes[4] = {0, 0, 0, 255};
        // Each pass reads the two digits after v[k]. For "#FF8000", k = 0, 2, 4 yields 255, 128,
        // 0, and alpha keeps its preset 255.
        for (std::size_t k = 0; k + 1 < v.size(); k += 2) {
            int hi = HexDigit(static_cast<unsigned char>(v[k + 1]));
            int lo = k + 2 < v.size() ? HexDigit(static_cast<unsigned char>(v[k + 2])) : -1;
            if (hi < 0 || lo < 0) return 0;
            bytes[k / 2] = uint32_t(hi * 16 + lo);
        }
        st.colors.push_back({bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f});
        return len;
    }
    if (auto sizeValue = value("size=")) {
        const std::string& v = *sizeValue;
        if (v.empty()) return 0;
        char* stop = nullptr;
        double px = std::strtod(v.c_str(), &stop);
        // The whole value must be a number, so "16px" is refused. Writing !(px > 0) also turns
        // away NaN, and infinity fails the upper limit.
        if (stop == v.c_str() || *stop != '\0' || !(px > 0) || px > kMaxFontPx) return 0;
        st.sizes.push_back(ClampPx(static_cast<float>(px)));
        return len;
    }
    return 0;
}

// True when text[i...] spells the ASCII word, letters in any case.
bool AsciiWordAt(std::u32string_view text, std::size_t i, std::string_view word) {
    // Needs i <= text.size(), or the unsigned subtraction wraps round.
    if (text.size() - i < word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k) {
        const char32_t c = text[i + k];
        if (c >= 0x80 || std::tolower(static_cast<int>(c)) != std::tolower(static_cast<unsigned char>(word[k])))
            return false;
    }
    return true;
}

// Flattens the markup into one styled item per code point to lay out. Tags left open simply run to
// the end of the text.
std::vector<Styled> Parse(std::u32string_view text, const TextStyle& style) {
    std::vector<Styled> out;
    out.reserve(text.size());
    TagState st;
    const int baseSize = ClampPx(style.size);
    bool literal = false;  // inside <noparse>: tags are text
    for (std::size_t i = 0; i < text.size();) {
        if (style.richText && text[i] == U'<') {
            // Only the marker that would change the current state is looked for, so an opening
            // marker inside a literal section is drawn as text and sections don't nest.
            const std::string_view marker = literal ? kNoParseClose : kNoParseOpen;
            if (AsciiWordAt(text, i, marker)) {
                literal = !literal;
                i += marker.size();
                continue;
            }
            if (std::size_t n = literal ? 0 : TryTag(text, i, st)) {
                i += n;
                continue;
            }
        }
        char32_t c = text[i++];
        // Dropped characters leave no item behind, so their neighbours count as adjacent for
        // kerning and line breaking.
        if (c == U'\r' || IsInvisible(c)) continue;
        // White is a filler when no colour tag is open; ownColor tells it apart from a white the
        // text asked for.
        Styled s{c, st.sizes.empty() ? baseSize : st.sizes.back(), style.bold || st.bold > 0, !st.colors.empty(),
                 st.colors.empty() ? Color::white() : st.colors.back()};
        out.push_back(s);
    }
    return out;
}

// A hollow box, for code points no font can draw.
GlyphBitmap MakeBox(int px) {
    // At 16 px the box is 8 wide and 11 high with a 1 px stroke. The minimum of 3 x 4 keeps it
    // hollow at the smallest sizes. top = -h stands it on the baseline, as y runs down.
    GlyphBitmap g;
    g.w = std::max(3, static_cast<int>(std::lround(px * 0.5)));
    g.h = std::max(4, static_cast<int>(std::lround(px * 0.7)));
    g.left = std::max(1, static_cast<int>(std::lround(px * 0.05)));
    g.top = -g.h;
    int stroke = std::max(1, static_cast<int>(std::lround(px / 16.0)));
    g.coverage.assign(static_cast<std::size_t>(g.w) * g.h, 0);
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x)
            if (x < stroke || y < stroke || x >= g.w - stroke || y >= g.h - stroke) g.coverage[y * g.w + x] = 255;
    return g;
}

}  // namespace

// Malformed input never fails: the offending byte becomes U+FFFD and decoding resumes at the very
// next byte, so valid text after it survives.
std::u32string DecodeUtf8(std::string_view s) {
    // Smallest code point allowed for each count of continuation bytes. It rejects overlong forms:
    // C0 80 decodes to 0, below the 0x80 needed for one continuation byte.
    static const char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += c;
            ++i;
            continue;
        }
        // n is the number of continuation bytes; 0 marks a byte that can't start a sequence.
        int n = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
        // The mask keeps the payload bits of the lead byte. E2 82 AC has n = 2: 0x2, then 0x82,
        // then 0x20AC.
        char32_t cp = c & (0x3F >> n);
        // Checks that the whole sequence fits before the loop reads it. A sequence cut off by the
        // end of the string gives one U+FFFD per leftover byte.
        bool ok = n > 0 && i + n < s.size();
        for (int k = 1; ok && k <= n; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok || cp < kMinimum[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        out += cp;
        i += n + 1;
    }
    return out;
}

// ---------------------------------------------------------------------------
// Faces
// ---------------------------------------------------------------------------

FontSet::Impl::Face::~Face() {
    // Runs before the members are destroyed, so the font bytes still exist while the fonts that
    // read from them are closed. Failed opens are stored as null, hence the test.
    for (auto& [key, font] : sized)
        if (font) TTF_CloseFont(font);
}

_TTF_Font* FontSet::Impl::Face::Get(int px, bool bold) {
    // Pixel sizes stop at 1024, well clear of the bold bit.
    uint32_t key = uint32_t(px) | (bold ? 0x10000u : 0u);
    auto it = sized.find(key);
    if (it != sized.end()) return it->second;
    // SDL does not copy this memory, and the open font keeps reading from it. bytes must not
    // change or move once a size has been opened.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands the stream to SDL_ttf, which closes it with the font and also when opening
    // fails.
    TTF_Font* f = rw ? TTF_OpenFontIndexRW(rw, 1, px, 0) : nullptr;
    if (!f) {
        Warn("painter: cannot open '" + path + "' at " + std::to_string(px) + " px: " + TTF_GetError());
    } else if (bold) {
        TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    }
    // A failure is cached too, so a size that can't be opened warns once and then returns null at
    // once. Callers must handle null.
    sized.emplace(key, f);
    return f;
}

FontSet::FontSet() : m_impl(std::make_unique<Impl>()) {}
FontSet::~FontSet() = default;

// Returns a set even when no font loads. The order of the paths is the order of preference in
// FaceFor, and a face index counts loaded fonts, so skipped files shift the ones after them.
std::shared_ptr<FontSet> FontSet::Load(const std::string& primaryPath, const std::vector<std::string>& fallbackPaths) {
    std::shared_ptr<FontSet> set(new FontSet());
    if (!EnsureTtf()) return set;
    std::vector<std::string> paths{primaryPath};
    paths.insert(paths.end(), fallbackPaths.begin(), fallbackPaths.end());
    for (const std::string& path : paths) {
        if (path.empty()) continue;
        if (set->m_impl->faces.size() >= kBoxFace) break;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            Warn("painter: font '" + path + "' not found, skipping it");
            continue;
        }
        auto face = std::make_unique<Impl::Face>();
        face->path = path;
        face->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Opening at 16 px proves the file is a font, and leaves ready the size FaceFor uses for
        // its lookups.
        if (face->bytes.empty() || !face->Get(16, false)) {
            Warn("painter: font '" + path + "' is unreadable, skipping it");
            continue;
        }
        set->m_impl->faces.push_back(std::move(face));
    }
    if (set->m_impl->faces.empty()) Warn("painter: no usable font; text will draw as boxes");
    return set;
}

// Loaded on the first call and then shared, so users of the default set also share its caches.
std::shared_ptr<FontSet> FontSet::Default() {
    static std::shared_ptr<FontSet> set = Load();
    return set;
}

bool FontSet::hasFont() const { return !m_impl->faces.empty(); }
// Hides the box slot from callers: -1 means no loaded font has the glyph.
int FontSet::FontFor(char32_t codepoint) {
    int face = m_impl->FaceFor(codepoint);
    return face == kBoxFace ? -1 : face;
}
std::size_t FontSet::cachedGlyphs() const { return m_impl->bitmaps.size(); }
std::size_t FontSet::cachedLayouts() const { return m_impl->layouts.size(); }

// The first face that has the glyph wins. Misses are cached as well, so each code point is
// searched for, and possibly logged, once.
int FontSet::Impl::FaceFor(char32_t cp) {
    auto it = faceOf.find(cp);
    if (it != faceOf.end()) return it->second;
    int found = kBoxFace;
    if (IsSpace(cp) && !faces.empty()) found = 0;  // spaces only need an advance
    for (std::size_t i = 0; found == kBoxFace && i < faces.size(); ++i) {
        // Any size would do, as the glyphs a font provides don't depend on it.
        TTF_Font* f = faces[i]->Get(16, false);
        if (f && TTF_GlyphIsProvided32(f, cp)) found = static_cast<int>(i);
    }
    if (found == kBoxFace && !faces.empty()) {
        // The first 32 missing glyphs are named. The 33rd prints the closing notice and is
        // inserted too, which takes the count past the limit and silences the rest.
        if (loggedMissing.size() < kMaxLoggedGlyphs) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
            Warn(std::string("painter: no font has a glyph for ") + hex + "; drawing a box");
        } else if (loggedMissing.size() == kMaxLoggedGlyphs) {
            Warn("painter: more glyphs missing; not logging them any more");
        }
        loggedMissing.insert(cp);
    }
    faceOf.emplace(cp, found);
    return found;
}

int FontSet::Impl::Advance(int face, int size, bool bold, char32_t cp) {
    uint64_t key = GlyphKey(face, size, bold, cp);
    auto it = advances.find(key);
    if (it != advances.end()) return it->second;
    // Used for the box and when metrics are unavailable. At 16 px it is 10, enough for the 8 px
    // box with its 1 px left margin.
    int adv = static_cast<int>(std::lround(size * 0.6));
    if (face != kBoxFace) {
        TTF_Font* f = faces[face]->Get(size, bold);
        int minx, maxx, miny, maxy, a;
        // A tab is measured as a space and then widened to four of them; it is a fixed advance,
        // not a tab stop.
        if (f && TTF_GlyphMetrics32(f, cp == U'\t' ? U' ' : cp, &minx, &maxx, &miny, &maxy, &a) == 0) adv = a;
        if (cp == U'\t') adv *= 4;
    }
    advances.emplace(key, adv);
    return adv;
}

int FontSet::Impl::Kerning(int face, int size, bool bold, char32_t prev, char32_t cp) {
    // The box slot has no entry in faces, so it must leave before the lookup below.
    if (face == kBoxFace || BreaksAnywhere(cp) || BreaksAnywhere(prev)) return 0;
    TTF_Font* f = faces[face]->Get(size, bold);
    return f ? TTF_GetFontKerningSizeGlyphs32(f, prev, cp) : 0;
}

void FontSet::Impl::LineMetrics(int size, float& ascent, float& lineSkip) {
    // Only the first face decides line height, so a fallback glyph within a line doesn't push the
    // lines apart.
    TTF_Font* f = faces.empty() ? nullptr : faces[0]->Get(size, false);
    if (!f) {
        ascent = size * 0.8f;
        lineSkip = size * 1.2f;
        return;
    }
    ascent = static_cast<float>(TTF_FontAscent(f));
    lineSkip = static_cast<float>(TTF_FontLineSkip(f));
}

// Cached entries are removed only by Trim, which lets layouts keep pointers to them. left and top
// are offsets from the pen and the baseline.
const GlyphBitmap& FontSet::Impl::Bitmap(int face, int size, bool bold, char32_t cp) {
    uint64_t key = GlyphKey(face, size, bold, cp);
    auto it = bitmaps.find(key);
    if (it != bitmaps.end()) return it->second;
    GlyphBitmap g;
    if (face == kBoxFace) {
        g = MakeBox(size);
    } else if (!IsSpace(cp)) {
        TTF_Font* f = faces[face]->Get(size, bold);
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        SdlSurface s;
        if (f && TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv) == 0)
            s.reset(TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255}));
        // A glyph that can't be measured or rendered becomes a box, whereas a space keeps an empty
        // bitmap.
        if (!s) {
            g = MakeBox(size);
        } else {
            const SDL_Surface* argb = s.get();
            // Declared outside the if so that the converted pixels outlive it; argb only borrows
            // from one of the two owners.
            SdlSurface converted;
            if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
                converted.reset(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
                argb = converted.get();
            }
            if (argb) {
                // The rendered surface starts at the ascent line; the pen sits at
                // -minx when the glyph hangs left of it.
                int ascent = TTF_FontAscent(f);
                // Both are zero for ordinary glyphs. With minx = -2 the pen is at column 2. With
                // maxy = 20 and ascent 18 the baseline moves down 2 rows, so ink in row 0 gets top
                // = 0 - 2 - 18 = -20.
                int penX = std::max(0, -minx), lineY = std::max(0, maxy - ascent);
                // The bounds start inside out, so the first inked pixel sets all four, and x1
                // stays -1 when there is no ink.
                int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
                auto alpha = [&](int x, int y) {
                    return static_cast<uint8_t>(
                        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch)[x] >> 24);
                };
                for (int y = 0; y < argb->h; ++y)
                    for (int x = 0; x < argb->w; ++x)
                        if (alpha(x, y)) {
                            x0 = std::min(x0, x), x1 = std::max(x1, x);
                            y0 = std::min(y0, y), y1 = std::max(y1, y);
                        }
                if (x1 >= x0) {
                    g.w = x1 - x0 + 1;
                    g.h = y1 - y0 + 1;
                    g.left = x0 - penX;
                    g.top = y0 - lineY - ascent;
                    g.coverage.resize(static_cast<std::size_t>(g.w) * g.h);
                    for (int y = 0; y < g.h; ++y)
                        for (int x = 0; x < g.w; ++x) g.coverage[y * g.w + x] = alpha(x0 + x, y0 + y);
                }
            }
        }
    }
    // A fixed share per entry is added so that blank glyphs count towards the limit as well.
    bitmapBytes += g.coverage.size() + sizeof(GlyphBitmap) + 32;
    return bitmaps.emplace(key, std::move(g)).first->second;
}

void FontSet::Impl::Trim() {
    // Layouts point into the bitmap cache, so both go together.
    if (bitmapBytes > kMaxBitmapBytes) {
        layouts.clear();
        bitmaps.clear();
        bitmapBytes = 0;
    }
    if (layouts.size() > kMaxLayouts) layouts.clear();
}

// ---------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------

const TextLayout& FontSet::Impl::Layout(std::string_view utf8, const TextStyle& style, float width, float height,
                                         float scale) {
    // Must come before the lookup, never during a build, since it may free bitmaps a layout
    // already points to. It also means a returned reference may not survive the next Layout call.
    Trim();
    // Vertical alignment and the rect position are applied at draw time, so
    // they stay out of the key; colours are applied at draw time too.
    int halign = static_cast<int>(style.align) % 3;
    // Width matters only for wrapping or for centre and right alignment. Leaving it out otherwise
    // lets a left-aligned label share one layout across rect widths.
    float keyWidth = (style.wrap || halign != 0) ? width : 0.0f;
    float keyHeight = style.truncate ? height : 0.0f;
    // The numbers and flags form a prefix of fixed length, so the text appended after them can't
    // be mistaken for part of it.
    const float numbers[5] = {style.size, keyWidth, keyHeight, scale, style.lineSpacing};
    const char flags[5] = {char(style.bold), char(style.wrap), char(style.richText), char(style.truncate), char(halign)};
    std::string key;
    key.reserve(sizeof numbers + sizeof flags + utf8.size());
    key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
    key.append(flags, sizeof flags);
    key.append(utf8);
    auto it = layouts.find(key);
    if (it != layouts.end()) return it->second;
    TextLayout& out = layouts[key];
    Build(out, utf8, style, width, height, scale);
    return out;
}

void FontSet::Impl::Build(TextLayout& out, std::string_view utf8, const TextStyle& style, float width, float height,
                          float scale) {
    // Everything up to the last block works in unscaled pixels. face, adv and kern run parallel to
    // items, and kern[i] is the gap adjustment before item i.
    std::vector<Styled> items = Parse(DecodeUtf8(utf8), style);
    const std::size_t n = items.size();
    std::vector<int> face(n);
    std::vector<float> adv(n), kern(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        face[i] = items[i].cp == U'\n' ? 0 : FaceFor(items[i].cp);
        if (items[i].cp == U'\n') continue;
        adv[i] = static_cast<float>(Advance(face[i], items[i].size, items[i].bold, items[i].cp));
        // Kerning is defined within one font, so a change of face, size or weight between
        // neighbours leaves it at zero.
        if (i > 0 && face[i] == face[i - 1] && items[i].size == items[i - 1].size && items[i].bold == items[i - 1].bold &&
            items[i - 1].cp != U'\n')
            kern[i] = static_cast<float>(Kerning(face[i], items[i].size, items[i].bold, items[i - 1].cp, items[i].cp));
    }
    // Needs i > 0. Spaces can't start a line, so they stay at the end of the one before. A break
    // after a space or hyphen is allowed before the punctuation rules are consulted; those apply
    // only between characters of unspaced scripts.
    auto canBreakBefore = [&](std::size_t i) {
        char32_t prev = items[i - 1].cp, cur = items[i].cp;
        if (IsSpace(cur)) return false;
        if (IsSpace(prev) || prev == U'-' || prev == U'_' || prev == U'/') return true;
        if (cur == U'\n' || prev == U'\n') return false;
        return (BreaksAnywhere(cur) || BreaksAnywhere(prev)) && !NoBreakBefore(cur) && !NoBreakAfter(prev);
    };
    const bool wrap = style.wrap && width > 0.0f;
    // The slack absorbs float rounding, so text that fits exactly isn't wrapped.
    const float limit = width + 0.01f;

    // Greedy line breaking: [begin, end) per line.
    struct Span { std::size_t begin, end; };
    std::vector<Span> spans;
    std::size_t start = 0;
    // <= rather than < gives empty text one line. For "a\n", n is 2: the first span is [0, 1),
    // then start = 2 adds the empty span [2, 2).
    while (start <= n) {
        float x = 0.0f;
        // next = n + 1 means the text ran out without a break. lastBreak = 0 means none found,
        // since a real one lies beyond start.
        std::size_t lastBreak = 0, i = start, end = n, next = n + 1;
        for (; i < n; ++i) {
            if (items[i].cp == U'\n') {
                end = i;
                next = i + 1;
                break;
            }
            if (i > start && canBreakBefore(i)) lastBreak = i;
            float w = x + (i > start ? kern[i] : 0.0f) + adv[i];
            // i > start keeps at least one item on each line, so the loop advances even if a glyph
            // is wider than the limit. Spaces may overhang.
            if (wrap && i > start && !IsSpace(items[i].cp) && w > limit) {
                // Without a break opportunity the word is split at i. With width 50 and advances
                // of 10, "abc defg" overflows at 'e' and goes back to 'd', giving "abc " and
                // "defg".
                end = next = lastBreak > start ? lastBreak : i;
                break;
            }
            x = w;
        }
        spans.push_back({start, end});
        if (next > n) break;  // the last line; a trailing newline leaves an empty one
        start = next;
    }

    // Positions, metrics and alignment.
    const int halign = static_cast<int>(style.align) % 3;
    const float spacing = style.lineSpacing;
    float top = 0.0f;
    out.glyphs.clear();
    out.lines.clear();
    out.width = 0.0f;
    for (const Span& sp : spans) {
        float ascent = 0.0f, skip = 0.0f;
        bool any = false;
        for (std::size_t i = sp.begin; i < sp.end; ++i) {
            float a, s;
            LineMetrics(items[i].size, a, s);
            ascent = std::max(ascent, a);
            skip = std::max(skip, s);
            any = true;
        }
        // An empty line has no items to measure, so it takes the height of the base style.
        if (!any) LineMetrics(ClampPx(style.size), ascent, skip);
        float lineHeight = skip * spacing;
        // Tested with the plain skip, so extra spacing below a line doesn't disqualify it. With
        // height 40, skip 20 and spacing 1.5, the second line starts at 30 and is dropped with all
        // after it. Even the first line can be dropped.
        if (style.truncate && height > 0.0f && top + skip > height + 0.01f) break;

        TextLayout::Line line;
        line.baseline = top + ascent;
        // x includes spaces, while inked stops at the end of the last visible character, so
        // trailing spaces don't shift centred or right-aligned text.
        float x = 0.0f, inked = 0.0f;
        const int lineIndex = static_cast<int>(out.lines.size());
        for (std::size_t i = sp.begin; i < sp.end; ++i) {
            if (i > sp.begin) x += kern[i];
            const Styled& it = items[i];
            if (!IsSpace(it.cp)) {
                TextLayout::Glyph g;
                g.x = x;
                g.line = lineIndex;
                g.face = face[i];
                g.size = it.size;
                g.bold = it.bold;
                g.ownColor = it.ownColor;
                g.color = it.color;
                g.codepoint = it.cp;
                out.glyphs.push_back(g);
            }
            x += adv[i];
            if (!IsSpace(it.cp)) inked = x;
        }
        line.width = inked;
        // For width 100 and inked 60 the offset is 20 centred and 40 at the right. It turns
        // negative when a line is wider than the rect.
        line.offset = halign == 0 ? 0.0f : halign == 1 ? (width - inked) * 0.5f : width - inked;
        out.width = std::max(out.width, inked);
        out.lines.push_back(line);
        top += lineHeight;
    }
    // Includes the spacing factor of the last line, so it can differ from the height that
    // truncation tests.
    out.height = top;

    // With a scale of zero or less the layout only measures, and no glyph is rasterised.
    if (scale > 0.0f) {
        for (TextLayout::Glyph& g : out.glyphs) {
            // Only the bitmap size follows the scale: size 16 at 1.5 uses 24 px glyphs, while
            // positions and advances stay unscaled. The clamp keeps the size within GlyphKey's
            // range.
            int px = std::clamp(static_cast<int>(std::lround(g.size * scale)), 1, kMaxFontPx);
            g.bitmap = &Bitmap(g.face, px, g.bold, g.codepoint);
        }
    }
}

}  // namespace engine
