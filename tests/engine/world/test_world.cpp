// The world side of presentation, driven as the game drives it: small scenes
// declared as JSON, frames stepped, world objects tapped through the harness.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/harness.h"
#include "engine/world/world.h"
#include "tests/support/scene_decl.h"
#include "tests/support/test_support.h"

using namespace engine;
using namespace testing_support;

namespace {

// Records the collider events its object receives.
class WorldClickProbe : public Component, public ColliderHandler {
    ENGINE_COMPONENT(WorldClickProbe, Component)
public:
    // Events are kept in arrival order and are not cleared between presses. A test that presses
    // twice must clear the list first or count the earlier events in.
    std::vector<std::string> m_events;
    void OnMouseEnter() override { m_events.push_back("enter"); }
    void OnMouseDown() override { m_events.push_back("down"); }
    void OnMouseDrag() override { m_events.push_back("drag"); }
    void OnMouseExit() override { m_events.push_back("exit"); }
    void OnMouseUp() override { m_events.push_back("up"); }
    void OnMouseUpAsButton() override { m_events.push_back("tap"); }
};
// Registration lets the scene JSON create the component by its type name, and it exposes the list
// so that the harness can read it as "WorldClickProbe.events".
ENGINE_REGISTER(WorldClickProbe) { t.Field("events", &WorldClickProbe::m_events); }

// Starts its object's sound when pressed, in the middle of a frame.
class WorldPlayOnPress : public Component, public ColliderHandler {
    ENGINE_COMPONENT(WorldPlayOnPress, Component)
public:
    // The object must also carry an AudioSource, because the result of the lookup is used
    // directly.
    void OnMouseDown() override { GetComponent<AudioSource>()->Play(); }
};
// There are no fields to expose, but the type must still be registered so that a scene can name it
// in "type".
ENGINE_REGISTER(WorldPlayOnPress) {}

// Turns output callbacks into "verb name" strings, so a test can compare a whole sequence in one
// check. Sources on objects with the same name look alike here.
class RecordingOutput : public AudioOutput {
public:
    std::vector<std::string> calls;
    void OnPlay(AudioSource& s) override { calls.push_back("play " + s.name()); }
    void OnStop(AudioSource& s) override { calls.push_back("stop " + s.name()); }
    // One callback serves both directions, and the flag picks the verb. The brackets matter: +
    // binds tighter than ?:, so without them the name would be added to "unpause " only.
    void OnPause(AudioSource& s, bool paused) override { calls.push_back((paused ? "pause " : "unpause ") + s.name()); }
    void OnVolume(AudioSource& s) override { calls.push_back("volume " + s.name()); }
};

// Only the position is written into the transform. Tests that need a rotation, a scale, a tag or
// an inactive object set those keys on the returned value before loading it. Components keep their
// array order, so later edits can reach them by index.
Json Obj(const std::string& name, Vector3 position, Json components = Json::array(), Json children = Json::array()) {
    return Json{{"name", name},
                {"transform", {{"position", {position.x, position.y, position.z}}}},
                {"components", components},
                {"children", children}};
}
Json MainCamera() {
    // At z = -10 and looking along +z, the camera is 10 units from objects at z = 0. The distances
    // in the tests below build on that.
    Json cam = Obj("Main Camera", {0, 0, -10}, Json::array({{{"type", "Camera"}}}));
    // Camera::main() looks for this tag; a camera without it has to be found through
    // Camera::FindWithTag.
    cam["tag"] = "MainCamera";
    return cam;
}
Json Box(Vector3 size = {1, 1, 1}) { return {{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}}; }
Json Probe() { return {{"type", "WorldClickProbe"}}; }

// Returns a copy of the list as it is now, so call it again after further frames. The object must
// have a probe; with several probes, use GetComponents instead.
std::vector<std::string> EventsOf(GameObject* go) { return go->GetComponent<WorldClickProbe>()->m_events; }

// A PCM WAV file; `declaredData` overrides the data chunk's size field.
std::string Wav(int rate, int channels, int frames, std::string before = "", int64_t declaredData = -1) {
    // Writes the low byte first, as RIFF needs on any host: 16 becomes the bytes 16, 0, 0, 0. The
    // braces build the string from single characters, zeros included.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // Bytes in one frame, at two bytes a sample: 2 for mono, 4 for stereo.
    const uint16_t block = static_cast<uint16_t>(channels * 2);
    // The byte rate and block size follow from the arguments. At 8000 Hz in mono the block is 2
    // bytes and the byte rate is 16000.
    std::string fmt = "fmt " + u32(16) + u16(1) + u16(static_cast<uint16_t>(channels)) + u32(rate) + u32(rate * block) +
                      u16(block) + u16(16);
    std::string samples(static_cast<size_t>(frames) * block, '\0');
    // Only the size field is overridden and the real samples still follow it, so a test can make
    // the header disagree with the bytes present.
    std::string data = "data" + u32(static_cast<uint32_t>(declaredData < 0 ? samples.size() : declaredData)) + samples;
    std::string body = "WAVE" + before + fmt + data;
    // The outer size counts what follows it, from the WAVE tag on. For 800 mono frames that is 4 +
    // 24 + 8 + 1600 = 1636 bytes.
    return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    // The stream is a temporary, so the file is flushed and closed when this statement ends and
    // can be read straight afterwards. Binary mode keeps sample bytes from being translated as
    // line ends.
    std::ofstream(p, std::ios::binary) << bytes;
}

class WorldTest : public SceneTest {
protected:
    WorldTest() : SceneTest("World", AfterLoad::Stay) {}
    // GoogleTest builds a new fixture for each test, so each one starts with its own harness and
    // an empty scene of its own to load.
    void SetUp() override { h = std::make_unique<Harness>(testing_support::Options()); }
};

}  // namespace

// ---- camera ----------------------------------------------------------------------------

