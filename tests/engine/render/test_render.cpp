// The scene as a player sees and hears it: small scenes declared as JSON,
// drawn headless into 1080 x 1920 pictures and checked at known points; the
// window under SDL's dummy driver and, when Xvfb is there, a real one; sound
// mixed through the SDL backend.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/harness.h"
#include "engine/render/audio_output.h"
#include "engine/render/render.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/ui/ui.h"
#include "engine/world/world.h"
#include "tests/support/near.h"
#include "tests/support/scene_decl.h"
#include "tests/support/test_support.h"

using namespace engine;
using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// ---- pictures ---------------------------------------------------------------

// Per-channel slack of pixel checks: a few steps, as scenes blend and scale.
constexpr int kChannelTolerance = 3;

// Clamps before scaling so that an out-of-range channel cannot wrap in the byte cast, and rounds
// instead of truncating: the background used below, (0.2, 0.4, 0.6), becomes (51, 102, 153).
Rgba8 Byte(Color c) {
    auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};
constexpr Rgba8 kBlack{0, 0, 0, 255};
constexpr Rgba8 kWhite{255, 255, 255, 255};
constexpr Rgba8 kYellow{255, 255, 0, 255};
constexpr Rgba8 kMagenta{255, 0, 255, 255};

// Pixels in a box (screen pixels, bottom-left origin, inclusive) that pass.
template <class P>
int Count(const Texture& t, int x0, int y0, int x1, int y1, P pass) {
    // Both ends of the box count, so x0 = 0 and x1 = 120 cover 121 columns. The pass argument may
    // be a function name or a lambda taking an Rgba8.
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += pass(t.GetPixel8(x, y)) ? 1 : 0;
    return n;
}
// The thresholds of these predicates leave gaps, so antialiased edges fall through: a half blend
// of red over white is about (255, 128, 128) and counts as neither dark nor red.
bool Dark(Rgba8 p) { return p.r < 90 && p.g < 90 && p.b < 90; }
bool Reddish(Rgba8 p) { return p.r > 180 && p.g < 90 && p.b < 90; }
bool IsMagenta(Rgba8 p) { return p.r > 200 && p.g < 60 && p.b > 200; }

// Builds one object in the scene's JSON form. The nested lists must keep their shape, because an
// initializer list of string-first pairs becomes a JSON object and another list becomes an array.
Json Obj(const std::string& name, Vector3 position, Json components = Json::array(), Json children = Json::array()) {
    return Json{{"name", name},
                {"transform", {{"position", {position.x, position.y, position.z}}}},
                {"components", std::move(components)},
                {"children", std::move(children)}};
}
// The background alpha is written as 0 whatever the given colour holds. Checks on the screen still
// expect an opaque 255, while the render target test expects this 0 to come through.
Json MainCamera(Color background) {
    Json cam = Obj("Main Camera", {0, 0, -10},
                   Json::array({{{"type", "Camera"}, {"backgroundColor", {background.r, background.g, background.b, 0.0f}}}}));
    cam["tag"] = "MainCamera";
    return cam;
}
// Extra renderer fields come in by value, and type and sprite are set last, so a caller cannot
// override those two through extra.
Json SpriteAt(const std::string& name, const std::string& sprite, Vector3 p, Json extra = Json::object()) {
    extra["type"] = "SpriteRenderer";
    extra["sprite"] = sprite;
    return Obj(name, p, Json::array({extra}));
}
// Goes the opposite way to Byte, from 0..255 to the 0..1 numbers of the scene JSON. The float
// divisors matter: integer division would turn every channel below 255 into 0.
Json Rgba(Rgba8 c) { return Json::array({c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}); }

// A data folder of its own, with generated pictures and sounds.
class RenderFixture : public SceneTest {
protected:
    RenderFixture() : SceneTest("Render", AfterLoad::Step) {}
    // Only prepares the options and the data folder; no harness exists yet. A test can therefore
    // still add its own assets under the folder before Start or the first Load creates the
    // harness.
    void SetUp() override {
        options = testing_support::Options();
        data = testing_support::FreshDir(testing_support::TestName() + "-data");
        options.dataDir = data;
        fs::create_directories(data + "/Sprites");
        // At the 100 pixels per unit that the checks below work with, a 100 x 100 picture covers
        // exactly one world unit, so a sprite reaches 50 pixels to each side of its centre.
        Texture(100, 100, Color{1, 0, 0, 1}).SavePNG(data + "/Sprites/red.png");
        Texture(100, 100, Color{0, 1, 0, 1}).SavePNG(data + "/Sprites/green.png");
        // Quarters: lower left green, lower right blue, upper left yellow,
        // upper right white, so any mirroring or turning shows.
        Texture halves(100, 100);
        // Rows count from the bottom, so y < 50 is the lower half: (25, 25) is green, (75, 25)
        // blue, (25, 75) yellow and (75, 75) white.
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                halves.SetPixel8(x, y, y < 50 ? (x < 50 ? kGreen : kBlue) : (x < 50 ? kYellow : kWhite));
        halves.SavePNG(data + "/Sprites/halves.png");
    }
    // Takes the options as they are at this moment; later changes to them do not reach a harness
    // that is already made.
    void Start() { h = std::make_unique<Harness>(options); }
    // Creates the harness on first use and keeps it for later loads. The qualified call is needed
    // because this method hides the base class method of the same name.
    void Load(Json objects) {
        if (!h) Start();
        SceneTest::Load(std::move(objects));
    }
    // A function that returns a value cannot use ASSERT, so a missing render system is recorded as
    // a failure and an empty texture goes back to the caller.
    Texture Picture() {
        RenderSystem* r = RenderSystem::Current();
        EXPECT_NE(r, nullptr);
        return r ? r->Capture() : Texture();
    }
    EngineOptions options;
    std::string data;
};

}  // namespace

// ---------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------
using RenderPicture = RenderFixture;

