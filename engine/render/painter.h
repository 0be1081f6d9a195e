#pragma once
// Low drawing layer: one Painter that draws into a CPU RGBA target, either an
// off-screen texture or the frame a Window presents, so a picture read back in
// a test is pixel for pixel what the player sees.
//
// Coordinates are canvas pixels of a logical 1080 x 1920 portrait canvas with
// the origin at the BOTTOM-LEFT and y up (the game's UI convention). The
// painter maps them to its target: uniform scale, centred, y flipped; drawing
// is clipped to the canvas area.
//
// Not thread-safe: use painters, textures and fonts from one thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/math/math.h"

namespace engine {

inline constexpr Vector2 kCanvasSize{1080.0f, 1920.0f};
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
inline constexpr const char* kFallbackFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Axis-aligned rectangle in canvas pixels: (x, y) is the bottom-left corner.
struct CanvasRect {
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    constexpr bool operator==(const CanvasRect&) const = default;
};

// Normalised source rectangle of a texture; v counts from the bottom edge.
// A negative w or h mirrors the source.
struct UVRect {
    float u = 0.0f, v = 0.0f, w = 1.0f, h = 1.0f;
    constexpr bool operator==(const UVRect&) const = default;
};

// Where a quad goes: centre and size in canvas pixels, rotation in degrees
// counter-clockwise. A negative size component mirrors along that axis.
struct QuadPlacement {
    Vector2 centre;
    Vector2 size;
    float rotation = 0.0f;
};

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
};

// ---------------------------------------------------------------------------
// Texture: w x h RGBA8, straight alpha, lossless. (0,0) is the bottom-left
// pixel. Copies are deep. A failed load gives an empty (0 x 0) texture, which
// the painter draws as the "missing" checker so the gap is visible.
// ---------------------------------------------------------------------------
class Texture {
public:
    Texture();
    Texture(int width, int height, Color fill = Color::clear());
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);
    Texture(Texture&& other) noexcept;
    Texture& operator=(Texture&& other) noexcept;
    ~Texture();

    int width() const;
    int height() const;
    bool empty() const { return width() == 0 || height() == 0; }

    // Outside the texture: reads give transparent black, writes are ignored.
    Rgba8 GetPixel8(int x, int y) const;
    void SetPixel8(int x, int y, Rgba8 value);
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color value);  // clamped to 0..1, rounded
    void Fill(Color value);

    // Same size and identical bytes.
    bool operator==(const Texture& other) const;

    // PNG. Failures are logged and give an empty texture / false / no bytes.
    static Texture LoadPNG(const std::string& path);
    static Texture DecodePNG(const void* data, std::size_t size);
    bool SavePNG(const std::string& path) const;
    std::vector<uint8_t> EncodePNG() const;

    // Raw storage: rows top to bottom, each pixel 0xAARRGGBB (SDL ARGB8888).
    const uint32_t* argb() const;

    // For the drawing layer's own use (painter_raster.h).
    struct Impl;
    Impl& impl() const { return *m_impl; }

private:
    std::unique_ptr<Impl> m_impl;
};

// ---------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------
enum class TextAlign {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextStyle {
    float size = 32.0f;             // canvas pixels (em size)
    Color color = Color::black();
    bool bold = false;
    TextAlign align = TextAlign::UpperLeft;
    bool wrap = true;               // word wrap within the rect width
    bool richText = true;           // <color=#RRGGBB[AA]>, <b>, <size=N>
    bool truncate = false;          // drop lines that do not fit the rect height
    float lineSpacing = 1.0f;
};

// A primary font plus fallbacks tried glyph by glyph; a glyph no font has is
// drawn as a hollow box. Shared by every painter that uses it; glyph bitmaps
// and laid-out text are cached here.
class FontSet {
public:
    // Missing files are logged and skipped; with no usable font at all every
    // glyph is a box (text still lays out and draws).
    static std::shared_ptr<FontSet> Load(const std::string& primaryPath = kDefaultFontPath,
                                         const std::vector<std::string>& fallbackPaths = {kFallbackFontPath});
    // The process-wide set with the default paths, loaded on first use.
    static std::shared_ptr<FontSet> Default();

    ~FontSet();
    bool hasFont() const;
    // Index of the font that draws `codepoint` (0 = primary), -1 for the box.
    int FontFor(char32_t codepoint);
    // Cache sizes, for tests and the benchmark.
    std::size_t cachedGlyphs() const;
    std::size_t cachedLayouts() const;