TEST_F(WorldTest, CameraConvertsBetweenScreenAndWorldAtTheReferenceSize) {
    Load(Json::array({MainCamera()}));
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // Half the view height is 9.6 units, so 1920 pixels show 19.2 units, or 100 pixels a unit. The
    // 1080 pixels across show 10.8 units, 5.4 to each side.
    EXPECT_FLOAT_EQ(cam->orthographicSize(), 9.6f);
    // The centre, two opposite corners and one inner point, with y growing upwards. For the last,
    // (810 - 540) / 100 = 2.7 and (480 - 960) / 100 = -4.8.
    struct Case {
        Vector2 screen;
        Vector2 world;
    } cases[] = {{{540, 960}, {0, 0}}, {{1080, 1920}, {5.4f, 9.6f}}, {{0, 0}, {-5.4f, -9.6f}}, {{810, 480}, {2.7f, -4.8f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "," << c.screen.y);
        Vector3 w = cam->ScreenToWorldPoint({c.screen.x, c.screen.y, 10.0f});
        EXPECT_NEAR(w.x, c.world.x, 1e-4f);
        EXPECT_NEAR(w.y, c.world.y, 1e-4f);
        EXPECT_NEAR(w.z, 0.0f, 1e-4f);  // 10 in front of the camera at z = -10
        // The point is moved back to z = 3 on purpose. An orthographic view gives the same x and y
        // at any depth, and only the returned z changes, to 3 + 10 = 13.
        Vector3 s = cam->WorldToScreenPoint({c.world.x, c.world.y, 3.0f});
        EXPECT_NEAR(s.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-2f);
        EXPECT_NEAR(s.z, 13.0f, 1e-4f);
    }
    // Viewport coordinates run from 0 to 1 starting at the lower left, so the lower right corner
    // of the view is (1, 0). The z value remains a distance in world units.
    Vector3 v = cam->WorldToViewportPoint({5.4f, -9.6f, 0.0f});
    EXPECT_NEAR(v.x, 1.0f, 1e-5f);
    EXPECT_NEAR(v.y, 0.0f, 1e-5f);
    EXPECT_NEAR(v.z, 10.0f, 1e-5f);

    Ray ray = cam->ScreenPointToRay(Vector2(1080, 1920));
    EXPECT_NEAR(ray.origin.x, 5.4f, 1e-4f);
    EXPECT_NEAR(ray.origin.y, 9.6f, 1e-4f);
    // The ray starts on the near plane and not at the camera itself, so hit distances are shorter
    // than the distance from the camera by that amount.
    EXPECT_NEAR(ray.origin.z, -10.0f + cam->nearClipPlane(), 1e-5f);
    EXPECT_EQ(ray.direction, Vector3(0, 0, 1));

    // A taller screen keeps the height and narrows the view; a moved camera shifts it.
    Screen::SetSize(1080, 2160);
    cam->transform()->SetPosition({2, 1, -10});
    Vector3 corner = cam->ScreenToWorldPoint({1080, 2160, 10});
    // The aspect is now 0.5, which makes half the width 4.8. With the camera at (2, 1), the upper
    // right corner is at (6.8, 10.6).
    EXPECT_NEAR(corner.x, 2.0f + 9.6f * 1080.0f / 2160.0f, 1e-4f);
    EXPECT_NEAR(corner.y, 1.0f + 9.6f, 1e-4f);
}

TEST_F(WorldTest, MainCameraIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
    Json off = MainCamera();
    off["name"] = "off";
    // Both decoys keep the MainCamera tag and come before the real one in the scene. A search that
    // took the first tagged camera without checking its state would return one of them.
    off["components"][0]["enabled"] = false;
    Json hidden = MainCamera();
    hidden["name"] = "hidden";
    hidden["active"] = false;
    Json mapCam = Obj("map", {0, 0, -10}, Json::array({{{"type", "Camera"}, {"depth", -1}}}));
    mapCam["tag"] = "MapCamera";
    Load(Json::array({off, hidden, mapCam, MainCamera()}));
    EXPECT_EQ(Camera::main()->gameObject(), h->Find("Main Camera"));
    EXPECT_EQ(Camera::FindWithTag("MapCamera")->gameObject(), h->Find("map"));
    auto all = Camera::allCameras();
    // The disabled camera and the one on the inactive object are left out, while the tag plays no
    // part here.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->gameObject(), h->Find("map"));  // lower depth draws first
    h->Find("Main Camera")->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The lookup follows the current state: once this camera is enabled, it is the one tagged
    // camera left on an active object.
    h->Find("off")->GetComponent<Camera>()->SetEnabled(true);
    EXPECT_EQ(Camera::main()->gameObject(), h->Find("off"));
}

TEST_F(WorldTest, CameraRendersIntoATargetThroughTheInstalledHook) {
    Load(Json::array({MainCamera()}));
    Camera* cam = Camera::main();
    cam->Render();  // no target: counted only
    EXPECT_EQ(cam->renderCount(), 1);

    auto target = RenderTarget::Create(256, 0, 20);
    EXPECT_EQ(target->height(), 1);  // clamped, never empty
    EXPECT_EQ(target->depthBits(), 24);
    cam->SetTargetTexture(target);
    // With a target set, the aspect comes from the target and not from the screen: 256 / 1.
    EXPECT_FLOAT_EQ(cam->aspect(), 256.0f);
    // No hook is installed yet, and the target's render count still goes up.
    cam->Render();
    EXPECT_EQ(target->renderCount(), 1);

    std::vector<std::pair<Camera*, RenderTarget*>> seen;
    Camera::SetRenderHook([&](Camera& c, RenderTarget& t) { seen.push_back({&c, &t}); });
    cam->Render();
    // The hook is shared by all cameras and holds a reference to the local `seen`, so it has to be
    // removed before this test returns.
    Camera::SetRenderHook(nullptr);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, cam);
    EXPECT_EQ(seen[0].second, target.get());
    EXPECT_EQ(target->renderCount(), 2);
}

// ---- rays and overlaps --------------------------------------------------------------------