TEST_F(RenderPicture, ShotOfADeclaredSceneShowsTheWorldUnderFilledImagesAndText) {
    // Not black, white or any of the primary test colours, so a pixel where nothing was drawn
    // cannot be mistaken for one where something was.
    const Color background{0.2f, 0.4f, 0.6f};
    Load({MainCamera(background),
          SpriteAt("Cup", "red", {-3, 6, 0}),
          UiNode("Canvas", Json::object(), {Comp("Canvas")},
                 {UiNode("Bar", Sized(400, 100, 0, 600),
                         {Comp("Image", {{"color", Rgba(kYellow)}, {"imageType", "Filled"}, {"fillMethod", "Horizontal"},
                                         {"fillAmount", 0.5}})}),
                  UiNode("Panel", Sized(900, 240), {Comp("Image", {{"color", Rgba(kWhite)}})},
                         {UiNode("Label", Stretch(),
                                 {Comp("Text", {{"text", "<color=#FF0000>Tea</color> 茶"}, {"fontSize", 140},
                                                {"alignment", "MiddleCenter"}, {"color", Rgba(kBlack)}})})})})});
    // Nothing here creates the out folder, so the load further down also shows that the shot
    // command makes the folders it needs.
    const std::string file = data + "/out/frame.png";
    std::istringstream script("shot " + file + "\n");
    std::ostringstream out;
    ScriptRunner runner(*h, out);
    ASSERT_EQ(runner.Run(script), 0) << out.str();

    Texture shot = Texture::LoadPNG(file);
    ASSERT_EQ(shot.width(), 1080);
    ASSERT_EQ(shot.height(), 1920);
    // Camera background, opaque, where nothing is drawn.
    EXPECT_TRUE(Near(shot.GetPixel8(20, 20), Byte({background.r, background.g, background.b, 1}), kChannelTolerance));
    // World sprite: (-3, 6) units is (240, 1560) on screen, 100 px a side.
    EXPECT_TRUE(Near(shot.GetPixel8(240, 1560), kRed, kChannelTolerance));
    // The sprite ends at x 290 (240 + 50), so x 300 lies 10 pixels past its right edge and must
    // show the background. A sprite drawn too large would fail here.
    EXPECT_TRUE(
        Near(shot.GetPixel8(240 + 60, 1560), Byte({background.r, background.g, background.b, 1}), kChannelTolerance));
    // The bar spans x 340..740 and shows its left half.
    EXPECT_TRUE(Near(shot.GetPixel8(360, 1560), kYellow, kChannelTolerance));
    // The fill ends at 540, the middle of 340..740. The samples at 530 and 560 sit close on either
    // side of that edge, so a fill that is noticeably too short or too long fails one of them.
    EXPECT_TRUE(Near(shot.GetPixel8(530, 1560), kYellow, kChannelTolerance));
    EXPECT_TRUE(
        Near(shot.GetPixel8(560, 1560), Byte({background.r, background.g, background.b, 1}), kChannelTolerance));
    EXPECT_TRUE(
        Near(shot.GetPixel8(720, 1560), Byte({background.r, background.g, background.b, 1}), kChannelTolerance));
    // The panel (90..990 x 840..1080) is white at its edges; the text in two
    // scripts is red on the left ("Tea") and black on the right (the hanzi).
    EXPECT_TRUE(Near(shot.GetPixel8(100, 850), kWhite, kChannelTolerance));
    // The two counting boxes split the panel at the screen centre, x 540. Counting pixels instead
    // of probing fixed points keeps the check independent of the exact glyph shapes.
    const int red = Count(shot, 90, 840, 539, 1080, Reddish);
    const int blackLeft = Count(shot, 90, 840, 539, 1080, Dark);
    const int blackRight = Count(shot, 540, 840, 990, 1080, Dark);
    EXPECT_GT(red, 800) << "the tinted Latin part";
    EXPECT_LT(blackLeft, red / 4) << "the colour tag covers the Latin part only";
    EXPECT_GT(blackRight, 800) << "the CJK glyph is drawn in the text colour";
    // A glyph no font has would be a hollow box; this one comes from a font.
    EXPECT_GE(FontSet::Default()->FontFor(U'茶'), 0);

    // Status 2 is what the runner gives for a command it rejects; the refused names in the next
    // test expect the same value.
    std::istringstream bad("shot\n");
    ScriptRunner again(*h, out);
    EXPECT_EQ(again.Run(bad), 2) << "a shot without a file is a script error";
}

TEST_F(RenderPicture, ShotNamesLandUnderShotDirOrAsGivenAndNeverInTheSaveFolder) {
    Load({MainCamera({0.2f, 0.4f, 0.6f})});
    // The save folder is asked for only after Load, once the harness is up, and serves below both
    // as a forbidden place and as the target of a link.
    const std::string saves = Application::persistentDataPath();
    const std::string shots = data + "/shots";
    // The folder must exist before the link can be created inside it. The link gives a name that
    // reads as being under shot.dir while the picture would really land in the save folder.
    fs::create_directories(shots);
    fs::create_directory_symlink(saves, shots + "/to-saves");
    struct Case {
        std::string shotDir, name, file, refusal;  // an empty refusal: `file` is written
    };
    // Each row is a shot.dir, the name given, where the picture lands or would land, and the
    // expected refusal. "../escaped.png" from shots resolves to escaped.png in the data folder.
    // The row whose shot.dir is the parent of the save folder stays under shot.dir and so meets
    // the second rule instead. "Json/.." must be folded before the save folder comparison. A bare
    // ".png" has no stem, so it does not count as a name ending in .png.
    const Case cases[] = {
        {data + "/made/here", "title.png", data + "/made/here/title.png", ""},
        {shots, "areas/hall.png", shots + "/areas/hall.png", ""},
        {shots, data + "/elsewhere/frame.png", data + "/elsewhere/frame.png", ""},
        {shots, "../escaped.png", data + "/escaped.png", "relative name stays under shot.dir"},
        {shots, "to-saves/linked.png", saves + "/linked.png", "relative name stays under shot.dir"},
        {saves, "Json/inside.png", saves + "/Json/inside.png", "cannot go into the save folder"},
        {fs::path(saves).parent_path().string(), fs::path(saves).filename().string() + "/up.png", saves + "/up.png",
         "cannot go into the save folder"},
        {shots, saves + "/Json/../absolute.png", saves + "/absolute.png", "cannot go into the save folder"},
        {shots, "frame.jpg", shots + "/frame.jpg", "ends in .png"},
        {shots, "areas/.png", shots + "/areas/.png", "ends in .png"},
    };
    for (const Case& c : cases) {
        // Set anew for each row before the runner starts, since the value from the previous row
        // would otherwise still apply.
        Config::Set("shot.dir", c.shotDir);
        std::istringstream script("shot \"" + c.name + "\"\n");
        std::ostringstream out;
        ScriptRunner runner(*h, out);
        const int status = runner.Run(script);
        if (c.refusal.empty()) {
            // EXPECT rather than ASSERT keeps the loop going, so one failing row does not hide the
            // rows after it; the name in the message tells which row it was.
            EXPECT_EQ(status, 0) << c.name << ": " << out.str();
            // Loading the picture and checking its width shows that a whole frame was written,
            // which the mere existence of a file would not.
            EXPECT_EQ(Texture::LoadPNG(c.file).width(), 1080) << c.name << " in " << c.file;
        } else {
            EXPECT_EQ(status, 2) << c.name;
            EXPECT_NE(out.str().find(c.refusal), std::string::npos) << c.name << ": " << out.str();
            // The status and message alone would not catch a picture written before the refusal,
            // so the place it would have landed is checked too.
            EXPECT_FALSE(fs::exists(c.file)) << c.name;
        }
    }
}