    // For the drawing layer's own use (painter_text.h).
    struct Impl;
    Impl& impl() { return *m_impl; }

private:
    FontSet();
    std::unique_ptr<Impl> m_impl;
};

// ---------------------------------------------------------------------------
// Sprite placeholders
// ---------------------------------------------------------------------------
// "none" itself, any name containing "None", or no name at all.
bool IsMissingSpriteName(std::string_view name);
// Pastel colour from a stable hash of the name (same on every run and machine).
Color PlaceholderColor(std::string_view name);

enum class TextureFilter { Bilinear, Nearest };

// ---------------------------------------------------------------------------
// Painter
// ---------------------------------------------------------------------------
class Painter {
public:
    // Off-screen target of width x height pixels (owned; see target()).
    explicit Painter(int width = 1080, int height = 1920, Vector2 canvas = kCanvasSize);
    // Draws into `target`, which must outlive the painter. The canvas defaults
    // to the texture's own size (one canvas pixel per texel).
    explicit Painter(Texture& target, Vector2 canvas = {0.0f, 0.0f});
    ~Painter();
    Painter(Painter&&) noexcept;
    Painter& operator=(Painter&&) noexcept;
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // --- mapping -----------------------------------------------------------
    Vector2 canvasSize() const;
    int targetWidth() const;
    int targetHeight() const;
    float scale() const;  // target pixels per canvas pixel
    Vector2 CanvasToTarget(Vector2 canvas) const;  // target pixels, y down
    Vector2 TargetToCanvas(Vector2 target) const;

    // --- state -------------------------------------------------------------
    // Clip to a canvas rectangle (intersected with the canvas) until reset.
    void SetClip(const CanvasRect& rect);
    void ResetClip();
    void SetFilter(TextureFilter filter);
    void SetFonts(std::shared_ptr<FontSet> fonts);
    FontSet& fonts();

    // --- primitives (straight alpha, "over" blending) ----------------------
    void Clear(Color color);  // the whole target, ignoring the clip
    void FillRect(const CanvasRect& rect, Color color);
    void FillRoundedRect(const CanvasRect& rect, float radius, Color color);
    // Border drawn inside the rect, `thickness` canvas pixels wide.
    void DrawRectOutline(const CanvasRect& rect, float thickness, Color color);

    void DrawTexture(const Texture& texture, const QuadPlacement& at, Color tint = Color::white(),
                     const UVRect& uv = {});
    // Shows `amount` (0..1) of the quad, measured from its left (or right) edge
    // in the sprite's own frame, so mirroring and rotation carry the fill along.
    void DrawTextureHorizontalFill(const Texture& texture, const QuadPlacement& at, float amount,
                                   bool fromRight = false, Color tint = Color::white(), const UVRect& uv = {});
    // 360 degree fill starting at the top, clockwise unless told otherwise.
    void DrawTextureRadialFill(const Texture& texture, const QuadPlacement& at, float amount,
                               bool clockwise = true, Color tint = Color::white(), const UVRect& uv = {});

    void DrawText(std::string_view utf8, const CanvasRect& rect, const TextStyle& style);
    // Size of the laid-out block in canvas pixels; wrapWidth <= 0 means no wrap.
    Vector2 MeasureText(std::string_view utf8, float wrapWidth, const TextStyle& style);

    // Generated stand-in for a sprite with no picture file.
    void DrawPlaceholder(std::string_view name, const QuadPlacement& at, Color tint = Color::white());

    // --- read back ---------------------------------------------------------
    Texture ReadPixels() const;  // copy of the whole target
    bool SavePNG(const std::string& path) const;
    const Texture& target() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

// ---------------------------------------------------------------------------
// TextureCache: sprite path -> <dataDir>/<path>.png, loaded once. Misses (no
// file, bad PNG) are remembered and drawn as placeholders without retrying.
// ---------------------------------------------------------------------------
class TextureCache {
public:
    explicit TextureCache(std::string dataDir);

    // nullptr when the sprite has no usable picture.
    const Texture* Find(std::string_view spritePath);
    // The picture, or the placeholder named after the file name.
    void Draw(Painter& painter, std::string_view spritePath, const QuadPlacement& at,
              Color tint = Color::white(), const UVRect& uv = {});
    // Forget everything (after the data folder changed).
    void Clear();

    const std::string& dataDir() const { return m_dataDir; }
    std::size_t loadedCount() const { return m_loaded.size(); }
    std::size_t missingCount() const { return m_missing.size(); }

private:
    std::string m_dataDir;
    std::unordered_map<std::string, Texture> m_loaded;
    std::unordered_set<std::string> m_missing;
};

}  // namespace engine