TEST_F(WorldTest, RayOfLengthElevenHitsTheNearestBoxAndIgnores2DColliders) {
    // "flat" and "off" stand closer to the camera than "front", so either would win if 2D or
    // disabled colliders counted. The boxes are 1 deep, which puts the front face at z = -1.5 and
    // the back one at -0.5.
    Load(Json::array({
        MainCamera(),
        Obj("flat", {0, 0, -8}, Json::array({{{"type", "BoxCollider2D"}, {"size", {5, 5}}}})),
        Obj("back", {0, 0, 0}, Json::array({Box()})),
        Obj("front", {0, 0, -1}, Json::array({Box({2, 2, 1})})),
        Obj("off", {0, 0, -3}, Json::array({{{"type", "BoxCollider"}, {"enabled", false}}})),
        Obj("far", {3, 0, 2}, Json::array({Box()})),
    }));
    Ray ray = Camera::main()->ScreenPointToRay(Vector2(540, 960));
    auto hit = Physics::Raycast(ray, 11.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject(), h->Find("front"));
    EXPECT_NEAR(hit->distance, 8.2f, 1e-4f);  // near plane at -9.7, face at -1.5
    EXPECT_NEAR(hit->point.z, -1.5f, 1e-4f);
    // The ray goes on through "front": its face is 8.2 away and the one of "back" 9.2, both within
    // 11. "far" is off to the side at x = 3.
    EXPECT_EQ(Physics::RaycastAll(ray, 11.0f).size(), 2u);

    // The far box's face is 11.2 away: out of reach at 11, hit without a limit.
    Ray right = Camera::main()->ScreenPointToRay(Camera::main()->WorldToScreenPoint({3, 0, 0}));
    EXPECT_FALSE(Physics::Raycast(right, 11.0f).has_value());
    ASSERT_TRUE(Physics::Raycast(right).has_value());
    EXPECT_EQ(Physics::Raycast(right)->gameObject(), h->Find("far"));

    h->Find("front")->SetActive(false);
    EXPECT_EQ(Physics::Raycast(ray, 11.0f)->gameObject(), h->Find("back"));
}

TEST_F(WorldTest, BoxesTurnAndScaleWithTheirObjects) {
    // Before the turn the box covers x from -2 to 2 and y from -0.25 to 0.25. Turned by 90 degrees
    // about z, the two ranges change places.
    Json turned = Obj("turned", {0, 0, 0}, Json::array({Box({4, 0.5f, 1})}));
    turned["transform"]["rotation"] = {0, 0, 90};
    Json mirrored = Obj("mirrored", {0, 0, 0}, Json::array({{{"type", "BoxCollider"}, {"center", {1, 0, 0}}}}));
    mirrored["transform"]["scale"] = {-2, 1, 1};
    Load(Json::array({MainCamera(), turned, mirrored}));
    // Shoots straight along z without using the camera. A miss gives null, so hits and misses can
    // be compared in the same way.
    auto hitAt = [](Vector2 p) -> GameObject* {
        auto hit = Physics::Raycast(Ray({p.x, p.y, -10}, {0, 0, 1}));
        return hit ? hit->gameObject() : nullptr;
    };
    // Both objects sit at the origin. Keeping one active at a time means that a hit or miss comes
    // from the shape being tested.
    h->Find("mirrored")->SetActive(false);
    EXPECT_EQ(hitAt({0, 1.9f}), h->Find("turned"));  // long along y after the turn
    EXPECT_EQ(hitAt({1.9f, 0}), nullptr);
    h->Find("mirrored")->SetActive(true);
    h->Find("turned")->SetActive(false);
    // Centre (1, 0) mirrored to (-2, 0), two units wide: -3 .. -1.
    EXPECT_EQ(hitAt({-2.9f, 0}), h->Find("mirrored"));
    EXPECT_EQ(hitAt({-0.9f, 0}), nullptr);
    // If the sign of the scale were dropped, the box would cover 1 .. 3 and this point would hit
    // it.
    EXPECT_EQ(hitAt({1.5f, 0}), nullptr);
}

TEST_F(WorldTest, OverlapPointFindsShapesNearestTheCameraFirst) {
    Json scaled = Obj("circle", {2, 0, 1}, Json::array({{{"type", "CircleCollider2D"}, {"radius", 0.5}}}));
    scaled["transform"]["scale"] = {1, 3, 1};  // stays round with the larger scale
    // "back" covers x from -1 to 1. "front" has its centre at 0.5 + 0.5 = 1 and covers 0 to 2. It
    // is declared after "back" but is nearer, so the order must come from depth. The large 3D box
    // covers the tested points near the middle and must not be listed.
    Load(Json::array({
        MainCamera(),
        Obj("back", {0, 0, 5}, Json::array({{{"type", "BoxCollider2D"}, {"size", {2, 2}}}})),
        Obj("front", {0.5f, 0, -1}, Json::array({{{"type", "BoxCollider2D"}, {"size", {2, 2}}, {"offset", {0.5, 0}}}})),
        scaled,
        Obj("box3d", {0, 0, -5}, Json::array({Box({9, 9, 9})})),
    }));
    auto names = [](Vector2 p) {
        std::vector<std::string> out;
        for (Collider2D* c : Physics2D::OverlapPointAll(p)) out.push_back(c->name());
        return out;
    };
    EXPECT_EQ(names({0.2f, 0.5f}), (std::vector<std::string>{"front", "back"}));
    EXPECT_EQ(names({-0.5f, 0.5f}), (std::vector<std::string>{"back"}));  // front's box starts at 0
    EXPECT_EQ(names({2, 1.4f}), (std::vector<std::string>{"circle"}));   // radius 1.5
    EXPECT_EQ(names({2, 1.6f}), (std::vector<std::string>{}));
    // This point is along x, where the scale is only 1. A circle stretched per axis would end at
    // 2.5 and miss it.
    EXPECT_EQ(names({2.0f + 1.4f, 0}), (std::vector<std::string>{"circle"}));
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0.5f})->name(), "front");
    EXPECT_EQ(Physics2D::OverlapPoint({9, 9}), nullptr);
}

// ---- pointer events ---------------------------------------------------------------------------

TEST_F(WorldTest, TapOnAWorldObjectPressesAndReleasesAsATap) {
    Load(Json::array({MainCamera(), Obj("door", {2, -3, 0}, Json::array({Box(), Probe()}))}));
    ASSERT_TRUE(h->Tap("door"));
    EXPECT_EQ(EventsOf(h->Find("door")), (std::vector<std::string>{"enter", "down", "up", "tap"}));
    // Reads the same list through the registered field, which checks the path that harness queries
    // take.
    EXPECT_EQ(*h->Field("door", "WorldClickProbe.events"), Json::array({"enter", "down", "up", "tap"}));
    // Where the harness aimed: the collider's centre through the camera.
    auto p = h->PointOf("door");
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->x, 540 + 200, 1e-2f);
    EXPECT_NEAR(p->y, 960 - 300, 1e-2f);
}