TEST_F(RenderPicture, WorldSpritesOrderByDepthThenSortingOrderWithColourAndMirroring) {
    const Color background{0.2f, 0.4f, 0.6f};
    const Rgba8 bg = Byte({background.r, background.g, background.b, 1});
    // Far lies 5 units deeper but is still expected at full size, 520..620 around x 570: depth
    // decides the order here and not the scale.
    Json far = SpriteAt("Far", "green", {0.3f, -3, 5});
    Json hidden = SpriteAt("Hidden", "red", {0, 6, 0});
    hidden["active"] = false;
    Json off = SpriteAt("Off", "red", {2, 6, 0});
    // Index 0 is the SpriteRenderer, the one component SpriteAt puts on the object. The object
    // itself stays active, unlike Hidden, so the two cases test different switches.
    off["components"][0]["enabled"] = false;
    Json mirrored = SpriteAt("Mirrored", "halves", {-2, 3, 0});
    mirrored["transform"]["scale"] = {-1, 1, 1};
    Load({MainCamera(background),
          // Nearer but first in the hierarchy: still on top of the farther one.
          SpriteAt("Near", "red", {0, -3, 0}), far,
          // Same depth: the higher sorting order is on top whatever the hierarchy says.
          SpriteAt("Top", "green", {3, -6, 0}, {{"sortingOrder", 5}}), SpriteAt("Bottom", "red", {3.3f, -6, 0}),
          SpriteAt("Ghost", "red", {-3, -6, 0}, {{"color", {1, 1, 1, 0.5}}}),
          SpriteAt("Tinted", "halves", {-3, 0, 0}, {{"color", {1, 1, 1, 1}}, {"flipX", true}}), SpriteAt("Plain", "halves", {-2, 0, 0}),
          mirrored, hidden, off});
    Texture p = Picture();
    // Overlap of Near (490..590) and Far (520..620) at y 660.
    EXPECT_TRUE(Near(p.GetPixel8(560, 660), kRed, kChannelTolerance));
    // x 610 is past the right edge of Near (590) and still inside Far (620), so it proves that Far
    // is drawn and merely covered in the overlap.
    EXPECT_TRUE(Near(p.GetPixel8(610, 660), kGreen, kChannelTolerance));
    // Overlap of Top (790..890) and Bottom (820..920) at y 360.
    EXPECT_TRUE(Near(p.GetPixel8(860, 360), kGreen, kChannelTolerance));
    // Top ends at 890, so x 910 shows Bottom alone.
    EXPECT_TRUE(Near(p.GetPixel8(910, 360), kRed, kChannelTolerance));
    // Half-transparent red over the background.
    EXPECT_TRUE(Near(p.GetPixel8(240, 360), Byte({0.6f, 0.2f, 0.3f, 1}), 3));
    // Unmirrored: green lower left, yellow upper left; negative scale and
    // flipX mirror it left to right only.
    auto quarters = [&](int cx, int cy) {
        // The samples come back as lower left, lower right, upper left, upper right, each 25
        // pixels from the centre and so in the middle of its quarter, away from the seams.
        return std::vector<Rgba8>{p.GetPixel8(cx - 25, cy - 25), p.GetPixel8(cx + 25, cy - 25), p.GetPixel8(cx - 25, cy + 25),
                                  p.GetPixel8(cx + 25, cy + 25)};
    };
    EXPECT_EQ(quarters(340, 960), (std::vector<Rgba8>{kGreen, kBlue, kYellow, kWhite}));
    // A left to right mirror swaps the colours within each pair: green, blue becomes blue, green.
    // A vertical flip would put yellow and white first, and a half turn would put white first.
    EXPECT_EQ(quarters(340, 1260), (std::vector<Rgba8>{kBlue, kGreen, kWhite, kYellow}));
    EXPECT_EQ(quarters(240, 960), (std::vector<Rgba8>{kBlue, kGreen, kWhite, kYellow}));
    // Inactive objects and disabled renderers are not drawn.
    EXPECT_TRUE(Near(p.GetPixel8(540, 1560), bg, kChannelTolerance));
    EXPECT_TRUE(Near(p.GetPixel8(740, 1560), bg, kChannelTolerance));
    const RenderStats& stats = RenderSystem::Current()->renderer().lastStats();
    // The eight are Near, Far, Top, Bottom, Ghost, Tinted, Plain and Mirrored. Hidden and Off are
    // not even counted, so they are left out before drawing and not drawn invisibly.
    EXPECT_EQ(stats.sprites, 8);
    EXPECT_EQ(stats.placeholders, 0);
}

TEST_F(RenderPicture, TextMeshesAndUIOrderClipAndHiddenGraphics) {
    // Magenta marks the graphics that must not appear. Nothing else in this scene uses it, so a
    // single magenta pixel gives them away.
    Json ghost = UiNode("Ghost", Sized(100, 100, -200, -400), {Comp("Image", {{"color", Rgba(kMagenta)}})});
    ghost["active"] = false;
    // Twice as wide as the 400 unit viewport it sits in, so it would reach from x 140 to 940 if
    // nothing clipped it.
    Json content = UiNode("Content", Sized(800, 200), {Comp("Image", {{"color", Rgba(kGreen)}})});
    Load({MainCamera({0, 0, 0}),
          Obj("Sign", {-3, 6, 0},
              Json::array({{{"type", "TextMesh"}, {"text", "HI"}, {"fontSize", 100}, {"characterSize", 0.1},
                            {"anchor", "MiddleCenter"}, {"color", {1, 1, 1, 1}}}})),
          // A world-space canvas is seen through the camera: 100 x 100 UI units
          // at a hundredth of a unit each, at (3, -5).
          Json{{"name", "Board"},
               {"transform", {{"scale", {0.01, 0.01, 1}}}},
               {"rect", {{"anchoredPosition", {3, -5}}, {"sizeDelta", {100, 100}}}},
               {"components", Json::array({Comp("Canvas", {{"renderMode", "WorldSpace"}})})},
               {"children", Json::array({UiNode("Tile", Stretch(), {Comp("Image", {{"color", Rgba(kBlue)}})})})}},
          // Declared first but sorted above the other canvas.
          UiNode("Overlay", Json::object(), {Comp("Canvas", {{"sortingOrder", 1}})},
                 {UiNode("Dot", Sized(100, 100, 0, -200), {Comp("Image", {{"color", Rgba(kRed)}})})}),
          UiNode("Canvas", Json::object(), {Comp("Canvas")},
                 {UiNode("Under", Sized(200, 200, 0, -200), {Comp("Image", {{"color", Rgba(kWhite)}})}), ghost,
                  UiNode("Off", Sized(100, 100, 200, -400), {Comp("Image", {{"color", Rgba(kMagenta)}, {"enabled", false}})}),
                  // Only the lower right (blue) quarter of the picture, stretched over the rect.
                  UiNode("Raw", Sized(100, 100, -300, 0),
                         {Comp("RawImage", {{"texture", "Sprites/halves"}, {"uvRect", {0.5, 0, 0.5, 0.5}}})}),
                  UiNode("Ring", Sized(200, 200, 0, 300),
                         {Comp("Image", {{"color", Rgba(kYellow)}, {"imageType", "Filled"}, {"fillMethod", "Radial360"},
                                         {"fillAmount", 0.25}})}),
                  UiNode("Scroll", Sized(400, 200, 0, -700),
                         {Comp("ScrollRect", {{"content", {{"ref", "Canvas/Scroll/Viewport/Content"}}},
                                              {"viewport", {{"ref", "Canvas/Scroll/Viewport"}}},
                                              {"horizontal", false}})},
                         {UiNode("Viewport", Stretch(), {Comp("RectMask2D")}, {content})})})});
    Texture p = Picture();
    // The text mesh: 1 unit (100 px) letters around (240, 1560).
    EXPECT_GT(Count(p, 140, 1500, 340, 1620, [](Rgba8 c) { return c.r > 200 && c.g > 200 && c.b > 200; }), 800);
    // The strip left of the sign must stay dark, which bounds the size of the text: letters drawn
    // far too large would spill into it.
    EXPECT_EQ(Count(p, 0, 1400, 120, 1700, [](Rgba8 c) { return c.r > 50; }), 0);
    // Canvas order: the red dot of the later-sorted canvas covers the white square.
    EXPECT_TRUE(Near(p.GetPixel8(540, 760), kRed, kChannelTolerance));
    // The dot spans 490..590 and the white square 440..640, so x 620 shows the square where the
    // dot does not cover it.
    EXPECT_TRUE(Near(p.GetPixel8(620, 760), kWhite, kChannelTolerance));
    // Inactive and disabled graphics leave no trace.
    EXPECT_EQ(Count(p, 290, 510, 790, 610, IsMagenta), 0);
    // The raw image spans 190..290 x 910..1010. Both samples lie 10 pixels in from opposite
    // corners, so the blue quarter has to fill the whole rect and not only its own quarter of it.
    EXPECT_TRUE(Near(p.GetPixel8(200, 920), kBlue, kChannelTolerance));
    EXPECT_TRUE(Near(p.GetPixel8(280, 1000), kBlue, kChannelTolerance));
    // A quarter of a clockwise radial fill from the top: the upper right.
    EXPECT_TRUE(Near(p.GetPixel8(600, 1320), kYellow, kChannelTolerance));
    // The ring is centred at (540, 1260). Black in the upper left rules out a counterclockwise
    // fill, and black in the lower right rules out one that runs past 90 degrees.
    EXPECT_TRUE(Near(p.GetPixel8(480, 1320), kBlack, kChannelTolerance));
    EXPECT_TRUE(Near(p.GetPixel8(600, 1200), kBlack, kChannelTolerance));
    // The board is centred at (840, 460), and 100 units at scale 0.01 make one world unit,
    // 790..890 on screen. The next two samples fall 5 pixels inside its corner and 10 pixels
    // outside its right edge.
    EXPECT_TRUE(Near(p.GetPixel8(840, 460), kBlue, kChannelTolerance));
    EXPECT_TRUE(Near(p.GetPixel8(885, 505), kBlue, kChannelTolerance));
    EXPECT_TRUE(Near(p.GetPixel8(900, 460), kBlack, kChannelTolerance));
    // The 800 px wide content shows only inside its 400 px viewport (340..740).
    EXPECT_TRUE(Near(p.GetPixel8(540, 260), kGreen, kChannelTolerance));
    EXPECT_TRUE(Near(p.GetPixel8(735, 260), kGreen, kChannelTolerance));
    // x 200 and x 880 lie within the unclipped content but outside the viewport, so they stay
    // black only if the mask works.
    EXPECT_TRUE(Near(p.GetPixel8(200, 260), kBlack, kChannelTolerance));
    EXPECT_TRUE(Near(p.GetPixel8(880, 260), kBlack, kChannelTolerance));
}

