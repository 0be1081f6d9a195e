/*
 * Draws through Painter and reads the pixels back to check the canvas mapping, quads, fills, text,
 * PNG files, placeholders, the texture cache and the SDL window. The usual path is to create a
 * painter, clear it to white, draw in canvas units with y pointing up, then probe points with At
 * or scan a ReadPixels snapshot with Ink or CountWhere. Clip, filter and fonts are set on a
 * painter, so tests build fresh ones rather than undo changes. On a 1080x1920 target one canvas
 * unit is one pixel, which lets many tests use canvas numbers as pixel indices. Window tests push
 * SDL events by hand and then read them back through Poll.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/render/painter.h"
#include "engine/render/painter_window.h"
#include "tests/support/near.h"

using namespace engine;
using testing_support::Near;

namespace {

// These colours differ from one another by 255 in at least one channel, so a tolerance of one or
// two steps cannot mistake one for another.
constexpr Rgba8 kWhite{255, 255, 255, 255};
constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};
constexpr Rgba8 kYellow{255, 255, 0, 255};

Color ToColor(Rgba8 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

// Per-channel slack of pixel checks: one step of rounding.
constexpr int kChannelTolerance = 1;

// Pixel under a canvas point, read back with the bottom-left origin.
Rgba8 At(const Painter& p, float cx, float cy) {
    // CanvasToTarget counts y down from the top while GetPixel8 counts up from the bottom, hence
    // the flip. On a 540x960 target the canvas point (250, 1700) maps to x 125 and y 110 from the
    // top, which is pixel row 960 - 1 - 110 = 849. The casts pick the pixel that contains the
    // point.
    Vector2 t = p.CanvasToTarget({cx, cy});
    return p.target().GetPixel8(static_cast<int>(t.x), p.targetHeight() - 1 - static_cast<int>(t.y));
}

// Quadrants in texture space (y up): bottom-left red, bottom-right green,
// top-left blue, top-right yellow.
Texture Quadrants(int n = 8) {
    Texture t(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // For n = 8, indices 0 to 3 are left or bottom and 4 to 7 are right or top. An odd n
            // gives the extra texel to the right and top.
            bool right = x >= n / 2, top = y >= n / 2;
            t.SetPixel8(x, y, top ? (right ? kYellow : kBlue) : (right ? kGreen : kRed));
        }
    return t;
}

// Starts inside out, from 2^30 down to -1, so the first pixel added by Ink sets all four sides and
// an untouched box reports empty. Both ends are inclusive, so the width is x1 - x0 + 1.
struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive, bottom-left origin
    bool empty() const { return x1 < x0; }
};

// Bounding box of pixels that differ from `background`, in target pixels.
Box Ink(const Texture& t, Rgba8 background, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
    // A negative upper bound means up to the last column or row. The comparison has no tolerance,
    // so the faint edge pixels of antialiased shapes count as ink and the background must match
    // exactly.
    if (x1 < 0) x1 = t.width() - 1;
    if (y1 < 0) y1 = t.height() - 1;
    Box b;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (!(t.GetPixel8(x, y) == background)) {
                b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
                b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
            }
    return b;
}

// The predicate is a plain function pointer, so a lambda passed here cannot capture. Its bool
// result adds 0 or 1 to the count.
int CountWhere(const Texture& t, bool (*pred)(Rgba8)) {
    int n = 0;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) n += pred(t.GetPixel8(x, y));
    return n;
}

// The process id keeps parallel runs apart. An existing directory is deleted first, so a second
// call with the same name in one run wipes the files of the first.
std::string TempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("cafe-painter-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

}  // namespace

// ---------------------------------------------------------------------------
// The picture: every primitive on one canvas, checked at known points.
// ---------------------------------------------------------------------------

TEST(PainterPicture, PrimitivesLandWhereTheCanvasSays) {
    Painter p(540, 960);  // half size: mapping and scaling are part of the test
    ASSERT_EQ(p.targetWidth(), 540);
    ASSERT_EQ(p.targetHeight(), 960);
    EXPECT_FLOAT_EQ(p.scale(), 0.5f);
    p.Clear(ToColor(kWhite));

    // Rectangles are given by their lower-left corner and size, textured quads by centre, size and
    // rotation. This one covers x 100 to 400 and y 1600 to 1800; the quad at (300, 1200) covers x
    // 100 to 500 and y 1000 to 1400. The shapes are kept apart so that each probe sees a single
    // primitive.
    p.FillRect({100, 1600, 300, 200}, ToColor(kBlue));
    Texture quads = Quadrants();
    p.DrawTexture(quads, {{300, 1200}, {400, 400}, 0.0f});
    Texture green(8, 8, ToColor(kGreen));
    p.DrawTextureHorizontalFill(green, {{800, 1200}, {400, 400}, 0.0f}, 0.5f);
    p.DrawTextureRadialFill(green, {{300, 600}, {400, 400}, 0.0f}, 0.25f);
    TextStyle st;
    st.size = 72;
    p.DrawText("Tea 차 茶", {600, 500, 460, 200}, st);

    const Texture shot = p.ReadPixels();
    ASSERT_EQ(shot.width(), 540);
    ASSERT_EQ(shot.height(), 960);

    EXPECT_TRUE(Near(At(p, 250, 1700), kBlue, kChannelTolerance));
    EXPECT_TRUE(Near(At(p, 50, 1700), kWhite, kChannelTolerance));
    // Texture is upright: its bottom-left quadrant at the quad's bottom-left.
    EXPECT_TRUE(Near(At(p, 200, 1100), kRed, kChannelTolerance));
    EXPECT_TRUE(Near(At(p, 400, 1100), kGreen, kChannelTolerance));
    EXPECT_TRUE(Near(At(p, 200, 1300), kBlue, kChannelTolerance));
    EXPECT_TRUE(Near(At(p, 400, 1300), kYellow, kChannelTolerance));
    // Half a horizontal fill from the left.
    EXPECT_TRUE(Near(At(p, 700, 1200), kGreen, kChannelTolerance));
    EXPECT_TRUE(Near(At(p, 900, 1200), kWhite, kChannelTolerance));
    // A quarter radial fill from the top, clockwise: the upper-right quadrant.
    EXPECT_TRUE(Near(At(p, 400, 700), kGreen, kChannelTolerance));
    EXPECT_TRUE(Near(At(p, 200, 700), kWhite, kChannelTolerance));
    EXPECT_TRUE(Near(At(p, 400, 500), kWhite, kChannelTolerance));
    EXPECT_TRUE(Near(At(p, 200, 500), kWhite, kChannelTolerance));

    // Text: dark ink inside its rect, in the Latin part and in the CJK part.
    ASSERT_GE(p.fonts().FontFor(U'차'), 0);
    ASSERT_GE(p.fonts().FontFor(U'茶'), 0);
    Vector2 tl = p.CanvasToTarget({600, 700}), br = p.CanvasToTarget({1060, 500});
    // Turns the rectangle into inclusive pixel bounds with y up. Its corners map to (300, 610) and
    // (530, 710) from the top, so the columns are 300 to 529 and the rows 960 - 710 = 250 to 960 -
    // 1 - 610 = 349.
    int rx0 = int(tl.x), rx1 = int(br.x) - 1, ry0 = 960 - int(br.y), ry1 = 960 - 1 - int(tl.y);
    Box all = Ink(shot, kWhite, rx0, ry0, rx1, ry1);
    ASSERT_FALSE(all.empty());
    // The ink spans the whole run, so neither script was dropped.
    const float runWidth = p.MeasureText("Tea 차 茶", 0, st).x * p.scale();
    // MeasureText answers in canvas units, so its width is multiplied by the scale before it is
    // compared with pixels.
    EXPECT_NEAR(all.x1 - all.x0 + 1, runWidth, 4);
    // Upper-left aligned: ink starts near the top-left of the rect.
    EXPECT_LE(all.x0 - rx0, 6);
    EXPECT_LE(ry1 - all.y1, 24);
    // Nothing of the text spilled outside its rect's horizontal band.
    EXPECT_TRUE(Ink(shot, kWhite, rx0, ry1 + 1, rx1, std::min(959, ry1 + 20)).empty());
}

// What a frame looks like must not depend on what was drawn before it (the
// painter caches resampled sprites and laid-out text).
TEST(PainterPicture, SameFrameGivesSamePixelsWhateverCameBefore) {
    Texture q = Quadrants(32);
    // Covers the paths that may go through a cache: scaled, mirrored with tint, rotated, both
    // partial fills, rich text and a placeholder. It clears first, so what an earlier pass can
    // leave behind is cached state, not pixels.
    auto frame = [&](Painter& p) {
        p.Clear({0.2f, 0.3f, 0.4f, 1.0f});
        p.DrawTexture(q, {{300, 300}, {173, 111}, 0.0f});
        p.DrawTexture(q, {{600, 300}, {-90, 260}, 0.0f}, {1.0f, 0.5f, 0.5f, 0.7f});
        p.DrawTexture(q, {{800, 900}, {211, 211}, 33.0f});
        p.DrawTextureHorizontalFill(q, {{300, 900}, {140, 50}, 180.0f}, 0.3f);
        p.DrawTextureRadialFill(q, {{540, 1500}, {300, 300}, 0.0f}, 0.6f);
        p.DrawText("Tea 차 茶 <b>tea</b>", {100, 1100, 600, 200}, TextStyle{});
        p.DrawPlaceholder("cup", {{800, 1600}, {200, 150}, 0.0f});
    };
    // One painter repeats the frame so that later passes can be served from its caches, while the
    // other draws it once from nothing. The snapshots are compared without tolerance: a cached
    // sprite must match a new one to the bit.
    Painter fresh(540, 960), used(540, 960);
    for (int i = 0; i < 3; ++i) frame(used);
    frame(fresh);
    EXPECT_EQ(fresh.ReadPixels(), used.ReadPixels());
}

// ---------------------------------------------------------------------------
// Mapping: bottom-left origin, scale, letterbox and clipping.
// ---------------------------------------------------------------------------

TEST(PainterMapping, CanvasCornersMapToTargetCornersForEverySize) {
    struct Case {
        int w, h;
        int ox, oy;  // canvas origin in target pixels (bottom-left origin; odd bars leave the extra row below)
    };
    // The last two sizes force bars. At 1000x1000 the height limits the scale to 1000 / 1920 =
    // 0.5208, so the canvas is about 562 wide and starts at column 219. At 400x1000 the width
    // limits it to 400 / 1080 = 0.3704, about 711 rows, which leaves 289 rows of bar: 145 below
    // and 144 above.
    for (Case c : {Case{1080, 1920, 0, 0}, Case{540, 960, 0, 0}, Case{1000, 1000, 219, 0}, Case{400, 1000, 0, 145}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Painter p(c.w, c.h);
        p.Clear(ToColor(kWhite));
        p.FillRect({0, 0, 40, 40}, ToColor(kRed));         // canvas bottom-left corner
        p.FillRect({1040, 1880, 40, 40}, ToColor(kBlue));  // canvas top-right corner
        p.FillRect({-500, 1000, 3000, 100}, ToColor(kGreen));  // wider than the canvas
        p.FillRect({500, -500, 40, 3000}, ToColor(kGreen));    // taller than the canvas
        Texture t = p.ReadPixels();
        const float s = p.scale();
        // Works out the pixel from the offsets in the table rather than through CanvasToTarget, so
        // an error in that mapping cannot hide itself.
        auto px = [&](float cx, float cy) {
            return t.GetPixel8(c.ox + static_cast<int>(cx * s), c.oy + static_cast<int>(cy * s));
        };
        EXPECT_TRUE(Near(px(20, 20), kRed, kChannelTolerance));
        EXPECT_TRUE(Near(px(1060, 1900), kBlue, kChannelTolerance));
        EXPECT_TRUE(Near(px(2, 1050), kGreen, kChannelTolerance));
        EXPECT_TRUE(Near(px(520, 2), kGreen, kChannelTolerance));
        // Off-canvas drawing is clipped: the letterbox keeps the clear colour.
        if (c.ox > 0) {
            // Probes the middle of the left bar at the height of the wide band. The band starts
            // 500 units, about 260 pixels, left of the canvas, so it would show here without
            // clipping.
            EXPECT_TRUE(Near(t.GetPixel8(c.ox / 2, c.oy + static_cast<int>(1050 * s)), kWhite, kChannelTolerance));
        }
        if (c.oy > 0) {
            // The same check for the bar below, which the tall band would cross: its 500 extra
            // units are about 185 pixels against a bar of 145.
            EXPECT_TRUE(Near(t.GetPixel8(c.ox + static_cast<int>(520 * s), c.oy / 2), kWhite, kChannelTolerance));
        }
        // And the two mappings are inverses.
        Vector2 back = p.TargetToCanvas(p.CanvasToTarget({123.5f, 456.25f}));
        EXPECT_NEAR(back.x, 123.5f, 1e-3);
        EXPECT_NEAR(back.y, 456.25f, 1e-3);
    }
}

TEST(PainterMapping, ClipRectLimitsDrawingUntilReset) {
    Painter p(1080, 1920);
    p.Clear(ToColor(kWhite));
    p.SetClip({100, 100, 200, 200});
    // Both the fill and the texture cover the whole canvas, so each of the two drawing paths has
    // to respect the clip, which spans 100 to 300 on both axes.
    p.FillRect({0, 0, 1080, 1920}, ToColor(kRed));
    Texture green(4, 4, ToColor(kGreen));
    p.DrawTexture(green, {{540, 960}, {1080, 1920}, 0.0f});
    EXPECT_TRUE(Near(At(p, 200, 200), kGreen, kChannelTolerance));
    EXPECT_TRUE(Near(At(p, 50, 50), kWhite, kChannelTolerance));
    EXPECT_TRUE(Near(At(p, 350, 200), kWhite, kChannelTolerance));
    p.ResetClip();
    p.FillRect({0, 0, 1080, 1920}, ToColor(kRed));
    EXPECT_TRUE(Near(At(p, 50, 50), kRed, kChannelTolerance));
}

// Neighbouring translucent quads must not double-blend their shared edge,
// whatever the scale or sub-pixel position.
TEST(PainterMapping, AdjacentTranslucentQuadsLeaveNoSeam) {
    for (int size : {1080, 540, 333}) {
        SCOPED_TRACE(size);
        Painter p(size, size * 16 / 9);
        p.Clear(ToColor(kWhite));
        // Half-transparent black over white gives about 127 where it is blended once, about 64
        // where twice, and 255 in a gap, so either kind of seam stands out.
        Texture half(4, 4, {0.0f, 0.0f, 0.0f, 0.5f});
        // The quads are spaced by exactly their own width, so neighbours share an edge at a
        // fractional position. Together they span about x 35 to 950, which contains the stretch
        // from 60 to 900 scanned below.
        for (int i = 0; i < 7; ++i)
            p.DrawTexture(half, {{100.3f + i * 130.7f, 960.0f}, {130.7f, 300.0f}, 0.0f});
        Texture t = p.ReadPixels();
        Vector2 row = p.CanvasToTarget({0, 960});
        int y = t.height() - 1 - static_cast<int>(row.y);
        int x0 = static_cast<int>(p.CanvasToTarget({60, 0}).x), x1 = static_cast<int>(p.CanvasToTarget({900, 0}).x);
        // The first pixel is the reference for the row, so the test does not depend on the exact
        // blended value.
        Rgba8 first = t.GetPixel8(x0, y);
        for (int x = x0; x <= x1; ++x) ASSERT_TRUE(Near(t.GetPixel8(x, y), first, kChannelTolerance)) << "x=" << x;
    }
    // Turned: two halves of one rectangle, split along its short axis.
    Painter p(1080, 1920);
    p.Clear(ToColor(kWhite));
    Texture half(4, 4, {0.0f, 0.0f, 0.0f, 0.5f});
    const float a = 30.0f * 3.14159265f / 180.0f;
    // Points along the width of quads turned by 30 degrees. Centres 100 units either way along it
    // make two quads 200 wide meet at (540, 960).
    const Vector2 axis{std::cos(a), std::sin(a)};
    p.DrawTexture(half, {Vector2{540, 960} - axis * 100.0f, {200, 300}, 30.0f});
    p.DrawTexture(half, {Vector2{540, 960} + axis * 100.0f, {200, 300}, 30.0f});
    Texture t = p.ReadPixels();
    int once = 0;
    // The joined rectangle is 400 by 300 with a half diagonal of 250, so this window of 260 around
    // the centre contains it at any angle.
    for (int y = 700; y < 1220; ++y)
        for (int x = 280; x < 800; ++x) {
            Rgba8 c = t.GetPixel8(x, y);
            ASSERT_GE(c.r, 126) << x << "," << y;  // never blended twice
            // Counts the pixels blended once, near 127. Partly covered pixels on the outer edge
            // are lighter, hence the margin of 2 percent on the expected 120000.
            once += c.r < 130;
        }
    EXPECT_NEAR(once, 400 * 300, 400 * 300 / 50);
}

// ---------------------------------------------------------------------------
// Quads: rotation, mirroring, UV rectangles, tint and blending.
// ---------------------------------------------------------------------------

TEST(PainterQuad, RotationIsCounterClockwiseAndNegativeSizeMirrors) {
    // Left half red, right half blue.
    Texture t(2, 1);
    t.SetPixel8(0, 0, kRed);
    t.SetPixel8(1, 0, kBlue);
    struct Case {
        const char* name;
        Vector2 size;
        float rotation;
        Vector2 redAt, blueAt;  // offsets from the centre
    };
    // The offsets follow from turning (x, y) into (-y, x) for 90 degrees counter-clockwise: red at
    // (-100, 0) moves to (0, -100). Mirroring happens before the rotation, so a negative width
    // first puts red at (100, 0), and the same turn then takes it to (0, 100).
    const Case cases[] = {
        {"plain", {400, 200}, 0, {-100, 0}, {100, 0}},
        {"ccw 90", {400, 200}, 90, {0, -100}, {0, 100}},
        {"cw 90", {400, 200}, -90, {0, 100}, {0, -100}},
        {"180", {400, 200}, 180, {100, 0}, {-100, 0}},
        {"mirror x", {-400, 200}, 0, {100, 0}, {-100, 0}},
        {"mirror x then ccw 90", {-400, 200}, 90, {0, 100}, {0, -100}},
        {"ccw 45", {400, 200}, 45, {-70, -70}, {70, 70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Painter p(1080, 1920);
        p.Clear(ToColor(kWhite));
        // Nearest sampling keeps both halves flat up to the middle; bilinear would fade red into
        // blue between the two texel centres.
        p.SetFilter(TextureFilter::Nearest);
        p.DrawTexture(t, {{540, 960}, c.size, c.rotation});
        EXPECT_TRUE(Near(At(p, 540 + c.redAt.x, 960 + c.redAt.y), kRed, kChannelTolerance));
        EXPECT_TRUE(Near(At(p, 540 + c.blueAt.x, 960 + c.blueAt.y), kBlue, kChannelTolerance));
    }
}

TEST(PainterQuad, UVRectSelectsFromTheBottomAndMirrorsWhenNegative) {
    Texture q = Quadrants();
    struct Case {
        UVRect uv;
        Rgba8 left, right;
    };
    // A UV rectangle is a start and an extent measured from the bottom-left. A negative width
    // walks leftwards: starting at u = 1 with -1, the left side of the quad samples the right side
    // of the texture, so green comes before red.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.5f, 0.5f}, kRed, kRed},        // bottom-left quarter
        {{0.5f, 0.5f, 0.5f, 0.5f}, kYellow, kYellow},  // top-right quarter
        {{0.0f, 0.5f, 1.0f, 0.5f}, kBlue, kYellow},    // top half
        {{1.0f, 0.0f, -1.0f, 0.5f}, kGreen, kRed},     // bottom half, mirrored
    };
    for (const Case& c : cases) {
        Painter p(1080, 1920);
        p.Clear(ToColor(kWhite));
        p.DrawTexture(q, {{540, 960}, {400, 200}, 0.0f}, Color::white(), c.uv);
        // The quad spans x 340 to 740, so the probes sit at 15 and 85 percent of its width, well
        // away from the colour change in the middle.
        EXPECT_TRUE(Near(At(p, 400, 960), c.left, kChannelTolerance)) << c.uv.u << "," << c.uv.v;
        EXPECT_TRUE(Near(At(p, 680, 960), c.right, kChannelTolerance)) << c.uv.u << "," << c.uv.v;
    }
}

TEST(PainterQuad, UnscaledDrawCopiesTexelsExactly) {
    // A fixed seed gives the same texture in each run, and noise makes a shift by one texel or a
    // slight blend show up at once.
    std::mt19937 rng(7);
    Texture t(33, 17);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 33; ++x)
            t.SetPixel8(x, y, {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), 255});
    for (TextureFilter f : {TextureFilter::Bilinear, TextureFilter::Nearest}) {
        Painter p(1080, 1920);
        p.SetFilter(f);
        p.Clear(ToColor(kWhite));
        // Odd size on a whole-pixel centre: the edges fall on half pixels and
        // must snap without resampling.
        p.DrawTexture(t, {{500, 700}, {33, 17}, 0.0f});
        Texture shot = p.ReadPixels();
        // Finds where the sprite landed rather than assuming it, since the edges at 483.5 and
        // 516.5 may snap either way. What matters is that the size stays 33 by 17 and the texels
        // are unchanged.
        Box b = Ink(shot, kWhite);
        ASSERT_EQ(b.x1 - b.x0 + 1, 33);
        ASSERT_EQ(b.y1 - b.y0 + 1, 17);
        // Accepts either neighbouring pixel: 483 or 484 across, and 691 or 692 up.
        EXPECT_NEAR(b.x0, 500 - 16.5, 0.5);
        EXPECT_NEAR(b.y0, 700 - 8.5, 0.5);
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 33; ++x)
                ASSERT_EQ(shot.GetPixel8(b.x0 + x, b.y0 + y), t.GetPixel8(x, y)) << x << "," << y << " filter " << int(f);
    }
}

TEST(PainterQuad, ShrunkSpritesAreFilteredNotAliased) {
    // One-texel checker shrunk three times: point sampling would land on texel
    // centres and keep pure black and white.
    Texture checker(96, 96);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) checker.SetPixel8(x, y, (x + y) % 2 ? kWhite : Rgba8{0, 0, 0, 255});
    Painter p(1080, 1920);
    p.Clear(ToColor(kRed));
    // Each output pixel covers 3 by 3 texels, of which four or five are white. A plain average is
    // therefore about 113 or 142, inside the accepted band.
    p.DrawTexture(checker, {{500, 500}, {32, 32}, 0.0f});
    Texture shot = p.ReadPixels();
    // The sprite covers 484 to 516; the two outermost pixels on each side are skipped because
    // their filter may reach past the edge.
    for (int y = 486; y < 514; ++y)
        for (int x = 486; x < 514; ++x) {
            Rgba8 c = shot.GetPixel8(x, y);
            // Equal red and green also rules out the red background showing through.
            ASSERT_TRUE(c.r > 90 && c.r < 165 && c.g == c.r) << x << "," << y << " = " << int(c.r);
        }
}

TEST(PainterQuad, TintAndAlphaBlendStraightColours) {
    Painter p(1080, 1920);
    p.Clear(ToColor(kWhite));
    Texture white(4, 4, Color::white());
    // The tint multiplies the texture, so white becomes red at half opacity. Over white, red stays
    // at 255 and the other channels drop to about 127.
    p.DrawTexture(white, {{200, 200}, {100, 100}, 0.0f}, {1.0f, 0.0f, 0.0f, 0.5f});
    EXPECT_TRUE(Near(At(p, 200, 200), {255, 127, 127, 255}, 2));
    p.FillRect({400, 100, 100, 100}, {0.0f, 0.0f, 1.0f, 0.25f});
    EXPECT_TRUE(Near(At(p, 450, 150), {191, 191, 255, 255}, 2));

    // Onto a transparent target the colour stays straight (not darkened).
    Texture clear(64, 64);
    Painter q(clear);
    q.FillRect({0, 0, 64, 64}, {1.0f, 0.0f, 0.0f, 0.5f});
    // Blending onto alpha 0 must take the source colour whole. Mixing it with the empty pixel's
    // black would store a red of 128.
    EXPECT_TRUE(Near(clear.GetPixel8(10, 10), {255, 0, 0, 128}, kChannelTolerance));
    q.DrawTexture(white, {{32, 32}, {64, 64}, 0.0f}, {0.0f, 0.0f, 1.0f, 0.5f});
    // The new alpha is 0.5 + 0.5 * 0.5 = 0.75, or 191. Blue contributes 0.5 and the red beneath
    // 0.25; divided by 0.75 that is two thirds blue (170) and one third red (85).
    EXPECT_TRUE(Near(clear.GetPixel8(10, 10), {85, 0, 170, 191}, 2));
}

// Sprites drawn at the same size are cached resampled; edits to the texture
// (pixels or drawing into it) must show up in the next frame.
TEST(PainterQuad, ChangedTextureIsRedrawnNotServedFromCache) {
    Texture sprite(16, 16, ToColor(kRed));
    Painter p(1080, 1920);
    // Repeats the same draw so that the resampled copy is in the cache before the texture changes.
    for (int frame = 0; frame < 3; ++frame) p.DrawTexture(sprite, {{300, 300}, {200, 150}, 0.0f});
    EXPECT_TRUE(Near(At(p, 300, 300), kRed, kChannelTolerance));
    sprite.Fill(ToColor(kGreen));
    p.DrawTexture(sprite, {{300, 300}, {200, 150}, 0.0f});
    EXPECT_TRUE(Near(At(p, 300, 300), kGreen, kChannelTolerance));
    {
        // Drawing into the texture through a second painter has to invalidate the cached copy just
        // as Fill does.
        Painter into(sprite);
        into.FillRect({0, 0, 16, 16}, ToColor(kBlue));
    }
    p.DrawTexture(sprite, {{300, 300}, {200, 150}, 0.0f});
    // Radial fills are checked apart from plain quads so that their path cannot keep stale pixels
    // either. Half a clockwise fill covers the right side, where the probe at x 750 lies.
    p.DrawTextureRadialFill(sprite, {{700, 300}, {200, 200}, 0.0f}, 0.5f);
    EXPECT_TRUE(Near(At(p, 300, 300), kBlue, kChannelTolerance));
    EXPECT_TRUE(Near(At(p, 750, 300), kBlue, kChannelTolerance));
    sprite.Fill(ToColor(kYellow));
    p.DrawTextureRadialFill(sprite, {{700, 300}, {200, 200}, 0.0f}, 0.5f);
    EXPECT_TRUE(Near(At(p, 750, 300), kYellow, kChannelTolerance));
}

TEST(PainterQuad, RenderTargetTextureCanBeDrawnIntoAndReadBack) {
    Texture target(100, 50);
    // A painter on a texture uses the texture's size as its canvas, one unit per pixel, and draws
    // straight into it. The results are visible in the texture with no copy back.
    Painter p(target);
    EXPECT_EQ(p.canvasSize(), (Vector2{100, 50}));
    p.Clear(ToColor(kWhite));
    p.FillRect({0, 0, 10, 10}, ToColor(kRed));
    EXPECT_TRUE(Near(target.GetPixel8(0, 0), kRed, kChannelTolerance));
    EXPECT_TRUE(Near(target.GetPixel8(5, 20), kWhite, kChannelTolerance));
    EXPECT_EQ(p.ReadPixels(), target);
}

// ---------------------------------------------------------------------------
// Fills
// ---------------------------------------------------------------------------

TEST(PainterFill, HorizontalAndRadialFillsCoverTheRightParts) {
    Texture green(8, 8, ToColor(kGreen));
    enum Kind { Horizontal, Radial };
    struct Case {
        const char* name;
        Kind kind;
        float amount;
        bool flag;  // fromRight / clockwise
        float width;
        bool ul, ur, ll, lr;  // quadrants that must be filled
    };
    // Radial amounts are fractions of a full turn starting at the top. 0.75 clockwise passes upper
    // right, lower right and lower left, leaving the upper left empty; counter-clockwise leaves
    // the upper right. A negative width mirrors the fill together with the sprite, so a fill from
    // the left then appears on the right.
    const Case cases[] = {
        {"h 0", Horizontal, 0.0f, false, 400, false, false, false, false},
        {"h 0.5 left", Horizontal, 0.5f, false, 400, true, false, true, false},
        {"h 0.5 right", Horizontal, 0.5f, true, 400, false, true, false, true},
        {"h 0.5 mirrored", Horizontal, 0.5f, false, -400, false, true, false, true},
        {"h 1", Horizontal, 1.0f, false, 400, true, true, true, true},
        {"r 0", Radial, 0.0f, true, 400, false, false, false, false},
        {"r 0.25 cw", Radial, 0.25f, true, 400, false, true, false, false},
        {"r 0.25 ccw", Radial, 0.25f, false, 400, true, false, false, false},
        {"r 0.5 cw", Radial, 0.5f, true, 400, false, true, false, true},
        {"r 0.75 cw", Radial, 0.75f, true, 400, false, true, true, true},
        {"r 0.75 ccw", Radial, 0.75f, false, 400, true, false, true, true},
        {"r 1", Radial, 1.0f, true, 400, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Painter p(1080, 1920);
        p.Clear(ToColor(kWhite));
        QuadPlacement at{{540, 960}, {c.width, 400}, 0.0f};
        if (c.kind == Horizontal) {
            p.DrawTextureHorizontalFill(green, at, c.amount, c.flag);
        } else {
            p.DrawTextureRadialFill(green, at, c.amount, c.flag);
        }
        auto check = [&](float dx, float dy, bool filled) {
            EXPECT_TRUE(Near(At(p, 540 + dx, 960 + dy), filled ? kGreen : kWhite, kChannelTolerance))
                << dx << "," << dy;
        };
        // The quad reaches 200 units from its centre, so offsets of 100 hit the middle of each
        // quadrant, far from the edges of the fills.
        check(-100, 100, c.ul);
        check(100, 100, c.ur);
        check(-100, -100, c.ll);
        check(100, -100, c.lr);
        EXPECT_TRUE(Near(At(p, 540, 1200), kWhite, kChannelTolerance));  // nothing outside the quad
    }
}

TEST(PainterFill, RoundedRectCutsCornersAndOutlineStaysInside) {
    Painter p(1080, 1920);
    p.Clear(ToColor(kWhite));
    p.FillRoundedRect({100, 100, 400, 300}, 80, ToColor(kBlue));
    EXPECT_TRUE(Near(At(p, 300, 250), kBlue, kChannelTolerance));
    EXPECT_TRUE(Near(At(p, 104, 250), kBlue, kChannelTolerance));   // straight edge
    // The corner arc is centred at (180, 180) with radius 80. This point is about 107 from that
    // centre, so it lies outside the shape though inside the rectangle.
    EXPECT_TRUE(Near(At(p, 104, 104), kWhite, kChannelTolerance));  // cut corner
    EXPECT_TRUE(Near(At(p, 496, 396), kWhite, kChannelTolerance));
    // A translucent colour exposes overlapping strips: where the left and top edges meet, a second
    // blend would drop green and blue from about 127 to 64.
    p.DrawRectOutline({600, 100, 300, 300}, 10, {1.0f, 0.0f, 0.0f, 0.5f});
    EXPECT_TRUE(Near(At(p, 605, 250), {255, 127, 127, 255}, 2));
    EXPECT_TRUE(Near(At(p, 605, 395), {255, 127, 127, 255}, 2));  // corner blended once
    EXPECT_TRUE(Near(At(p, 750, 250), kWhite, kChannelTolerance));
    EXPECT_TRUE(Near(At(p, 595, 250), kWhite, kChannelTolerance));
}

TEST(PainterFill, DegenerateAndNonFiniteInputDrawsNothingAndNeverCrashes) {
    const float nan = std::nanf(""), inf = INFINITY;
    Painter p(540, 960);
    p.Clear(ToColor(kWhite));
    Texture t = Quadrants();
    // Mixes NaN in position, size and rotation with infinite, zero and enormous sizes. Converting
    // such coordinates to pixel indices directly would be undefined behaviour, so they have to be
    // filtered out beforehand.
    const QuadPlacement bad[] = {
        {{nan, 100}, {100, 100}, 0}, {{100, 100}, {inf, 100}, 0}, {{100, 100}, {100, 100}, nan},
        {{100, 100}, {0, 100}, 0},   {{1e30f, 1e30f}, {1e30f, 1e30f}, 0}, {{100, 100}, {-inf, inf}, 45},
    };
    for (const QuadPlacement& at : bad) {
        for (int frame = 0; frame < 3; ++frame) {  // second sighting goes through the resample cache
            p.DrawTexture(t, at);
            p.DrawTextureHorizontalFill(t, at, 0.5f);
            p.DrawTextureRadialFill(t, at, 0.3f);
            p.DrawPlaceholder("cup", at);
            p.DrawPlaceholder("none", at);
        }
    }
    p.DrawTexture(t, {{540, 960}, {100, 100}, 0}, Color::white(), {nan, 0, 1, 1});
    p.DrawTexture(t, {{540, 960}, {100, 100}, 0}, {nan, nan, nan, nan});
    p.DrawTextureRadialFill(t, {{540, 960}, {100, 100}, 0}, nan);
    p.FillRect({nan, 0, 100, 100}, ToColor(kRed));
    // The colour has alpha 0 here and in the rounded rectangle below, so the blank check shows
    // that these calls leave no mark, not that their shapes are rejected.
    p.FillRect({0, 0, inf, inf}, {1, 0, 0, 0});
    p.FillRoundedRect({0, 0, 100, 100}, nan, {1, 0, 0, 0});
    p.DrawRectOutline({0, 0, nan, 100}, inf, ToColor(kRed));
    TextStyle st;
    st.size = nan;
    p.DrawText("nan", {0, 0, 100, 100}, st);
    st.size = 30;
    p.DrawText("nan rect", {nan, nan, nan, nan}, st);
    // One check covers all the calls above. It has to come before the last draws, which do paint
    // something.
    EXPECT_TRUE(Ink(p.ReadPixels(), kWhite).empty());

    // A UV rect far outside the texture only repeats edge texels (and must not
    // make the resampler walk a huge window).
    for (int frame = 0; frame < 3; ++frame)
        p.DrawTexture(t, {{540, 960}, {100, 80}, 0}, Color::white(), {0, 0, 1e30f, 1e30f});
}

// ---------------------------------------------------------------------------
// Textures and PNG
// ---------------------------------------------------------------------------

TEST(PainterTexture, PngRoundTripIsExact) {
    std::mt19937 rng(42);
    Texture t(37, 23);
    // About one pixel in four gets alpha 0 but keeps its random colour; premultiplying by alpha on
    // the way to the file would destroy that colour.
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x)  // includes invisible pixels with colour
            t.SetPixel8(x, y, {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(rng() % 4 == 0 ? 0 : rng())});
    std::vector<uint8_t> bytes = t.EncodePNG();
    // A PNG starts with a signature of eight bytes whose second to fourth spell PNG, so a usable
    // result is longer than that.
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes[1], 'P');
    EXPECT_EQ(Texture::DecodePNG(bytes.data(), bytes.size()), t);

    std::string file = TempDir("png") + "/t.png";
    ASSERT_TRUE(t.SavePNG(file));
    Texture back = Texture::LoadPNG(file);
    EXPECT_EQ(back, t);
    EXPECT_EQ(back.GetPixel8(0, 0), t.GetPixel8(0, 0));  // bottom-left stays bottom-left
}

TEST(PainterTexture, PixelsUseBottomLeftOriginAndIgnoreOutOfRange) {
    Texture t(3, 2);
    t.SetPixel8(0, 0, kRed);
    t.SetPixel8(2, 1, kBlue);
    // These writes must be dropped. Without a bounds check, (3, 0) would land one element past the
    // end of this six-pixel texture.
    t.SetPixel8(3, 0, kGreen);
    t.SetPixel8(-1, 5, kGreen);
    EXPECT_EQ(t.GetPixel8(0, 0), kRed);
    // The array holds rows from the top, packed as alpha, red, green, blue. In a texture 3 wide
    // and 2 high the bottom-left pixel is at index 3 and the top-right one at index 2.
    EXPECT_EQ(t.argb()[3 * 1 + 0], 0xFFFF0000u);  // storage: top row first
    EXPECT_EQ(t.argb()[2], 0xFF0000FFu);
    EXPECT_EQ(t.GetPixel8(7, 7), Rgba8{});
    // Channels are clamped before conversion: 2.0 becomes 255, -1.0 becomes 0, and 0.5 * 255 =
    // 127.5 rounds to 128.
    t.SetPixel(1, 1, {2.0f, -1.0f, 0.5f, 1.0f});
    EXPECT_EQ(t.GetPixel8(1, 1), (Rgba8{255, 0, 128, 255}));
}

TEST(PainterTexture, BadPngInputLogsAndFallsBack) {
    std::string dir = TempDir("badpng");
    {
        std::ofstream(dir + "/junk.png") << "definitely not a png";
        std::vector<uint8_t> png = Quadrants().EncodePNG();
        // Forty bytes hold the signature and the complete header chunk, 33 bytes, but no image
        // data, so the decoder accepts the start and fails later than it does on plain junk. The
        // temporary stream closes at the end of the statement, so the file is on disk before it is
        // loaded.
        std::ofstream(dir + "/cut.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), 40);
    }
    EXPECT_TRUE(Texture::LoadPNG(dir + "/missing.png").empty());
    EXPECT_TRUE(Texture::LoadPNG(dir + "/junk.png").empty());
    EXPECT_TRUE(Texture::LoadPNG(dir + "/cut.png").empty());
    EXPECT_TRUE(Texture::DecodePNG(nullptr, 0).empty());
    EXPECT_TRUE(Texture().EncodePNG().empty());
    EXPECT_FALSE(Quadrants().SavePNG(dir + "/no/such/dir/x.png"));

    // Drawing a failed load shows the missing checker instead of nothing.
    Painter p(1080, 1920);
    p.Clear(ToColor(kWhite));
    p.DrawTexture(Texture::LoadPNG(dir + "/junk.png"), {{540, 960}, {400, 400}, 0.0f});
    Texture shot = p.ReadPixels();
    // The quad has 160000 pixels, so asking for 10000 magenta ones leaves the size of the checks
    // free.
    EXPECT_GT(CountWhere(shot, [](Rgba8 c) { return c.r == 255 && c.g == 0 && c.b == 255; }), 10000);
}

// ---------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------

TEST(PainterText, WrapsAtSpacesBetweenCjkCharactersAndInsideOverlongWords) {
    Painter p(1080, 1920);
    TextStyle st;
    st.size = 40;
    // The height of one line serves as the unit for counting lines below. A width limit of 0
    // measures without wrapping.
    const float line = p.MeasureText("A", 0, st).y;
    ASSERT_GT(line, 30.0f);

    EXPECT_FLOAT_EQ(p.MeasureText("one two three four five", 2000, st).y, line);
    Vector2 narrow = p.MeasureText("one two three four five", 260, st);
    EXPECT_GE(narrow.y, 2 * line);
    EXPECT_LE(narrow.x, 260.0f);

    // Hangul wraps between words, never inside one.
    float word = p.MeasureText("가나다", 0, st).x;
    // The limit has room for one word but not for the space and the next word. The measured width
    // equals the bare word, so the space at the break does not count.
    Vector2 korean = p.MeasureText("가나다 라마바", word + 5, st);
    EXPECT_FLOAT_EQ(korean.y, 2 * line);
    EXPECT_FLOAT_EQ(korean.x, word);

    // Chinese breaks between characters, and never puts "，" at a line start.
    Vector2 chinese = p.MeasureText("这是一段很长的中文文字，需要自动换行", 200, st);
    EXPECT_GE(chinese.y, 3 * line);
    EXPECT_LE(chinese.x, 200.0f);

    // A word wider than the limit with no place to break must be split inside, or it would stick
    // out of the box.
    Vector2 longWord = p.MeasureText("Supercalifragilisticexpialidocious", 150, st);
    EXPECT_LE(longWord.x, 150.0f);
    EXPECT_GE(longWord.y, 2 * line);

    // The newline at the end opens an empty third line, which counts towards the height.
    EXPECT_FLOAT_EQ(p.MeasureText("a\nb\n", 0, st).y, 3 * line);
    st.wrap = false;
    EXPECT_FLOAT_EQ(p.MeasureText("one two three four five", 100, st).y, line);
}

TEST(PainterText, RichTagsStyleTextAndUnknownTagsStayText) {
    Painter p(1080, 1920);
    TextStyle st;
    st.size = 40;
    // Works on a copy of the style, so switching rich text on or off does not leak into later
    // calls.
    auto width = [&](const char* s, bool rich) {
        TextStyle t = st;
        t.richText = rich;
        return p.MeasureText(s, 0, t).x;
    };
    EXPECT_FLOAT_EQ(width("<color=#FF0000>abc</color>", true), width("abc", true));
    EXPECT_FLOAT_EQ(width("<color=#FF000080>abc</color>", true), width("abc", true));
    EXPECT_GT(width("<b>abc</b>", true), width("abc", true));
    EXPECT_GT(width("<size=80>abc</size>", true), width("abc", true));
    // Passes the style unchanged, so this relies on rich text being on by default. A larger size
    // must raise the height of the line as well as its width.
    EXPECT_GT(p.MeasureText("<size=80>abc</size>", 0, st).y, p.MeasureText("abc", 0, st).y);
    // Not ours, or malformed: drawn literally.
    for (const char* literal : {"<i>abc</i>", "<color=red>abc</color>", "<color=#12345>abc", "</b>abc", "a < b > c",
                                "<size=big>abc</size>"})
        EXPECT_GT(width(literal, true), width("abc", true)) << literal;
    // With rich text off the tags are ordinary characters and take up room.
    EXPECT_GT(width("<b>abc</b>", false), width("<b>abc</b>", true));

    // Colour reaches the pixels, and only the tagged part.
    p.Clear(ToColor(kWhite));
    st.size = 60;
    p.DrawText("<color=#FF0000>MMMM</color>MMMM", {100, 1000, 900, 200}, st);
    Texture shot = p.ReadPixels();
    // The text starts at the left edge of its rectangle, x 100, so the colour should change after
    // the measured width of the first four letters.
    float split = 100 + width("MMMM", true);
    auto reddish = [](Rgba8 c) { return c.r > 200 && c.g < 80 && c.b < 80; };
    auto dark = [](Rgba8 c) { return c.r < 60 && c.g < 60 && c.b < 60; };
    int redLeft = 0, redRight = 0, darkRight = 0;
    for (int y = 1000; y < 1200; ++y)
        for (int x = 100; x < 1000; ++x) {
            Rgba8 c = shot.GetPixel8(x, y);
            // Two pixels on either side of the boundary are left out, since antialiased edges may
            // touch there.
            if (x < split - 2) redLeft += reddish(c);
            if (x > split + 2) redRight += reddish(c), darkRight += dark(c);
        }
    EXPECT_GT(redLeft, 100);
    EXPECT_EQ(redRight, 0);
    EXPECT_GT(darkRight, 100);
}

TEST(PainterText, NineAlignmentsPlaceTheBlock) {
    const CanvasRect rect{100, 400, 880, 900};
    for (int a = 0; a < 9; ++a) {
        SCOPED_TRACE(a);
        Painter p(1080, 1920);
        p.Clear(ToColor(kWhite));
        TextStyle st;
        st.size = 80;
        // Relies on the alignment values being numbered row by row from the top left: 5, for
        // example, is column 5 % 3 = 2 and row 5 / 3 = 1, the middle right.
        st.align = static_cast<TextAlign>(a);
        p.DrawText("HH", rect, st);
        Box b = Ink(p.ReadPixels(), kWhite);
        ASSERT_FALSE(b.empty());
        float cx = (b.x0 + b.x1) / 2.0f, cy = (b.y0 + b.y1) / 2.0f;  // canvas = target here
        // Divides the rectangle into thirds and finds the cell that holds the centre of the ink.
        // Rows count from the top, so y is subtracted from the upper edge.
        int col = static_cast<int>((cx - rect.x) / (rect.w / 3)), row = static_cast<int>((rect.y + rect.h - cy) / (rect.h / 3));
        EXPECT_EQ(col, a % 3);
        EXPECT_EQ(row, a / 3);
        EXPECT_GE(b.x0, rect.x);
        EXPECT_LE(b.x1, rect.x + rect.w);
        EXPECT_GE(b.y0, rect.y);
        EXPECT_LE(b.y1, rect.y + rect.h);
    }
}

TEST(PainterText, MissingGlyphsAndBadUtf8DrawBoxesWithoutCrashing) {
    Painter p(1080, 1920);
    p.Clear(ToColor(kWhite));
    // Confirms that no loaded font covers this code point, so a box really is needed for it.
    EXPECT_EQ(p.fonts().FontFor(0x10FFFD), -1);
    TextStyle st;
    st.size = 48;
    const std::string nasty = "\xF4\x8F\xBF\xBD \xF0\x28\x8C\x28 \xC3 \xED\xA0\x80 ok \x01\x7F";
    p.DrawText(nasty, {100, 1000, 800, 200}, st);
    EXPECT_FALSE(Ink(p.ReadPixels(), kWhite).empty());
    EXPECT_GT(p.MeasureText(nasty, 0, st).x, 0.0f);
    p.DrawText("", {0, 0, 100, 100}, st);
    p.DrawText("zero size rect", {0, 0, 0, 0}, st);
    // The extreme sizes have to return without a crash or a huge allocation; no pixels are checked
    // after them.
    st.size = 0;
    p.DrawText("tiny", {0, 0, 100, 100}, st);
    st.size = 1e9f;
    p.DrawText("huge", {0, 0, 100, 100}, st);
}

TEST(PainterText, NoUsableFontStillDrawsBoxes) {
    // The explicit list replaces the default fallback fonts, so this set ends up with none. The
    // next call leaves the list out and may still find the built-in fallback.
    std::shared_ptr<FontSet> none = FontSet::Load("/nonexistent/font.ttf", {"/nonexistent/other.ttf"});
    EXPECT_FALSE(none->hasFont());
    std::shared_ptr<FontSet> fallback = FontSet::Load("/nonexistent/font.ttf");
    // The fallback is a file on the machine, so the expectation holds only where it is installed.
    if (std::filesystem::exists(kFallbackFontPath)) {
        EXPECT_TRUE(fallback->hasFont());
    }
    Painter p(1080, 1920);
    p.SetFonts(none);
    p.Clear(ToColor(kWhite));
    TextStyle st;
    p.DrawText("Tea 차", {100, 1000, 800, 200}, st);
    EXPECT_FALSE(Ink(p.ReadPixels(), kWhite).empty());
    EXPECT_GT(p.MeasureText("Tea 차", 0, st).x, 0.0f);
}

TEST(PainterText, RepeatedTextIsLaidOutOnce) {
    std::shared_ptr<FontSet> fonts = FontSet::Load();
    Painter p(540, 960);
    p.SetFonts(fonts);
    TextStyle st;
    // Draws 100 labels with 20 different texts, so 20 layouts means that the later frames added
    // none. The count is kept by the FontSet, which is why the test loads its own.
    for (int frame = 0; frame < 5; ++frame)
        for (int i = 0; i < 20; ++i) p.DrawText("Label " + std::to_string(i), {0, 100.0f * i, 500, 100}, st);
    EXPECT_EQ(fonts->cachedLayouts(), 20u);
    // Moving or recolouring text reuses the layout.
    st.color = {1, 0, 0, 0.5f};
    // The text and the size of the rectangle are the same as before; only position and colour
    // differ, so neither may be part of what identifies a layout.
    p.DrawText("Label 3", {300, 700, 500, 100}, st);
    EXPECT_EQ(fonts->cachedLayouts(), 20u);
}

// ---------------------------------------------------------------------------
// Placeholders and the texture cache
// ---------------------------------------------------------------------------

TEST(PainterPlaceholder, ColourIsStablePastelAndDiffersBetweenNames) {
    EXPECT_EQ(PlaceholderColor("ui/button_ok"), PlaceholderColor("ui/button_ok"));
    // Includes near twins such as "cup" and "cup2", so small differences between names must still
    // change the colour.
    const char* names[] = {"button_ok", "button_cancel", "cup", "cup2", "a", "b", "icon_coffee", "bg_main"};
    for (const char* a : names) {
        Color c = PlaceholderColor(a);
        EXPECT_GE(std::min({c.r, c.g, c.b}), 0.5f) << a;  // light
        EXPECT_GT(std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}), 0.1f) << a;  // not grey
        for (const char* b : names) {
            // Skips the pairing of a name with itself, where the colours are equal.
            if (std::string(a) != b) {
                EXPECT_NE(PlaceholderColor(a), PlaceholderColor(b)) << a << " vs " << b;
            }
        }
    }

    Painter p(1080, 1920);
    p.Clear(ToColor(kWhite));
    p.DrawPlaceholder("cup", {{540, 960}, {400, 400}, 0.0f});
    Color c = PlaceholderColor("cup");
    Rgba8 want{uint8_t(std::lround(c.r * 255)), uint8_t(std::lround(c.g * 255)), uint8_t(std::lround(c.b * 255)), 255};
    // The probe is 140 units above the centre, inside the quad, which ends at 1160, and away from
    // the middle where the name could cover the fill.
    EXPECT_TRUE(Near(At(p, 540, 1100), want, kChannelTolerance));
    // The name is written inside in dark text.
    Texture shot = p.ReadPixels();
    // The fill has no channel below about 127, as the loop above requires of the pastel colours,
    // so a threshold of 90 cannot count it.
    EXPECT_GT(CountWhere(shot, [](Rgba8 x) { return x.r < 90 && x.g < 90 && x.b < 90; }), 50);
}

TEST(PainterPlaceholder, NoneLooksMissing) {
    auto magenta = [](Rgba8 c) { return c.r == 255 && c.g == 0 && c.b == 255; };
    auto black = [](Rgba8 c) { return c.r == 0 && c.g == 0 && c.b == 0; };
    for (const char* name : {"none", "IconNone", ""}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(IsMissingSpriteName(name));
        Painter p(1080, 1920);
        p.Clear(ToColor(kWhite));
        p.DrawPlaceholder(name, {{540, 960}, {400, 400}, 10.0f});
        Texture shot = p.ReadPixels();
        // The quad has 160000 pixels, about half of each colour. Requiring 40000 exact matches
        // allows for the blended edges that the rotation causes.
        EXPECT_GT(CountWhere(shot, magenta), 40000);
        EXPECT_GT(CountWhere(shot, black), 40000);
    }
    EXPECT_FALSE(IsMissingSpriteName("nonesuch_cup"));  // only "none" itself, or "None" inside
    Painter p(1080, 1920);
    p.Clear(ToColor(kWhite));
    p.DrawPlaceholder("cup", {{540, 960}, {400, 400}, 0.0f});
    EXPECT_EQ(CountWhere(p.ReadPixels(), magenta), 0);
}

TEST(PainterTextureCache, LoadsByPathRemembersMissesAndFallsBack) {
    std::string dir = TempDir("cache");
    std::filesystem::create_directories(dir + "/ui");
    Texture red(8, 8, ToColor(kRed));
    ASSERT_TRUE(red.SavePNG(dir + "/ui/button.png"));
    std::ofstream(dir + "/broken.png") << "nope";

    TextureCache cache(dir);
    const Texture* t = cache.Find("ui/button");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(*t, red);
    // A second lookup returns the same pointer, so the texture comes from the cache and has not
    // moved.
    EXPECT_EQ(cache.Find("ui/button"), t);
    EXPECT_EQ(cache.Find("ui/absent"), nullptr);
    EXPECT_EQ(cache.Find("broken"), nullptr);
    // A name that climbs out of the root directory is refused and counted as a miss, the third
    // after the absent and the broken file.
    EXPECT_EQ(cache.Find("../outside"), nullptr);
    EXPECT_EQ(cache.missingCount(), 3u);
    // A file that appears later is not looked for again: misses are final.
    ASSERT_TRUE(red.SavePNG(dir + "/ui/absent.png"));
    EXPECT_EQ(cache.Find("ui/absent"), nullptr);
    // Asking again for a known miss does not raise the count; it counts distinct names.
    EXPECT_EQ(cache.missingCount(), 3u);
    // Clearing forgets the remembered misses too, so the next lookup goes back to the disk and
    // finds the new file.
    cache.Clear();
    EXPECT_NE(cache.Find("ui/absent"), nullptr);

    Painter p(1080, 1920);
    p.Clear(ToColor(kWhite));
    cache.Draw(p, "ui/button", {{300, 960}, {200, 200}, 0.0f});
    cache.Draw(p, "shop/cup_big", {{800, 960}, {400, 400}, 0.0f});
    EXPECT_TRUE(Near(At(p, 300, 960), kRed, kChannelTolerance));
    // The placeholder takes its colour from the last part of the path, "cup_big", without the
    // directory.
    Color c = PlaceholderColor("cup_big");
    Rgba8 want{uint8_t(std::lround(c.r * 255)), uint8_t(std::lround(c.g * 255)), uint8_t(std::lround(c.b * 255)), 255};
    EXPECT_TRUE(Near(At(p, 800, 1100), want, kChannelTolerance));
    // Read after the draws above, since the missing cup has just raised the count.
    const std::size_t missing = cache.missingCount();
    cache.Draw(p, "ui/None", {{540, 300}, {100, 100}, 0.0f});  // missing on purpose: not looked up
    EXPECT_EQ(cache.missingCount(), missing);
}

// ---------------------------------------------------------------------------
// Window (dummy video driver)
// ---------------------------------------------------------------------------

class PainterWindow : public ::testing::Test {
protected:
    // The final 0 keeps a driver already set in the environment. This has to happen before the
    // window is opened, when SDL picks its video driver.
    void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 0); }
};

TEST_F(PainterWindow, OpensPresentsAndTranslatesEvents) {
    std::unique_ptr<Window> win = Window::Open({.hidden = true});
    ASSERT_NE(win, nullptr);
    const int w = win->width(), h = win->height();
    EXPECT_LE(w, 540);
    EXPECT_LE(h, 960);
    // Compares the 9:16 shape in whole numbers, so the window may not be even one pixel off.
    EXPECT_EQ(w * 16, h * 9);
    win->Poll();  // drain start-up events

    Painter& p = win->painter();
    p.Clear(ToColor(kWhite));
    // The canvas is 1080 by 1920, so this fills its lower-left quarter.
    p.FillRect({0, 0, 540, 960}, ToColor(kRed));
    win->Present();
    Texture shot = win->Screenshot();
    EXPECT_EQ(shot.width(), p.targetWidth());
    EXPECT_EQ(shot, p.ReadPixels());
    EXPECT_TRUE(Near(shot.GetPixel8(1, 1), kRed, kChannelTolerance));

    Vector2 centre = win->WindowToCanvas(w / 2.0f, h / 2.0f);
    EXPECT_NEAR(centre.x, 540, 3);
    EXPECT_NEAR(centre.y, 960, 3);

    // Mouse, key and text events name the window they belong to, so the hand-made ones carry this
    // id.
    const Uint32 id = SDL_GetWindowID(win->sdlWindow());
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 0;
    e.button.y = h;  // bottom-left corner of the window
    SDL_PushEvent(&e);
    // SDL_PushEvent copies the event, so the variable can be cleared and reused; clearing keeps
    // fields of the previous event out of the next.
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_RIGHT;  // not ours
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    // Finger positions are fractions of the window with y pointing down. A quarter from the left
    // and top is canvas x 270 and y 1920 * 0.75 = 1440.
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.25f;
    SDL_PushEvent(&e);
    e.tfinger.fingerId = 8;  // second finger: ignored
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_FINGERUP;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.25f;
    SDL_PushEvent(&e);
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_HOME, SDLK_a}) {
        e = {};
        e.type = SDL_KEYDOWN;
        e.key.windowID = id;
        e.key.keysym.sym = k;
        SDL_PushEvent(&e);
    }
    e = {};
    e.type = SDL_KEYUP;
    e.key.windowID = id;
    e.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = id;
    std::strcpy(e.text.text, "차");
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);

    std::vector<WindowEvent> events = win->Poll();
    using T = WindowEvent::Type;
    std::vector<WindowEvent> mine;
    // Focus and resize events can come from the window system at times the test does not control,
    // so they are left out before the order is checked.
    for (const WindowEvent& ev : events)
        if (ev.type != T::FocusGained && ev.type != T::FocusLost && ev.type != T::Resized) mine.push_back(ev);
    // Eleven events were pushed; the right button and the second finger are dropped, which leaves
    // nine. This is an ASSERT because the lines below index into the list.
    ASSERT_EQ(mine.size(), 9u);
    EXPECT_EQ(mine[0].type, T::PointerDown);
    EXPECT_NEAR(mine[0].position.x, 0, 3);
    EXPECT_NEAR(mine[0].position.y, 0, 3);
    EXPECT_EQ(mine[1].type, T::PointerDown);  // the finger
    EXPECT_NEAR(mine[1].position.x, 270, 3);
    EXPECT_NEAR(mine[1].position.y, 1440, 3);
    EXPECT_EQ(mine[2].type, T::PointerUp);
    EXPECT_EQ(mine[3].key, "Escape");
    EXPECT_EQ(mine[4].key, "Home");
    EXPECT_EQ(mine[5].key, "A");
    EXPECT_EQ(mine[6].type, T::KeyUp);
    EXPECT_EQ(mine[6].key, "Escape");
    EXPECT_EQ(mine[7].type, T::Text);
    EXPECT_EQ(mine[7].text, "차");
    EXPECT_EQ(mine[8].type, T::Quit);
    // Closes the first window before another is opened. The painter reference taken above belongs
    // to it and must not be used from here on.
    win.reset();

    // And again: opening after closing works.
    std::unique_ptr<Window> again = Window::Open({.hidden = true});
    EXPECT_NE(again, nullptr);
}

TEST_F(PainterWindow, LetterboxesAnyWindowShape) {
    std::unique_ptr<Window> win = Window::Open({.width = 800, .height = 800, .hidden = true});
    ASSERT_NE(win, nullptr);
    win->Poll();
    Painter& p = win->painter();
    // The height limits the canvas: 800 * 9 / 16 = 450 columns, which leaves a bar of 175 on each
    // side.
    EXPECT_EQ(p.targetWidth(), 450);
    EXPECT_EQ(p.targetHeight(), 800);
    Vector2 centre = win->WindowToCanvas(400, 400);
    EXPECT_NEAR(centre.x, 540, 3);
    EXPECT_NEAR(centre.y, 960, 3);
    // Window y points down, so (175, 800) is the lower-left corner of the canvas, just right of
    // the bar.
    Vector2 corner = win->WindowToCanvas(175, 800);
    EXPECT_NEAR(corner.x, 0, 3);
    EXPECT_NEAR(corner.y, 0, 3);
    // 175 pixels left of the canvas is about 175 * 1080 / 450 = 420 units, so x is near -420.
    Vector2 outside = win->WindowToCanvas(0, 400);
    EXPECT_LT(outside.x, 0);  // in the bar: reported, not clamped

    SDL_SetWindowSize(win->sdlWindow(), 540, 960);
    // The resize takes effect when its event is handled. The painter is then fetched again from
    // the window, so the checks do not depend on the earlier reference.
    win->Poll();
    EXPECT_EQ(win->painter().targetWidth(), 540);
    win->painter().Clear(ToColor(kWhite));
    win->Present();
}