TEST_F(WorldTest, ReleaseCountsAsATapOnlyOverThePressedCollider) {
    Load(Json::array({MainCamera(), Obj("a", {-2, 0, 0}, Json::array({Box(), Probe()})),
                      Obj("b", {2, 0, 0}, Json::array({Box(), Probe()}))}));
    GameObject* a = h->Find("a");
    GameObject* b = h->Find("b");
    // Pressed on a, released over b: a gets the release, nobody a tap.
    ASSERT_TRUE(h->Press("a"));
    // The pointer jumps to b in the frame in which it is released. The button is no longer held
    // then, so a sees neither a drag nor an exit.
    h->PointerUp(*h->PointOf("b"));
    h->Step();
    EXPECT_EQ(EventsOf(a), (std::vector<std::string>{"enter", "down", "up"}));
    EXPECT_TRUE(EventsOf(b).empty());

    // Left and came back before the release: a tap again.
    a->GetComponent<WorldClickProbe>()->m_events.clear();
    ASSERT_TRUE(h->Press("a"));
    // Each move needs its own step, because the world looks at the pointer once a frame. Two moves
    // without a step between them would hide the visit to b.
    h->PointerMove(*h->PointOf("b"));
    h->Step();
    h->PointerMove(*h->PointOf("a"));
    h->Step();
    h->Release();
    // Within a held frame the drag comes before the enter or exit. The move to b gives "drag",
    // "exit", the move back gives "drag", "enter", and the release then adds "up" and "tap".
    EXPECT_EQ(EventsOf(a), (std::vector<std::string>{"enter", "down", "drag", "exit", "drag", "enter", "up", "tap"}));
    // While a holds the press, passing over b sends b nothing, not even an enter.
    EXPECT_TRUE(EventsOf(b).empty());
}

TEST_F(WorldTest, LeavingThePressedColliderSendsExitOnce) {
    Load(Json::array({MainCamera(), Obj("crate", {0, 0, 0}, Json::array({Box(), Probe()}))}));
    ASSERT_TRUE(h->Press("crate"));
    // The crate covers screen x from 490 to 590, so the first move already leaves it. The later
    // moves stay outside and give drags without another exit.
    for (float x : {700.0f, 800.0f, 900.0f}) {
        h->PointerMove({x, 960});
        h->Step();
    }
    h->Release();
    EXPECT_EQ(EventsOf(h->Find("crate")), (std::vector<std::string>{"enter", "down", "drag", "exit", "drag", "drag", "up"}));
}

TEST_F(WorldTest, DragEventsComeEveryHeldFrameAfterThePress) {
    Load(Json::array({MainCamera(), Obj("from", {-3, 0, 0}, Json::array({Box(), Probe()})),
                      Obj("to", {3, 0, 0}, Json::array({Box(), Probe()}))}));
    ASSERT_TRUE(h->Drag("from", "to", 5));
    auto events = EventsOf(h->Find("from"));
    // One drag for each of the five steps: the press frame and the release frame add none.
    EXPECT_EQ(std::count(events.begin(), events.end(), "drag"), 5);
    EXPECT_EQ(events.front(), "enter");
    EXPECT_EQ(events[1], "down");
    // The release happens over "to", so the list ends in "up" with no "tap" after it.
    EXPECT_EQ(events.back(), "up");
    EXPECT_TRUE(EventsOf(h->Find("to")).empty());
    // Held without moving still drags, one per frame.
    ASSERT_TRUE(h->Press("from"));
    h->Step(3);
    h->Release();
    events = EventsOf(h->Find("from"));
    // The list still holds the five drags of the first gesture.
    EXPECT_EQ(std::count(events.begin(), events.end(), "drag"), 5 + 3);
}

TEST_F(WorldTest, TheNearestColliderOfEitherKindTakesThePress) {
    // The thin box has its face 0.1 in front of its z, so the order follows from the z values. In
    // the last case the circle at -9.9 lies in front of the camera but before the near plane at
    // -9.7, where the ray starts, so the box gets the press.
    struct Case {
        float boxZ, flatZ;
        const char* expected;
    } cases[] = {{0, -2, "flat"}, {-2, 0, "box"}, {0, -9.9f, "box"}};  // the last is behind the near plane
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Load(Json::array({MainCamera(), Obj("box", {0, 0, c.boxZ}, Json::array({Box({1, 1, 0.2f}), Probe()})),
                          Obj("flat", {0, 0, c.flatZ}, Json::array({{{"type", "CircleCollider2D"}}, Probe()}))}));
        // Both objects share the screen centre, so the press is given as a point and the colliders
        // decide who receives it.
        h->PointerDown({540, 960});
        h->Step();
        h->PointerUp({540, 960});
        h->Step();
        const std::string other = std::string(c.expected) == "box" ? "flat" : "box";
        EXPECT_EQ(EventsOf(h->Find(c.expected)), (std::vector<std::string>{"enter", "down", "up", "tap"}));
        EXPECT_TRUE(EventsOf(h->Find(other)).empty());
    }
}

TEST_F(WorldTest, OnlyEnabledHandlersOnActiveCollidersGetEvents) {
    Json twoProbes = Obj("a", {0, 0, 0}, Json::array({Box(), Probe(), Probe()}));
    // Index 2 is the second probe, after the box and the first probe.
    twoProbes["components"][2]["enabled"] = false;
    Load(Json::array({MainCamera(), twoProbes, Obj("behind", {0, 0, 3}, Json::array({Box(), Probe()}))}));
    GameObject* a = h->Find("a");
    ASSERT_TRUE(h->Tap("a"));
    auto probes = a->GetComponents<WorldClickProbe>();
    EXPECT_EQ(probes[0]->m_events.size(), 4u);
    EXPECT_TRUE(probes[1]->m_events.empty());
    // A disabled collider lets the press through to the one behind it.
    a->GetComponent<BoxCollider>()->SetEnabled(false);
    // The object can still be aimed at with its collider disabled. The tap succeeds as a gesture,
    // but the events go to whatever collider lies under that point.
    ASSERT_TRUE(h->Tap("a"));
    EXPECT_EQ(probes[0]->m_events.size(), 4u);
    EXPECT_EQ(EventsOf(h->Find("behind")), (std::vector<std::string>{"enter", "down", "up", "tap"}));
    // Without a main camera nothing is pressed and nothing can be aimed at.
    h->Find("Main Camera")->SetActive(false);
    std::string error;
    // Aiming goes through the main camera, so without one there is no screen point and the call
    // reports failure.
    EXPECT_FALSE(h->Tap("behind", &error));
    // The four events are those of the earlier tap; the failed one added none.
    EXPECT_EQ(EventsOf(h->Find("behind")).size(), 4u);
}

// ---- renderers ---------------------------------------------------------------------------------