TEST_F(RenderPicture, SpritesWithoutPicturesArePlaceholdersAndNoneLooksMissing) {
    Load({MainCamera({0, 0, 0}),
          UiNode("Canvas", Json::object(), {Comp("Canvas")},
                 {UiNode("Cup", Sized(300, 300, -250, 400), {Comp("Image", {{"sprite", "Cup"}})}),
                  UiNode("Nothing", Sized(300, 300, 250, 400), {Comp("Image", {{"sprite", "none"}})}),
                  UiNode("Half", Sized(300, 300, -250, -300),
                         {Comp("Image", {{"sprite", "Cup"}, {"imageType", "Filled"}, {"fillMethod", "Horizontal"},
                                         {"fillAmount", 0.5}})}),
                  UiNode("Named", Sized(200, 200, 250, -300), {Comp("Image")})})});
    // A sprite made in code by name finds the picture of that name.
    h->Find("Canvas/Named")->GetComponent<Image>()->SetSprite(Assets::Placeholder("red"));
    Texture p = Picture();
    // The expected colour comes from the same function by name, so the test does not depend on
    // which colour the name yields.
    const Rgba8 cup = Byte(PlaceholderColor("Cup"));
    // Cup spans 140..440 x 1210..1510; away from the label and the rounded corners.
    EXPECT_TRUE(Near(p.GetPixel8(220, 1290), cup, 4));
    EXPECT_TRUE(Near(p.GetPixel8(360, 1430), cup, 4));
    EXPECT_EQ(Count(p, 140, 1210, 440, 1510, IsMagenta), 0);
    // One eighth of the 300 x 300 rect is 11250 pixels: enough to demand a conspicuous marker
    // without fixing its pattern.
    EXPECT_GT(Count(p, 640, 1210, 940, 1510, IsMagenta), 300 * 300 / 8) << "the missing sprite is loud";
    // Half of a placeholder: its left part only (140..440 x 510..810).
    EXPECT_TRUE(Near(p.GetPixel8(220, 590), cup, 6));
    // The half fill ends at x 290, so x 360 must be black although it lies inside the rect.
    EXPECT_TRUE(Near(p.GetPixel8(360, 590), kBlack, kChannelTolerance));
    EXPECT_TRUE(Near(p.GetPixel8(790, 660), kRed, kChannelTolerance));
    // Cup, Nothing and Half are the three. Named is not counted because its name leads to the red
    // picture.
    EXPECT_EQ(RenderSystem::Current()->renderer().lastStats().placeholders, 3);
}

TEST_F(RenderPicture, SkeletonsDrawTheirAttachmentsAtTheirBonesTinted) {
    fs::create_directories(options.dataDir + "/Skeletons");
    // The stream is a temporary that closes at the end of the statement, so the skeleton is fully
    // on disk before Load reads it.
    std::ofstream(options.dataDir + "/Skeletons/doll.json") << R"({
        "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "rotation": 90}],
        "slots": [{"name": "body", "bone": "root", "attachment": "body"},
                  {"name": "hand", "bone": "arm", "attachment": "hand", "color": [0, 1, 0, 1]}],
        "skins": {"default": {
            "body": {"body": {"sprite": "red", "width": 100, "height": 100}},
            "hand": {"hand": {"sprite": "Mitten", "width": 60, "height": 60, "x": 200}}}}
    })";
    // The component's grey multiplies with the colour of each slot: the body becomes half red, and
    // the hand keeps only half of its placeholder's green channel.
    Load({MainCamera({0, 0, 0}),
          Obj("Doll", {-3, -5, 0},
              {Json{{"type", "SkeletonAnimation"}, {"skeletonData", "doll"}, {"color", Json::array({0.5, 0.5, 0.5, 1})}}})});
    auto* doll = h->Find("Doll")->GetComponent<SkeletonAnimation>();
    ASSERT_NE(doll, nullptr);
    Texture p = Picture();
    // The body at the root, (-3, -5) units = (240, 460), tinted to half red.
    EXPECT_TRUE(Near(p.GetPixel8(240, 460), {128, 0, 0, 255}, 3));
    // The hand 200 skeleton units along the arm, which points up: (240, 660).
    // Its sprite has no picture: a placeholder, green-tinted, so no red or blue.
    const Rgba8 hand = p.GetPixel8(225, 645);
    // The sample is 15 pixels left of and below the hand's centre (240, 660), inside its 60 pixel
    // square but off the middle, where a placeholder carries its label. The bound is loose because
    // the placeholder colour is tinted down.
    EXPECT_GT(hand.g, 40);
    EXPECT_LT(hand.r, 10);
    EXPECT_LT(hand.b, 10);
    // The body ends at y 510 and the hand begins at 630, so y 560 falls into the gap.
    EXPECT_TRUE(Near(p.GetPixel8(240, 560), kBlack, kChannelTolerance)) << "nothing between the two";
    // The hand counts as a sprite although it has no picture of its own.
    EXPECT_EQ(RenderSystem::Current()->renderer().lastStats().sprites, 2);

    // Posing moves what is drawn.
    doll->skeleton().FindBone("arm")->SetRotation(0);
    // A new picture is needed, since the earlier one is a copy. With the arm at 0 degrees the hand
    // moves to (440, 460), and (425, 445) is the same offset from its centre as before.
    p = Picture();
    EXPECT_TRUE(Near(p.GetPixel8(240, 660), kBlack, kChannelTolerance));
    EXPECT_GT(p.GetPixel8(425, 445).g, 40);
}