TEST_F(WorldTest, SpritesDrawFartherFirstThenBySortingOrder) {
    auto sprite = [](int order) { return Json{{"type", "SpriteRenderer"}, {"sprite", "dot"}, {"sortingOrder", order}}; };
    Json off = Obj("off", {0, 0, 9}, Json::array({sprite(0)}));
    off["components"][0]["enabled"] = false;
    // "near" has the lowest sorting order and must still come last, because depth is compared
    // first. The order value only decides within a depth, as for the two objects at z = 2. "mid"
    // and "mid twin" are equal in both and keep their scene order. The disabled sprite at z = 9
    // would otherwise lead the list.
    Load(Json::array({
        MainCamera(),
        Obj("near", {0, 0, -1}, Json::array({sprite(-5)})),
        Obj("far high", {0, 0, 2}, Json::array({sprite(3)})),
        Obj("far low", {0, 0, 2}, Json::array({sprite(1)})),
        Obj("mid", {0, 0, 0}, Json::array({sprite(10)})),
        Obj("mid twin", {0, 0, 0}, Json::array({sprite(10)})),
        Obj("text", {0, 0, 0}, Json::array({{{"type", "TextMesh"}, {"text", "Hi"}, {"sortingOrder", 20}}})),
        off,
    }));
    std::vector<std::string> order;
    for (Renderer* r : Renderer::DrawOrder()) order.push_back(r->name());
    EXPECT_EQ(order, (std::vector<std::string>{"far low", "far high", "mid", "mid twin", "text", "near"}));
}

TEST_F(WorldTest, SpriteBoundsFollowTheRectScaleAndFlips) {
    Json mirrored = Obj("s", {1, 2, 0}, Json::array({{{"type", "SpriteRenderer"}, {"color", {1, 1, 1, 1.5}}}}));
    mirrored["transform"]["scale"] = {-2, 1, 1};
    Load(Json::array({MainCamera(), mirrored}));
    auto* r = h->Find("s")->GetComponent<SpriteRenderer>();
    EXPECT_FLOAT_EQ(r->color().a, 1.5f);  // kept unclamped
    // Without a sprite there is nothing to measure, so the size is zero.
    EXPECT_EQ(r->bounds().size, Vector3::zero());
    // Bounds need only the rect, so a null texture will do. At 100 pixels a unit the sprite is 2 x
    // 1 units, and the pivot leaves 0.5 on its left and 1.5 on its right. The scale of -2 then
    // doubles and swaps these.
    r->SetSprite(Sprite::Create(nullptr, Rect{0, 0, 200, 100}, {0.25f, 0.5f}));
    Bounds b = r->bounds();
    EXPECT_NEAR(b.size.x, 4.0f, 1e-5f);
    EXPECT_NEAR(b.size.y, 1.0f, 1e-5f);
    // Pivot a quarter in from the left, mirrored by the negative scale: the
    // sprite reaches 1 to the right of the position and 3 to the left.
    EXPECT_NEAR(b.min().x, 1.0f - 3.0f, 1e-5f);
    EXPECT_NEAR(b.max().x, 1.0f + 1.0f, 1e-5f);
    auto corners = r->WorldCorners();
    // Corners 0 and 3 belong to the sprite's own left and right edges, so their order tells
    // whether it appears mirrored.
    EXPECT_GT(corners[0].x, corners[3].x);  // the left edge shows on the right
    r->SetFlipX(true);                      // mirrored twice
    corners = r->WorldCorners();
    EXPECT_LT(corners[0].x, corners[3].x);
    // The flip turns around the pivot and not around the sprite's middle. The sprite therefore
    // moves from -2 .. 2 to 0 .. 4 while its position stays at 1.
    EXPECT_NEAR(r->bounds().min().x, 1.0f - 1.0f, 1e-5f);
    EXPECT_NEAR(r->bounds().max().x, 1.0f + 3.0f, 1e-5f);
}

TEST_F(WorldTest, MaterialIsAPerRendererCopyAndSharedMaterialIsShared) {
    // The material can be a plain name, which refers to a shared one, or an object that describes
    // it in full.
    auto spriteWith = [](Json material) { return Json{{"type", "SpriteRenderer"}, {"material", material}}; };
    Load(Json::array({
        MainCamera(),
        Obj("a", {0, 0, 0}, Json::array({spriteWith("Glow")})),
        Obj("b", {0, 0, 0}, Json::array({spriteWith("Glow")})),
        Obj("c", {0, 0, 0},
            Json::array({spriteWith({{"name", "Tint"}, {"shader", "Custom/Tint"}, {"color", {1, 0, 0, 1}},
                                     {"floats", {{"_Amount", 0.25}}}})})),
    }));
    auto* a = h->Find("a")->GetComponent<SpriteRenderer>();
    auto* b = h->Find("b")->GetComponent<SpriteRenderer>();
    // Check this before calling material(): from that call on, the renderer's shared material is
    // its own copy.
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
    EXPECT_EQ(a->sharedMaterial(), Material::Named("Glow"));
    auto own = a->material();
    EXPECT_NE(own, b->sharedMaterial());
    EXPECT_EQ(a->material(), own);  // made once
    own->SetColor({0, 1, 0, 1});
    // Colouring the copy leaves the named material, and so the other renderer, white.
    EXPECT_EQ(b->sharedMaterial()->color(), Color::white());

    auto* c = h->Find("c")->GetComponent<SpriteRenderer>();
    EXPECT_EQ(c->sharedMaterial()->shader(), "Custom/Tint");
    EXPECT_EQ(c->sharedMaterial()->color(), Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(c->sharedMaterial()->GetFloat("_Amount"), 0.25f);
    EXPECT_FLOAT_EQ(c->sharedMaterial()->GetFloat("_Missing"), 0.0f);
    // A clone shares what its source had and makes its own copy when asked.
    auto* copy = Instantiate(a);
    // The source already had its own copy, so that is what the clone shares at first. Asking the
    // clone for its material then makes another, starting from the same green.
    EXPECT_EQ(copy->sharedMaterial(), own);
    EXPECT_NE(copy->material(), own);
    EXPECT_EQ(copy->material()->color(), Color(0, 1, 0, 1));
}

TEST_F(WorldTest, TextMeshReadsItsSettingsFromTheScene) {
    // Settings come in several forms: an enum by name or by number, and a colour as a hex string
    // here or as an array of numbers elsewhere. Alpha 80 in hex is 128, so it reads as 128 / 255.
    Load(Json::array({Obj("label", {0, 0, 0},
                          Json::array({{{"type", "TextMesh"},
                                        {"text", "Open"},
                                        {"anchor", "MiddleCenter"},
                                        {"alignment", 1},
                                        {"characterSize", 0.1},
                                        {"fontSize", 40},
                                        {"font", "Rounded"},
                                        {"fontStyle", "Bold"},
                                        {"lineSpacing", 1.2},
                                        {"color", "#FF000080"},
                                        {"sortingLayerName", "Labels"},
                                        {"sortingOrder", 4}}}))}));
    auto* t = h->Find("label")->GetComponent<TextMesh>();
    EXPECT_EQ(h->Text("label"), "Open");
    EXPECT_EQ(t->anchor(), TextMeshAnchor::MiddleCenter);
    EXPECT_EQ(t->alignment(), TextMeshAlignment::Center);
    EXPECT_TRUE(t->bold());
    EXPECT_EQ(t->fontSize(), 40);
    EXPECT_EQ(t->font(), "Rounded");
    EXPECT_NEAR(t->color().a, 128.0f / 255.0f, 1e-3f);
    EXPECT_FALSE(t->castShadows());
    EXPECT_EQ(t->sortingLayerName(), "Labels");
    // Enums read back by name, whichever form the scene used.
    EXPECT_EQ(*h->Field("label", "TextMesh.anchor"), "MiddleCenter");
    // A lookup by base class finds the derived component, so callers can treat text and sprites
    // alike as renderers.
    EXPECT_EQ(h->Find("label")->GetComponent<Renderer>(), t);
    // Bad values fall back instead of sticking.
    t->SetCharacterSize(-1);
    EXPECT_FLOAT_EQ(t->characterSize(), 0.0f);
    // The two setters treat bad input differently: a negative size becomes 0, while NaN is ignored
    // and the earlier 1.2 stays.
    t->SetLineSpacing(std::nanf(""));
    EXPECT_FLOAT_EQ(t->lineSpacing(), 1.2f);
}

TEST_F(WorldTest, BadFieldValuesAreReportedAndLeaveDefaults) {
    Load(Json::array({Obj("x", {0, 0, 0},
                          Json::array({{{"type", "TextMesh"}, {"anchor", "Sideways"}},
                                       {{"type", "Camera"}, {"orthographicSize", -3}},
                                       {{"type", "AudioSource"}, {"clip", "Sound/none"}, {"volume", 7}}}))}));
    GameObject* x = h->Find("x");
    // A value that can't be used does not stop the load. The component is still created, with its
    // usual anchor and view size and no clip. The volume of 7 ends at 1, the top of its range.
    EXPECT_EQ(x->GetComponent<TextMesh>()->anchor(), TextMeshAnchor::UpperLeft);
    EXPECT_FLOAT_EQ(x->GetComponent<Camera>()->orthographicSize(), 9.6f);
    EXPECT_EQ(x->GetComponent<AudioSource>()->clip(), nullptr);
    EXPECT_FLOAT_EQ(x->GetComponent<AudioSource>()->volume(), 1.0f);
    EXPECT_TRUE(h->LogContains("Sideways"));
    EXPECT_TRUE(h->LogContains("no sound clip 'Sound/none'"));
}

// ---- animation state ---------------------------------------------------------------------------

TEST_F(WorldTest, AnimatorKeepsBoolsAndTheStateItWasToldToPlay) {
    Load(Json::array({Obj("door", {0, 0, 0},
                          Json::array({{{"type", "Animator"}, {"parameters", {{"isOpen", false}}}, {"defaultState", "Idle"}}}))}));
    auto* anim = h->Find("door")->GetComponent<Animator>();
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_FALSE(anim->GetBool("isOpen"));
    anim->SetBool("isOpen", true);
    EXPECT_TRUE(anim->GetBool("isOpen"));
    // Reading an unknown name gives false and does not create it, as the next check shows. Only
    // setting a value adds a parameter.
    EXPECT_FALSE(anim->GetBool("neverSet"));
    EXPECT_FALSE(anim->HasParameter("neverSet"));
    anim->SetBool("isBusy", true);  // unknown names are created
    EXPECT_EQ(*h->Field("door", "Animator.parameters"), Json({{"isBusy", true}, {"isOpen", true}}));
    anim->Play("Open");
    h->Step(3);
    // Stepping frames does not move the animator on: the state stays until it is told to play
    // another.
    EXPECT_TRUE(anim->IsInState("Open"));
    anim->SetSpeed(std::nanf(""));
    EXPECT_FLOAT_EQ(anim->speed(), 1.0f);
    // A clone starts where its source is.
    auto* copy = Instantiate(anim);
    // The clone takes over the current state and parameters and does not go back to the declared
    // "Idle".
    EXPECT_EQ(copy->currentState(), "Open");
    EXPECT_TRUE(copy->GetBool("isOpen"));
}

TEST_F(WorldTest, ParticleSystemPlaysStopsAndEndsWhenNotLooping) {
    Json child = Obj("sparks", {0, 0, 0}, Json::array({{{"type", "ParticleSystem"}, {"playOnAwake", false}}}));
    // A frame is 0.025 s, so a duration of 0.1 lasts four frames: still playing after three, ended
    // after five. The negative particle limit becomes 0.
    Load(Json::array({Obj("smoke", {0, 0, 0},
                          Json::array({{{"type", "ParticleSystem"}, {"loop", false}, {"duration", 0.1}, {"maxParticles", -4}}}),
                          Json::array({child}))}));
    auto* smoke = h->Find("smoke")->GetComponent<ParticleSystem>();
    auto* sparks = h->Find("smoke/sparks")->GetComponent<ParticleSystem>();
    EXPECT_EQ(smoke->maxParticles(), 0);
    EXPECT_TRUE(smoke->isPlaying());  // played on awake
    EXPECT_FALSE(sparks->isPlaying());
    h->Step(3);
    EXPECT_TRUE(smoke->isPlaying());
    h->Step(2);
    EXPECT_FALSE(smoke->isPlaying());
    smoke->Play();  // with children
    EXPECT_TRUE(sparks->isPlaying());
    // Passing false leaves the children out, whereas Play() above included them by default.
    smoke->Stop(false);
    EXPECT_FALSE(smoke->isPlaying());
    EXPECT_TRUE(sparks->isPlaying());
    // Deactivating the parent also makes the child inactive, and that stops the child's system
    // although it was left running.
    h->Find("smoke")->SetActive(false);
    EXPECT_FALSE(sparks->isPlaying());
}

// ---- audio --------------------------------------------------------------------------------------

class WorldAudioTest : public SceneTest {
protected:
    WorldAudioTest() : SceneTest("Audio", AfterLoad::Stay) {}
    void SetUp() override {
        // The directory is named after the test, so tests don't see each other's clips.
        data = testing_support::FreshDir(testing_support::TestName() + "-data");
        WriteFile(data + "/Sound/door.wav", Wav(8000, 1, 800));      // 0.1 s
        WriteFile(data + "/Sound/ui/click.wav", Wav(8000, 2, 4000)); // 0.5 s
        // It has the outer RIFF and WAVE tags but no format or data chunk, so it gets past a check
        // of the first bytes and fails later.
        WriteFile(data + "/Sound/broken.wav", "RIFF....WAVEjunk");
        WriteFile(data + "/Sound/notes.txt", "not a clip");
        WriteFile(data + "/Templates/Chime.json",
                  R"({"name": "Chime", "components": [{"type": "AudioSource", "clip": "Sound/door"}]})");
        auto options = testing_support::Options();
        // The data directory must be set before the harness is built from the options.
        options.dataDir = data;
        h = std::make_unique<Harness>(options);
        output = std::make_shared<RecordingOutput>();
        // Installed before a test loads its scene, so sounds that play on awake are recorded too.
        AudioOutput::Install(output);
    }
    void TearDown() override {
        // The recorder is taken out before the harness goes away, so sounds that end during
        // teardown no longer reach it.
        AudioOutput::Install(nullptr);
        h.reset();
    }
    AudioSource* Source(const std::string& path) { return h->Find(path)->GetComponent<AudioSource>(); }
    std::string data;
    std::shared_ptr<RecordingOutput> output;
};

TEST_F(WorldAudioTest, ClipsLoadFromWavHeadersAndListRecursively) {
    // Names are relative to the data directory, keep their folder and drop the extension. Listing
    // goes by file name and does not open the clips, so the broken one appears while the text file
    // does not.
    EXPECT_EQ(AudioClips::List("Sound"), (std::vector<std::string>{"Sound/broken", "Sound/door", "Sound/ui/click"}));
    auto door = AudioClips::Load("Sound/door");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->name, "door");
    EXPECT_FLOAT_EQ(door->length, 0.1f);
    // The same pointer comes back, so callers asking for one path share one clip.
    EXPECT_EQ(AudioClips::Load("Sound/door"), door);  // cached
    auto click = AudioClips::Load("Sound/ui/click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->channels, 2);
    EXPECT_FLOAT_EQ(click->length, 0.5f);
    // A missing file is an ordinary answer and is not logged, whereas a file that exists but can't
    // be read leaves a log line.
    EXPECT_EQ(AudioClips::Load("Sound/missing"), nullptr);
    EXPECT_FALSE(h->LogContains("missing"));
    EXPECT_EQ(AudioClips::Load("Sound/broken"), nullptr);
    EXPECT_TRUE(h->LogContains("Sound/broken"));
    // A path that climbs out of the data directory gives no clip.
    EXPECT_EQ(AudioClips::Load("../outside"), nullptr);
}

TEST_F(WorldAudioTest, WavHeadersOfEveryShapeGiveALengthOrNothing) {
    // The chunk declares 3 bytes and is followed by one padding byte. A reader has to skip 8 + 3 +
    // 1 = 12 bytes to find the format chunk; without the padding it would start one byte early.
    const std::string list = std::string("LIST") + '\x03' + std::string(3, '\0') + "abc" + '\0';  // odd size, padded
    // The length comes from the bytes present when the header claims more. An open size with 100
    // stereo frames at 1000 Hz gives 0.1 s, and so do the 200 bytes left after the cut, at 2 bytes
    // a frame. The case without a format passes its length of 20 because the text contains zero
    // bytes.
    struct Case {
        const char* what;
        std::string bytes;
        float length;  // < 0: unreadable
    } cases[] = {
        {"plain", Wav(1000, 1, 250), 0.25f},
        {"chunk before the format", Wav(1000, 1, 500, list), 0.5f},
        {"size left open by a streaming writer", Wav(1000, 2, 100, "", 0xFFFFFFFF), 0.1f},
        {"data cut short", Wav(1000, 1, 300).substr(0, 44 + 200), 0.1f},
        {"not RIFF", "RIFX" + Wav(1000, 1, 10).substr(4), -1},
        {"no format", std::string("RIFF\x10\0\0\0WAVEdata\0\0\0\0", 20), -1},
        {"empty", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto clip = AudioClips::ParseWav(c.bytes);
        if (c.length < 0) {
            EXPECT_FALSE(clip.has_value());
        } else {
            ASSERT_TRUE(clip.has_value());
            EXPECT_NEAR(clip->length, c.length, 1e-6f);
        }
    }
}

TEST_F(WorldAudioTest, AllSourcesIncludeHiddenObjectsAndLeaveTemplatesOut) {
    Json hidden = Obj("hidden", {0, 0, 0}, Json::array({{{"type", "AudioSource"}, {"playOnAwake", false}}}));
    hidden["active"] = false;
    // Sources come in hierarchy order, children before the next root, so "hidden" under "panel"
    // precedes "last". An object with two sources appears twice.
    Load(Json::array({
        Obj("music", {0, 0, 0}, Json::array({{{"type", "AudioSource"}, {"clip", "Sound/ui/click"}, {"loop", true}},
                                             {{"type", "AudioSource"}, {"clip", "Sound/door"}, {"playOnAwake", false}}})),
        Obj("panel", {0, 0, 0}, Json::array(), Json::array({hidden})),
        Obj("last", {0, 0, 0}, Json::array({{{"type", "AudioSource"}}})),
    }));
    // The template is loaded before the first listing, so its own source exists by then and must
    // be absent from the result. A copy made from it does count.
    ASSERT_NE(Resources::LoadTemplate("Chime"), nullptr);
    auto names = [] {
        std::vector<std::string> out;
        for (AudioSource* s : AudioSource::All()) out.push_back(s->name());
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"music", "music", "hidden", "last"}));
    Instantiate(Resources::LoadTemplate("Chime"));
    EXPECT_EQ(names(), (std::vector<std::string>{"music", "music", "hidden", "last", "Chime(Clone)"}));
    auto music = h->Find("music")->GetComponents<AudioSource>();
    EXPECT_TRUE(music[0]->isPlaying());
    EXPECT_FALSE(music[1]->isPlaying());
    EXPECT_FALSE(Source("panel/hidden")->isPlaying());
}