// ---------------------------------------------------------------------------
// Render targets and capture
// ---------------------------------------------------------------------------
using RenderCapture = RenderFixture;

TEST_F(RenderCapture, CameraRendersIntoATargetThatIsReadBackAndShared) {
    const Color background{0.2f, 0.4f, 0.6f};
    Load({MainCamera(background), SpriteAt("Cup", "red", {2, 3, 0}),
          UiNode("Canvas", Json::object(), {Comp("Canvas")}, {UiNode("Overlay", Sized(100, 100), {Comp("Image")})})});
    Camera* cam = Camera::main();
    // A tenth of 1080 x 1920 in both directions, so the view keeps its shape and screen positions
    // divide by ten: the sprite centre (740, 1260) becomes (74, 126).
    auto target = RenderTextures::Create(108, 192);
    cam->SetTargetTexture(target);
    cam->Render();
    // Detached again so that the camera draws to the screen for the full-frame read further down.
    cam->SetTargetTexture(nullptr);
    ASSERT_TRUE(target->texture);
    const Texture& t = *target->texture;
    ASSERT_EQ(t.width(), 108);
    // A tenth of the screen: the sprite at (74, 126); overlay canvases stay out.
    EXPECT_TRUE(Near(t.GetPixel8(74, 126), kRed, kChannelTolerance));
    // (54, 96) is the centre, where the white overlay image would be if the canvas had been drawn.
    // The expected alpha is the 0 that MainCamera declares.
    EXPECT_TRUE(Near(t.GetPixel8(54, 96), Byte({background.r, background.g, background.b, 0}), kChannelTolerance));

    RenderTextures::SetActive(target);
    Texture picture(60, 60, Color::black());
    // Copies the 20 x 20 block from (64, 116) to (5, 5), so the sprite centre (74, 126) lands at
    // (74 - 64 + 5, 126 - 116 + 5) = (15, 15). The picture is only written in 5..24, and the
    // samples after it rely on that.
    ASSERT_TRUE(RenderTextures::ReadPixels(picture, {64, 116, 20, 20}, 5, 5));
    RenderTextures::Apply(picture);
    EXPECT_TRUE(Near(picture.GetPixel8(15, 15), kRed, kChannelTolerance));
    EXPECT_TRUE(Near(picture.GetPixel8(2, 2), kBlack, kChannelTolerance)) << "outside the copied rect";
    EXPECT_TRUE(Near(picture.GetPixel8(40, 40), kBlack, kChannelTolerance));
    // Parts outside the source are skipped, not wrapped.
    EXPECT_TRUE(RenderTextures::ReadPixels(picture, {100, 180, 30, 30}, 0, 0));
    // With no active target, ReadPixels takes the screen as its source, which the next block
    // needs.
    RenderTextures::SetActive(nullptr);

    // From the screen: the whole frame, the canvas included.
    Texture screen(1080, 1920);
    ASSERT_TRUE(RenderTextures::ReadPixels(screen, {0, 0, 1080, 1920}));
    EXPECT_TRUE(Near(screen.GetPixel8(540, 960), kWhite, kChannelTolerance));
    EXPECT_TRUE(Near(screen.GetPixel8(740, 1260), kRed, kChannelTolerance));

    // The sprite is cut from a shared copy of the picture, using the same block that ReadPixels
    // filled.
    auto sprite = SpriteFromTexture(std::make_shared<Texture>(picture), {5, 5, 20, 20}, {0.5f, 0.5f});
    EXPECT_EQ(sprite->rect.width, 20);
    const std::string path = WriteShareImage(*target->texture);
    ASSERT_EQ(path, Application::persistentDataPath() + "/ShareImage.png");
    Texture shared = Texture::LoadPNG(path);
    ASSERT_EQ(shared.width(), 108);
    // The same pixel had alpha 0 in the target, so the opacity must be added while the share image
    // is written.
    EXPECT_EQ(shared.GetPixel8(54, 96).a, 255) << "a share image is opaque";
    EXPECT_FALSE(EncodePNG(picture).empty());
    // Written again: replaced, no temporary file left behind.
    EXPECT_EQ(WriteShareImage(picture), path);
    // The first image was 108 wide and this one is 60, so the width shows which of the two is on
    // disk.
    EXPECT_EQ(Texture::LoadPNG(path).width(), 60);
    int files = 0;
    // Matches any name that contains ShareImage, so a temporary with an added prefix or suffix
    // would raise the count above 1.
    for (const auto& e : fs::directory_iterator(Application::persistentDataPath()))
        files += e.path().filename().string().find("ShareImage") != std::string::npos ? 1 : 0;
    EXPECT_EQ(files, 1);

    // The target is put in both places that can hold it, so that Release has to clear the camera
    // and the active slot as well as drop the picture. The handle itself stays valid because the
    // test still shares it.
    cam->SetTargetTexture(target);
    RenderTextures::SetActive(target);
    RenderTextures::Release(target);
    EXPECT_EQ(cam->targetTexture(), nullptr);
    EXPECT_EQ(RenderTextures::active(), nullptr);
    EXPECT_FALSE(target->texture);
    // Sets the released handle active again to reach the failing path: ReadPixels must return
    // false and log, since there is no picture behind it.
    RenderTextures::SetActive(target);
    EXPECT_FALSE(RenderTextures::ReadPixels(picture, {0, 0, 10, 10})) << "a released target reads nothing";
    EXPECT_TRUE(h->LogContains("ReadPixels"));
    RenderTextures::SetActive(nullptr);
}

// A card on a canvas bound to a second camera: only that camera draws it, and
// while the camera draws into a target the card is off the screen.
TEST_F(RenderCapture, CanvasBoundToACameraWithATargetIsDrawnOnlyByThatCamera) {
    Json share = Obj("ShareCam", {0, 0, -10}, Json::array({{{"type", "Camera"}, {"depth", 5.0f}}}));
    Json card = UiNode("CardCanvas", Json::object(),
                       {Comp("Canvas", {{"renderMode", "ScreenSpaceCamera"}, {"worldCamera", {{"ref", "ShareCam"}}}})},
                       {UiNode("Card", Sized(200, 300), {Comp("Image", {{"color", Rgba(kGreen)}})})});
    Load({MainCamera({0, 0, 0}), share, card});
    // Searched by name in the list of all cameras, since Camera::main is used below for the other
    // camera.
    Camera* cam = nullptr;
    for (Camera* c : Camera::allCameras())
        if (c->gameObject()->name() == "ShareCam") cam = c;
    ASSERT_NE(cam, nullptr);
    // Screen-sized, so the same coordinates work for the target and for screen pictures.
    auto target = RenderTextures::Create(Screen::width(), Screen::height());
    cam->SetTargetTexture(target);

    const Texture screen = Picture();
    EXPECT_TRUE(Near(screen.GetPixel8(540, 960), kBlack, kChannelTolerance)) << "kept off the screen";
    Camera* main = Camera::main();
    auto mainTarget = RenderTextures::Create(108, 192);
    // The main camera is rendered into a target of its own to look at its output alone; the card
    // would show at (54, 96), the centre, if it drew the canvas.
    main->SetTargetTexture(mainTarget);
    main->Render();
    main->SetTargetTexture(nullptr);
    EXPECT_FALSE(Near(mainTarget->texture->GetPixel8(54, 96), kGreen, kChannelTolerance)) << "not the main camera's";

    cam->Render();
    ASSERT_TRUE(target->texture);
    EXPECT_EQ(target->texture->width(), Screen::width());
    EXPECT_EQ(target->texture->height(), Screen::height());
    EXPECT_TRUE(Near(target->texture->GetPixel8(540, 960), kGreen, kChannelTolerance));
    // The card is 200 wide and ends at x 640, so x 690 is 50 pixels outside it. Without this check
    // a target filled entirely with green would pass.
    EXPECT_FALSE(Near(target->texture->GetPixel8(540 + 150, 960), kGreen, kChannelTolerance));

    // Without its target the camera draws on the screen, and so does the card;
    // a camera that is off shows it nowhere but still renders on request.
    cam->SetTargetTexture(nullptr);
    EXPECT_TRUE(Near(Picture().GetPixel8(540, 960), kGreen, kChannelTolerance));
    cam->SetEnabled(false);
    EXPECT_TRUE(Near(Picture().GetPixel8(540, 960), kBlack, kChannelTolerance));
    cam->SetTargetTexture(target);
    // Drops the picture from the earlier render, so the checks that follow can only pass if the
    // disabled camera really draws again.
    target->texture.reset();
    cam->Render();
    ASSERT_TRUE(target->texture);
    EXPECT_TRUE(Near(target->texture->GetPixel8(540, 960), kGreen, kChannelTolerance));
    RenderTextures::Release(target);
    RenderTextures::Release(mainTarget);
}

// ---------------------------------------------------------------------------
// The window
// ---------------------------------------------------------------------------
namespace {

class ClickProbe : public Component {
    ENGINE_COMPONENT(ClickProbe, Component)
public:
    int clicks = 0, backs = 0;
    // The button is looked up on the probe's own object, so both must be declared on one node, as
    // ButtonScene does. Without a button nothing is connected and clicks stays 0.
    void Start() override {
        if (auto* b = GetComponent<Button>()) b->onClick.AddListener([this] { ++clicks; });
    }
    // Adds one for each frame in which the release is reported. The window test runs two frames
    // after the key goes up and expects exactly 1, so a release seen twice would fail.
    void Update() override {
        if (Input::BackReleased()) ++backs;
    }
};
ENGINE_REGISTER(ClickProbe) {}

// The button is centred at canvas point (540, 560), 400 below the middle, and spans 390..690 x
// 460..660. The window test reads its colour and clicks at that point.
Json ButtonScene(Rgba8 background) {
    Json cam = MainCamera({background.r / 255.0f, background.g / 255.0f, background.b / 255.0f});
    return Json::array({cam, UiNode("Canvas", Json::object(), {Comp("Canvas")},
                                    {UiNode("Buy", Sized(300, 200, 0, -400),
                                            {Comp("Image", {{"color", Rgba(kRed)}}), Comp("Button"), Comp("ClickProbe")})})});
}

// Where SDL would report the mouse for a canvas point.
Vector2 CanvasToWindow(Window& w, Vector2 canvas) {
    // Samples the window to canvas mapping at two points and inverts it for each axis, which works
    // because it is linear. If (0, 0) maps to (0, 1920) and (100, 100) to (200, 1720), canvas
    // (540, 560) gives x = 540 * 100 / 200 = 270 and y = -1360 * 100 / -200 = 680. The sign of the
    // divisor takes care of the flipped y axis.
    Vector2 a = w.WindowToCanvas(0, 0), b = w.WindowToCanvas(100, 100);
    return {(canvas.x - a.x) * 100.0f / (b.x - a.x), (canvas.y - a.y) * 100.0f / (b.y - a.y)};
}

void PushMouse(Window& w, Uint32 type, Vector2 at) {
    // Zeroed first so that the members not set below hold no leftovers. Pushing copies the event
    // into SDL's queue, so a local variable is enough.
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(w.sdlWindow());
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    // SDL mouse positions are whole pixels, so the computed point is rounded; the click aims at
    // the button's centre, where a pixel either way does not matter.
    e.button.x = static_cast<int>(std::lround(at.x));
    e.button.y = static_cast<int>(std::lround(at.y));
    SDL_PushEvent(&e);
}

void PushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    // The scancode is derived from the key, so the event is consistent for a reader of either one.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
}

// Opens a player on the scene, clicks the button through SDL events and
// checks that the window shows the scene; the common part of both window tests.
void ClickThroughTheWindow(Harness& h, Engine& engine) {
    // The byte form of (0.2, 0.4, 0.6), kept in bytes because the screenshot is compared with it
    // directly.
    const Rgba8 background{51, 102, 153, 255};
    engine.LoadSceneFromJson("Window", Json{{"objects", ButtonScene(background)}});
    auto player = DesktopPlayer::Open(engine);
    // A fatal check here only leaves this helper and not the calling test, so callers should not
    // rely on the window in code placed after the call.
    ASSERT_TRUE(player) << "no window";
    RenderSystem* r = RenderSystem::Current();
    player->Run(3);
    EXPECT_EQ(r->framesPresented(), 3u);
    Window& w = player->window();
    // The window is portrait 9:16 and shows the scene, letterboxed or not.
    EXPECT_NEAR(static_cast<double>(w.width()) / w.height(), 9.0 / 16.0, 0.02);
    Texture shown = w.Screenshot();
    ASSERT_GT(shown.width(), 0);
    // A point one twentieth in from the left and top edges, scaled to the real window size,
    // because the window need not be 1080 x 1920. The button sample below scales its height the
    // same way, as 560 / 1920.
    EXPECT_TRUE(Near(shown.GetPixel8(shown.width() / 20, shown.height() - 1 - shown.height() / 20), background, 4));
    EXPECT_TRUE(Near(shown.GetPixel8(shown.width() / 2, shown.height() * 560 / 1920), kRed, 4));

    auto* probe = h.Find("Canvas/Buy")->GetComponent<ClickProbe>();
    // Converted through the live window, so the click hits the button at whatever size the window
    // opened.
    const Vector2 at = CanvasToWindow(w, {540, 560});
    PushMouse(w, SDL_MOUSEBUTTONDOWN, at);
    // Frames run between press and release, so the engine sees the button held before it is let
    // go, as with a real click.
    player->Run(2);
    PushMouse(w, SDL_MOUSEBUTTONUP, at);
    player->Run(2);
    EXPECT_EQ(probe->clicks, 1) << "the click reached the button";

    // Escape is the back key.
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    player->Run(2);
    PushKey(SDL_KEYUP, SDLK_ESCAPE);
    player->Run(2);
    EXPECT_EQ(probe->backs, 1);

    // Closing the window quits.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Run is called without a frame count here, so the quit event has to be in the queue first to
    // end it.
    player->Run();
    EXPECT_TRUE(Application::quitRequested());
}