TEST_F(WorldAudioTest, ANonLoopingClipEndsAfterItsLength) {
    Load(Json::array({Obj("door", {0, 0, 0}, Json::array({{{"type", "AudioSource"}, {"clip", "Sound/door"}}}))}));
    AudioSource* s = Source("door");
    EXPECT_TRUE(s->isPlaying());  // played on awake
    h->Step(3);                   // 0.075 s of 0.1
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.075f, 1e-5f);
    // The fourth frame reaches 0.1 s. The source then stops by itself, rewinds to 0 and reports a
    // stop to the output just as an explicit Stop() would.
    h->Step();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    EXPECT_EQ(output->calls, (std::vector<std::string>{"play door", "stop door"}));
    EXPECT_EQ(*h->Field("door", "AudioSource.isPlaying"), false);

    // Time is unscaled: a frozen game still hears its sounds end.
    Time::SetTimeScale(0.0f);
    s->Play();
    h->Step(3);
    EXPECT_TRUE(s->isPlaying());
    h->Step();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(WorldAudioTest, AClipStartedDuringAFrameCountsFromTheNextFrame) {
    Load(Json::array({MainCamera(),
                      Obj("bell", {0, 0, 0},
                          Json::array({Box(), {{"type", "WorldPlayOnPress"}},
                                       {{"type", "AudioSource"}, {"clip", "Sound/door"}, {"playOnAwake", false}}}))}));
    AudioSource* s = Source("bell");
    ASSERT_TRUE(h->Tap("bell"));  // pressed in the first frame, released in the second
    // The sound starts partway through the press frame, which does not count, so only the release
    // frame has added its 0.025 s. Two more steps make 0.075 and the third reaches the end at 0.1.
    EXPECT_NEAR(s->time(), 0.025f, 1e-5f);
    h->Step(2);
    EXPECT_TRUE(s->isPlaying());
    h->Step();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(WorldAudioTest, LoopingRunsOnAndSwitchingLoopOffLetsItEnd) {
    Load(Json::array({Obj("hum", {0, 0, 0},
                          Json::array({{{"type", "AudioSource"}, {"clip", "Sound/door"}, {"loop", true}}}))}));
    AudioSource* s = Source("hum");
    h->Step(10);  // 0.25 s of a 0.1 s clip
    EXPECT_TRUE(s->isPlaying());
    // Two full rounds take 0.2 s, which leaves 0.05 into the third.
    EXPECT_NEAR(s->time(), 0.05f, 1e-4f);
    // The current round is played out from 0.05: one step brings it to 0.075, the next to the end.
    s->SetLoop(false);
    h->Step();
    EXPECT_TRUE(s->isPlaying());
    h->Step();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(WorldAudioTest, PauseKeepsThePlaceAndStopRewinds) {
    Load(Json::array({Obj("voice", {0, 0, 0},
                          Json::array({{{"type", "AudioSource"}, {"clip", "Sound/ui/click"}, {"playOnAwake", false}}}))}));
    AudioSource* s = Source("voice");
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    h->Step(5);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    // Twenty frames are 0.5 s, the length of the whole clip, so a pause that let time run would
    // have ended it. The place stays at 5 * 0.025 = 0.125.
    h->Step(20);
    EXPECT_NEAR(s->time(), 0.125f, 1e-4f);
    s->UnPause();
    h->Step(2);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.175f, 1e-4f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    // Resuming is reported as an unpause and not as a second play, so an output can continue the
    // sound it already has.
    EXPECT_EQ(output->calls,
              (std::vector<std::string>{"play voice", "pause voice", "unpause voice", "stop voice"}));
}

TEST_F(WorldAudioTest, VolumeIsClampedAndChangesReachTheOutput) {
    Load(Json::array({Obj("s", {0, 0, 0}, Json::array({{{"type", "AudioSource"}, {"playOnAwake", false}}}))}));
    AudioSource* s = Source("s");
    // The cases run in order on one source. NaN is ignored and not clamped, so the expected 1 is
    // what the case before it left behind.
    struct Case {
        float in, out;
    } cases[] = {{0.5f, 0.5f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {std::nanf(""), 1.0f}, {0.25f, 0.25f}};
    for (const Case& c : cases) {
        s->SetVolume(c.in);
        EXPECT_FLOAT_EQ(s->volume(), c.out) << c.in;
    }
    EXPECT_EQ(std::count(output->calls.begin(), output->calls.end(), "volume s"), 4);  // NaN changed nothing
    s->SetMute(true);
    EXPECT_EQ(output->calls.back(), "volume s");
}

TEST_F(WorldAudioTest, SourcesStopWhenDisabledAndRefuseToPlayWhileHidden) {
    Load(Json::array({Obj("s", {0, 0, 0}, Json::array({{{"type", "AudioSource"}, {"clip", "Sound/ui/click"}}}))}));
    AudioSource* s = Source("s");
    EXPECT_TRUE(s->isPlaying());
    h->Find("s")->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    // The refused call leaves a log line and no entry in the output, which is why the list at the
    // end has two plays and not three.
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(h->LogContains("Can not play a disabled audio source"));
    h->Find("s")->SetActive(true);  // played on awake again
    EXPECT_TRUE(s->isPlaying());
    // Disabling the component alone stops the sound, even though its object stays active.
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(output->calls, (std::vector<std::string>{"play s", "stop s", "play s", "stop s"}));
}

TEST_F(WorldAudioTest, OneShotsCountAsPlayingUntilTheyEnd) {
    Load(Json::array({Obj("s", {0, 0, 0}, Json::array({{{"type", "AudioSource"}, {"playOnAwake", false}}}))}));
    AudioSource* s = Source("s");
    // The source has no clip of its own, so it is the one-shot alone that makes it count as
    // playing, for the four frames that 0.1 s takes.
    s->PlayOneShot(AudioClips::Load("Sound/door"));
    EXPECT_TRUE(s->isPlaying());
    h->Step(3);
    EXPECT_TRUE(s->isPlaying());
    h->Step();
    EXPECT_FALSE(s->isPlaying());
    // A null clip is ignored, so the result of a failed load can be passed on.
    s->PlayOneShot(nullptr);
    EXPECT_FALSE(s->isPlaying());
}