std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    // An unset PATH is treated as empty, because building a string from a null pointer is
    // undefined. The loop then finds no folder and the result is an empty string.
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        fs::path p = fs::path(dir) / program;
        // The overload with an error code makes an unreadable folder count as not found instead of
        // throwing. Empty entries, as in "/bin::/usr/bin", are skipped.
        std::error_code ec;
        if (!dir.empty() && fs::exists(p, ec)) return p.string();
    }
    return "";
}

}  // namespace

TEST(RenderWindow, OpensPresentsTakesInputAndClosesUnderTheDummyDriver) {
    // The last argument 0 keeps a value that is already set, so a driver chosen from outside wins
    // and the next line skips the test. It also means getenv cannot return null there.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (std::string(std::getenv("SDL_VIDEODRIVER")) != "dummy") GTEST_SKIP() << "another video driver was asked for";
    EXPECT_FALSE(DisplayAvailable()) << "the dummy driver is no display";
    EngineOptions o = testing_support::Options();
    o.headless = false;
    Harness h(o);
    ClickThroughTheWindow(h, h.engine());
}

TEST(RenderWindow, FocusSendsTheAppToTheBackgroundAndBack) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Harness h(testing_support::Options());
    h.engine().LoadSceneFromJson("Window", Json{{"objects", ButtonScene({0, 0, 0, 255})}});
    auto player = DesktopPlayer::Open(h.engine());
    ASSERT_TRUE(player);
    player->Run(1);
    // One event object serves both pushes: the queue holds a copy, so changing only the event
    // field later does not affect the first.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(player->window().sdlWindow());
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    player->Run(1);
    EXPECT_TRUE(player->inBackground());
    EXPECT_TRUE(Application::isPaused());
    EXPECT_FALSE(Application::isFocused());
    // Taken while in the background, as the reference for the check at the end: exactly one more
    // frame shows that waiting for focus did not advance the count.
    const uint64_t frames = Time::frameCount();
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
    player->Run(1);  // waits in the background until focus is back, then one frame
    EXPECT_FALSE(player->inBackground());
    EXPECT_FALSE(Application::isPaused());
    EXPECT_TRUE(Application::isFocused());
    EXPECT_EQ(Time::frameCount(), frames + 1);
}

// Run by RenderWindow.RealWindowUnderXvfb in a child process with a real X server.
TEST(RenderWindowXvfbChild, ClickReachesAButton) {
    // The variable doubles as a switch and as a path. In an ordinary run it is unset and the test
    // skips; the parent test sets it to the place where it wants the marker.
    const char* marker = std::getenv("CAFE_XVFB_CHILD");
    if (!marker) GTEST_SKIP() << "runs only inside the Xvfb test";
    // Written before any check, so the parent can tell an X server that never started, which is a
    // skip, from a child that ran and failed.
    std::ofstream(marker) << "started\n";
    ASSERT_TRUE(DisplayAvailable()) << "an X display was expected";
    EngineOptions o = testing_support::Options();
    o.headless = false;
    Harness h(o);
    ClickThroughTheWindow(h, h.engine());
}

TEST(RenderWindow, RealWindowUnderXvfb) {
    const std::string xvfb = FindOnPath("xvfb-run");
    if (xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string dir = testing_support::FreshDir("RenderWindow.RealWindowUnderXvfb");
    const std::string marker = dir + "/started", log = dir + "/child.log";
    // The link names the running test program itself, so the child is the same binary with a
    // different filter.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    // The X11 driver's system libraries (D-Bus) keep allocations to the end;
    // under the sanitizers that must not count against the child.
    const char* asan = std::getenv("ASAN_OPTIONS");
    // Options already set are kept and this one is added after a colon: "a=1" becomes
    // "a=1:detect_leaks=0", and an unset or empty variable gives just "detect_leaks=0".
    const std::string asanOptions = std::string(asan && *asan ? std::string(asan) + ":" : "") + "detect_leaks=0";
    // SDL_VIDEODRIVER is removed for the child because the tests above set it to dummy in this
    // very process, and the child would inherit that. The -a switch picks a free display number,
    // so parallel runs do not collide. Output and errors go to the log, which the checks below
    // print on failure.
    const std::string cmd = "'" + xvfb + "' -a -s '-screen 0 1280x1024x24' env -u SDL_VIDEODRIVER ASAN_OPTIONS='" +
                            asanOptions + "' CAFE_XVFB_CHILD='" + marker + "' '" + self +
                            "' --gtest_filter=RenderWindowXvfbChild.* > '" + log + "' 2>&1";
    const int status = std::system(cmd.c_str());
    if (!fs::exists(marker)) GTEST_SKIP() << "no X server could be started";
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(status, 0) << text.str();
    // A zero status is not enough, because the program also returns 0 when a test skips or the
    // filter matches nothing. The log must show that the child test ran and passed.
    EXPECT_NE(text.str().find("[       OK ] RenderWindowXvfbChild.ClickReachesAButton"), std::string::npos) << text.str();
}

// ---------------------------------------------------------------------------
// Sound
// ---------------------------------------------------------------------------
namespace {

// 16-bit PCM filled with one value.
std::string Wav(int rate, int channels, int frames, int16_t value) {
    // Writes numbers lowest byte first, as the RIFF format requires, whatever the byte order of
    // the machine: 16384 as two bytes is 0x00, 0x40.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // Bytes per frame across all channels: 2 for mono, 4 for stereo. Multiplied by the rate it
    // gives the byte rate in the header.
    const uint16_t block = static_cast<uint16_t>(channels * 2);
    std::string fmt = "fmt " + u32(16) + u16(1) + u16(static_cast<uint16_t>(channels)) + u32(rate) + u32(rate * block) +
                      u16(block) + u16(16);
    std::string samples;
    for (int i = 0; i < frames * channels; ++i) samples += u16(static_cast<uint16_t>(value));
    std::string body = "WAVE" + fmt + "data" + u32(static_cast<uint32_t>(samples.size())) + samples;
    // The outer size counts everything after itself. For the 4800 frame mono tone that is 4 for
    // WAVE, 24 for the fmt chunk, 8 for the data header and 9600 bytes of samples, 9636 in all.
    return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

class RenderAudio : public RenderFixture {
protected:
    // The base class goes first, because it sets the data folder that the sound paths are built
    // from.
    void SetUp() override {
        RenderFixture::SetUp();
        fs::create_directories(data + "/Sound");
        std::ofstream(data + "/Sound/tone.wav", std::ios::binary) << Wav(48000, 1, 4800, 16384);  // 0.1 s at 0.5
        std::ofstream(data + "/Sound/blip.wav", std::ios::binary) << Wav(48000, 2, 480, 8192);    // 0.01 s at 0.25
    }
    // The harness goes first, so its sources are gone before the output they play on is
    // uninstalled. Clearing the installed output keeps it from carrying over into the next test.
    void TearDown() override {
        h.reset();
        AudioOutput::Install(nullptr);
        RenderFixture::TearDown();
    }
    AudioSource* Source() { return h->Find("Speaker")->GetComponent<AudioSource>(); }
    // Playing on awake is off, so no voice exists until a test calls Play and the voice counts
    // start from zero.
    void LoadSpeaker(const std::string& clip, bool loop = false) {
        Load({Obj("Speaker", {0, 0, 0},
                  Json::array({{{"type", "AudioSource"}, {"clip", clip}, {"playOnAwake", false}, {"loop", loop}, {"volume", 0.5}}}))});
    }
    // Output is interleaved stereo, two floats per frame. The buffer starts at 9, far above any
    // real sample, so a part that Mix fails to overwrite shows up as a wrong peak instead of
    // passing for silence.
    std::vector<float> Mix(SdlAudioOutput& out, int frames) {
        std::vector<float> b(static_cast<size_t>(frames) * 2, 9.0f);
        out.Mix(b.data(), frames);
        return b;
    }
};

// The bounds are sample indices and not frames, with the end excluded and cut to the buffer; the
// default end means the whole buffer. An empty range gives 0.
float Peak(const std::vector<float>& b, size_t from = 0, size_t to = ~size_t{0}) {
    float p = 0;
    for (size_t i = from; i < std::min(to, b.size()); ++i) p = std::max(p, std::fabs(b[i]));
    return p;
}

}  // namespace

TEST_F(RenderAudio, SourcesMixAtTheirVolumesAndFollowPauseStopAndLoop) {
    // Opened without a device, so nothing but the Mix calls below pulls sound and the results do
    // not depend on timing.
    auto out = SdlAudioOutput::Open(true);
    ASSERT_FALSE(out->hasDevice());
    AudioOutput::Install(out);
    LoadSpeaker("Sound/tone");
    AudioSource* s = Source();
    s->Play();
    ASSERT_EQ(out->voiceCount(), 1);
    auto b = Mix(*out, 480);
    EXPECT_NEAR(b[0], 0.25f, 1e-3) << "0.5 sample at volume 0.5";
    EXPECT_NEAR(b[1], 0.25f, 1e-3) << "mono plays on both channels";
    EXPECT_NEAR(b[959], 0.25f, 1e-3);
    s->SetVolume(1.0f);
    // The new volume applies to the voice already playing, without another Play: 0.5 * 1.0 = 0.5.
    EXPECT_NEAR(Mix(*out, 10)[0], 0.5f, 1e-3);
    s->SetMute(true);
    EXPECT_EQ(Peak(Mix(*out, 10)), 0.0f);
    s->SetMute(false);
    s->Pause();
    // At most 500 of the clip's 4800 frames have been mixed by now, so the silence comes from the
    // pause and not from the clip running out.
    EXPECT_EQ(Peak(Mix(*out, 480)), 0.0f);
    EXPECT_EQ(out->voiceCount(), 1) << "paused, not gone";
    s->UnPause();
    EXPECT_GT(Peak(Mix(*out, 10)), 0.4f);
    s->Stop();
    EXPECT_EQ(out->voiceCount(), 0);
    EXPECT_EQ(Peak(Mix(*out, 10)), 0.0f);

    // Not looping: the clip ends inside the block and the voice goes.
    s->Play();
    // 6000 frames outlast the 4800 of the clip, so the end falls inside this one block.
    b = Mix(*out, 6000);
    EXPECT_GT(Peak(b, 0, 4800 * 2 - 4), 0.4f);
    // Frame 4801 begins at sample 9602. Together with the bound above, this leaves a few samples
    // around the end unchecked.
    EXPECT_EQ(Peak(b, 4801 * 2), 0.0f);
    EXPECT_EQ(out->voiceCount(), 0);
    // Looping: it wraps around and keeps going.
    s->SetLoop(true);
    s->Play();
    // 12000 frames are two and a half passes of the clip, and frame 11000 lies in the third pass,
    // which starts at 9600.
    b = Mix(*out, 12000);
    EXPECT_GT(Peak(b, 11000 * 2), 0.4f);
    EXPECT_EQ(out->voiceCount(), 1);
    // A one-shot adds on top at its own scale.
    s->PlayOneShot(AudioClips::Load("Sound/blip"), 0.5f);
    EXPECT_EQ(out->voiceCount(), 2);
    // The loop gives 0.5 at volume 1, and the one-shot adds 0.25 * 0.5 = 0.125, so 0.625 is
    // expected.
    EXPECT_NEAR(Mix(*out, 10)[0], 0.5f + 0.125f, 2e-3);
    // The tone was started several times but is held once, next to the blip.
    EXPECT_EQ(out->cachedClips(), 2u);
    // Disabling the object stops everything it plays.
    h->Find("Speaker")->SetActive(false);
    EXPECT_EQ(out->voiceCount(), 0);
}

TEST_F(RenderAudio, ClipsWithoutAReadableFileAreSilentAndSaySo) {
    auto out = SdlAudioOutput::Open(true);
    AudioOutput::Install(out);
    LoadSpeaker("Sound/tone");
    AudioSource* s = Source();
    // A clip made by hand with a path and a length but no file set, so there is nothing to decode
    // although the source knows how long it should last.
    auto ghost = std::make_shared<AudioClip>();
    ghost->path = "Sound/ghost";
    ghost->name = "ghost";
    ghost->length = 1.0f;
    s->SetClip(ghost);
    s->Play();
    EXPECT_TRUE(s->isPlaying()) << "the state goes on without sound";
    EXPECT_EQ(out->voiceCount(), 0);
    EXPECT_EQ(Peak(Mix(*out, 100)), 0.0f);
    EXPECT_TRUE(h->LogContains("Sound/ghost"));

    auto broken = std::make_shared<AudioClip>(*ghost);
    broken->path = "Sound/broken";
    broken->file = data + "/Sound/broken.wav";
    // Starts like a WAV but has no fmt or data chunk, so it can be opened but not decoded, which
    // is a different failure from the missing sound above.
    std::ofstream(broken->file, std::ios::binary) << "RIFF0000WAVEjunk";
    s->SetClip(broken);
    s->Play();
    EXPECT_EQ(out->voiceCount(), 0);
    EXPECT_TRUE(h->LogContains("broken.wav"));
}

TEST_F(RenderAudio, PlaysAndStopsThroughTheDummyDevice) {
    // Set before the output is opened, because SDL picks its driver when audio starts.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (std::string(std::getenv("SDL_AUDIODRIVER")) != "dummy") GTEST_SKIP() << "another audio driver was asked for";
    Start();
    auto out = SdlAudioOutput::Open();
    ASSERT_TRUE(out->hasDevice()) << "the dummy driver opens a device";
    EXPECT_EQ(out->driver(), "dummy");
    AudioOutput::Install(out);
    // Looped, because the tone lasts only 0.1 s and the wait below can take longer; otherwise the
    // source could finish before it is checked as playing.
    LoadSpeaker("Sound/tone", true);
    Source()->Play();
    EXPECT_EQ(out->voiceCount(), 1);
    const uint64_t before = out->mixedFrames();
    // The mixing happens on SDL's audio thread, so the test polls for it, for at most 200 * 10 ms
    // = 2 s, and goes on as soon as the frame count moves.
    for (int i = 0; i < 200 && out->mixedFrames() == before; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(out->mixedFrames(), before) << "the device callback mixes";
    h->Step(3);
    EXPECT_TRUE(Source()->isPlaying());
    Source()->Stop();
    EXPECT_EQ(out->voiceCount(), 0);
    EXPECT_FALSE(Source()->isPlaying());
}
