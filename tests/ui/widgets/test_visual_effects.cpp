// The palette and the small effects, driven through scenes declared as JSON:
// touch feedback from its pool, the swirl's burst against the game clock, the
// world-text outline, the scrolling gauge, the pressed-only scroll bar and the
// "new" badge.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/harness.h"
#include "engine/math/mathf.h"
#include "engine/ui/ui.h"
#include "engine/world/world.h"
#include "game/core/time_manager.h"
#include "game/ui/widgets/constant.h"
#include "game/ui/widgets/visual_effects.h"
#include "tests/support/scene_decl.h"
#include "tests/support/test_support.h"

using engine::GameObject;
using engine::Json;
using engine::Vector2;
using engine::Vector3;
using testing_support::AfterLoad;
using testing_support::CanvasNode;
using testing_support::Comp;
using testing_support::Ref;
using testing_support::SceneTest;
using testing_support::Sized;
using testing_support::UiNode;

namespace {

// The outline tests fetch this camera through engine::Camera::main() and project world positions
// with it. At z -10 it stands back from the sign, which is placed at z 0.
Json MainCamera() {
    return Json{{"name", "Main Camera"},
                {"tag", "MainCamera"},
                {"transform", {{"position", {0, 0, -10}}}},
                {"components", Json::array({Comp("Camera")})}};
}

// Shared fixture for the component tests below; each suite is an alias of it, so the suites differ
// in name and not in set-up. AfterLoad::Step makes Load run one frame, so a test's first look at
// the scene is after that frame, and frame counts further down must include it.
class EffectTest : public SceneTest {
protected:
    EffectTest() : SceneTest("Effects", AfterLoad::Step) {}
    void SetUp() override {
        auto options = testing_support::GameOptions();
        h = std::make_unique<engine::Harness>(options);
    }
    // A full tap at one point. The step between press and release puts them in separate frames,
    // and the last step lets the components react to the release before the caller checks
    // anything.
    void Release(Vector2 p) {
        h->PointerDown(p);
        h->Step();
        h->PointerUp(p);
        h->Step();
    }
};

// Maps an angle in 0..360 to -180..180, so that a turn to the left reads as negative: 330 becomes
// -30, while 20 stays 20. Differences between two readings are meaningful as long as the rotation
// doesn't pass half a turn between them.
float ZAngle(const GameObject* go) {
    float z = go->transform()->localEulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
}

}  // namespace

// ---------------------------------------------------------------------------
// Palette
// ---------------------------------------------------------------------------

TEST(PaletteConstant, CantMoveTintsAreThePaletteRedAtReducedAlpha) {
    // The colour channels are compared exactly, so both tints have to follow if the palette red is
    // changed; alpha alone may differ.
    for (const engine::Color& tint : {Constant::g_colCantMove, Constant::g_colCantMoveConst}) {
        EXPECT_EQ(tint.r, Constant::g_colRed.r);
        EXPECT_EQ(tint.g, Constant::g_colRed.g);
        EXPECT_EQ(tint.b, Constant::g_colRed.b);
        EXPECT_LT(tint.a, Constant::g_colRed.a);
    }
    // A moving item is see-through, a confirmed one solid.
    EXPECT_LT(Constant::g_colMoveable.a, Constant::g_colConfirm.a);
    // Of the two blocked tints, g_colCantMove must be the more transparent one, the same order as
    // the moveable and confirmed pair above.
    EXPECT_LT(Constant::g_colCantMove.a, Constant::g_colCantMoveConst.a);
}

// Ties three definitions of the same size together: the default reference resolution of a new
// Canvas, the integer constants, and the factors, which are one hundredth of them. A width of
// 1080, for example, needs a factor of 10.8. Changing one alone fails here.
TEST(PaletteConstant, ReferenceScreenIsTheCanvasReferenceAndTheStripFactor) {
    engine::Canvas canvas;
    EXPECT_EQ(canvas.referenceResolution().x, static_cast<float>(Constant::g_iStandardScreenX));
    EXPECT_EQ(canvas.referenceResolution().y, static_cast<float>(Constant::g_iStandardScreenY));
    EXPECT_FLOAT_EQ(Constant::fScreenFactorX * 100.0f, static_cast<float>(Constant::g_iStandardScreenX));
    EXPECT_FLOAT_EQ(Constant::fScreenFactorY * 100.0f, static_cast<float>(Constant::g_iStandardScreenY));
}

// ---------------------------------------------------------------------------
// NewIcon
// ---------------------------------------------------------------------------
using EffectNewIcon = EffectTest;

// IsActive must follow the badge's own flag (activeSelf) and not its visibility
// (activeInHierarchy). The two differ as soon as a parent is hidden, which is why the badge sits
// inside a panel.
TEST_F(EffectNewIcon, SwitchesItsOwnObjectAndReadsBackTheLastValueEvenWhenHidden) {
    Load(CanvasNode({UiNode("Panel", Sized(300, 300), Json::array(),
                            {UiNode("Badge", Sized(40, 40), {Comp("Image"), Comp("NewIcon")})})}));
    auto* icon = Get<NewIcon>("Canvas/Panel/Badge");
    GameObject* badge = Go("Canvas/Panel/Badge");

    icon->SetIsActive(false);
    EXPECT_FALSE(icon->IsActive());
    EXPECT_FALSE(badge->activeSelf());

    // With the parent off, switching the badge on can't make it visible, yet the value has to be
    // kept so that it appears when the panel returns.
    Go("Canvas/Panel")->SetActive(false);
    icon->SetIsActive(true);
    EXPECT_TRUE(icon->IsActive());
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_FALSE(badge->activeInHierarchy());

    Go("Canvas/Panel")->SetActive(true);
    EXPECT_TRUE(badge->activeInHierarchy());
    EXPECT_TRUE(icon->IsActive());
}

// The template's object is inactive from the start, so the badge shows up when something asks for
// it. Its component must still be usable in that state, since SetIsActive is called on the hidden
// object.
TEST_F(EffectNewIcon, TemplateBadgeStartsHidden) {
    Load(CanvasNode({Json{{"template", "NewIcon"}}}));
    EXPECT_FALSE(testing_support::LoggedAnyError());
    GameObject* badge = h->Find("//NewIcon");
    ASSERT_NE(badge, nullptr);
    auto* icon = badge->GetComponent<NewIcon>();
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_FALSE(icon->IsActive());
    icon->SetIsActive(true);
    EXPECT_TRUE(badge->activeInHierarchy());
}

// ---------------------------------------------------------------------------
// Touch effects
// ---------------------------------------------------------------------------
using EffectTouch = EffectTest;

namespace {
// The manager's rect is stretched over the whole canvas by anchors 0..1 with no extra size. The
// seconds become m_time, how long each effect stays up; effect is the thing to copy, the stock
// template unless a test passes something else, such as null.
Json TouchScene(float seconds, Json effect = Json{{"template", "UI_TouchEffect"}}) {
    return CanvasNode({UiNode("Touch", Json{{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
                              {Comp("UI_TouchEffectManager", {{"m_effect", effect}, {"m_time", seconds}})})});
}
// Collects the active pool entries in list order, so shown[0] is the earliest slot in use and not
// necessarily the latest effect. The pointers belong to the scene; take a new list after stepping,
// because effects hide themselves.
std::vector<GameObject*> Shown(UI_TouchEffectManager* m) {
    std::vector<GameObject*> out;
    for (const auto& e : m->m_effectList)
        if (e && e->gameObject()->activeSelf()) out.push_back(e->gameObject());
    return out;
}
}  // namespace

// The source's scale of 2 is there to be told apart from the expected 1: a copy that kept the
// scale of its source would fail the three scale checks.
TEST_F(EffectTouch, PoolOfFiveHiddenCopiesIsMadeOnceUnderTheManager) {
    // The source is scaled; the copies are not.
    Load({CanvasNode({UiNode("Source", {{"sizeDelta", {50, 50}}, {"scale", {2, 2, 1}}}, {Comp("UI_TouchEffect")}),
                      UiNode("Touch", Sized(1080, 1920),
                             {Comp("UI_TouchEffectManager", {{"m_effect", Ref("Canvas/Source")}, {"m_time", 1.0}})})})});
    auto* manager = Get<UI_TouchEffectManager>("Canvas/Touch");
    ASSERT_EQ(manager->m_effectList.size(), 5u);
    for (const auto& e : manager->m_effectList) {
        ASSERT_TRUE(e);
        EXPECT_EQ(e->transform()->parent(), manager->transform());
        EXPECT_FALSE(e->gameObject()->activeSelf());
        Vector3 s = e->transform()->localScale();
        EXPECT_EQ(s.x, 1.0f);
        EXPECT_EQ(s.y, 1.0f);
        EXPECT_EQ(s.z, 1.0f);
    }
    // A second Init must find the pool already filled. Without that guard the list and the
    // children would grow from 5 to 10.
    manager->Init();
    EXPECT_EQ(manager->m_effectList.size(), 5u);
    EXPECT_EQ(manager->transform()->childCount(), 5);
}

TEST_F(EffectTouch, ReleaseShowsAnEffectAtThePointThenHidesItAfterItsTime) {
    Load(TouchScene(0.5f));
    EXPECT_FALSE(testing_support::LoggedAnyError());
    auto* manager = Get<UI_TouchEffectManager>("Canvas/Touch");
    ASSERT_EQ(manager->m_effectList.size(), 5u);

    // Nothing under the point takes pointer events: the effect shows anyway.
    h->PointerDown({300, 700});
    h->Step();
    // Confirms the premise of this test: the tap really lands where no UI element takes it, so the
    // effect can't have come from an event sent to a widget.
    ASSERT_FALSE(engine::Input::IsPointerOverUI());
    h->PointerUp({300, 700});
    h->Step();
    auto shown = Shown(manager);
    ASSERT_EQ(shown.size(), 1u);
    // The first free slot is used, so with an empty screen this has to be entry 0.
    EXPECT_EQ(shown[0], manager->m_effectList[0]->gameObject());
    EXPECT_FLOAT_EQ(shown[0]->transform()->position().x, 300.0f);
    EXPECT_FLOAT_EQ(shown[0]->transform()->position().y, 700.0f);

    // A press alone shows nothing.
    h->PointerDown({500, 500});
    h->Step();
    EXPECT_EQ(Shown(manager).size(), 1u);
    h->PointerUp({500, 500});
    h->Step();
    EXPECT_EQ(Shown(manager).size(), 2u);

    // 0.6 seconds outlasts the 0.5 second life of both effects, including the second one, which
    // started a few frames after the first.
    h->Wait(0.6);
    EXPECT_TRUE(Shown(manager).empty());

    // Hidden copies are taken again in list order.
    Release({10, 20});
    shown = Shown(manager);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], manager->m_effectList[0]->gameObject());
    EXPECT_FLOAT_EQ(shown[0]->transform()->position().x, 10.0f);
}

// The 30 second life keeps all five effects up for the length of the test, so the pool is truly
// used up at the sixth tap.
TEST_F(EffectTouch, SixthReleaseWhileFiveShowIsIgnored) {
    Load(TouchScene(30.0f));
    auto* manager = Get<UI_TouchEffectManager>("Canvas/Touch");
    for (int i = 0; i < 5; ++i) Release({100.0f + 100.0f * static_cast<float>(i), 400.0f});
    ASSERT_EQ(Shown(manager).size(), 5u);

    // This point is far from the five used, at x 100 to 500. Had the manager recycled a busy slot,
    // one of the positions checked below would have moved to 900; had it grown the pool, the child
    // count would be 6.
    Release({900, 1800});
    auto shown = Shown(manager);
    ASSERT_EQ(shown.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(manager->m_effectList[i]->transform()->position().x, 100.0f + 100.0f * static_cast<float>(i));
    EXPECT_EQ(manager->transform()->childCount(), 5);
}

// A null m_effect leaves the pool empty and is logged, and a later tap must cope with that empty
// list instead of creating or reading an entry.
TEST_F(EffectTouch, WithoutAnEffectToCopyReleasesDoNothing) {
    Load(TouchScene(1.0f, nullptr));
    auto* manager = Get<UI_TouchEffectManager>("Canvas/Touch");
    EXPECT_TRUE(manager->m_effectList.empty());
    Release({100, 100});
    EXPECT_EQ(manager->transform()->childCount(), 0);
    EXPECT_TRUE(h->LogContains("no effect to copy"));
}

TEST_F(EffectTouch, ReinitialisingAShownEffectRestartsItsTimer) {
    Load(TouchScene(1.0f));
    auto* manager = Get<UI_TouchEffectManager>("Canvas/Touch");
    Release({100, 100});
    UI_TouchEffect* effect = manager->m_effectList[0].get();
    h->Wait(0.7);
    effect->Init_Effect({200, 200}, 1.0f);
    h->Wait(0.7);
    EXPECT_TRUE(effect->gameObject()->activeSelf());
    h->Wait(0.4);
    EXPECT_FALSE(effect->gameObject()->activeSelf());

    // Bad values give a defined result: the position stays, no wait.
    effect->gameObject()->SetActive(true);
    // The effect had just hidden itself, so it is switched on by hand first; otherwise the hidden
    // state checked two frames later would prove nothing. The 200, 200 expected is the position
    // set by the previous Init_Effect.
    effect->Init_Effect({NAN, INFINITY}, NAN);
    EXPECT_FLOAT_EQ(effect->transform()->position().x, 200.0f);
    EXPECT_FLOAT_EQ(effect->transform()->position().y, 200.0f);
    h->Step(2);
    EXPECT_FALSE(effect->gameObject()->activeSelf());
}

// ---------------------------------------------------------------------------
// MoveSwirl
// ---------------------------------------------------------------------------
using EffectSwirl = EffectTest;

namespace {
Json SwirlScene(float speed, int dir) {
    return Json::array({Json{{"name", "Swirl"}, {"components", {Comp("MoveSwirl", {{"m_speed", speed}, {"m_dir", dir}})}}}});
}
}  // namespace

TEST_F(EffectSwirl, TurnsBySetSpeedTimesDirectionEveryFrame) {
    struct Case {
        float speed;
        int dir;
    };
    // The zero-speed case checks that a direction alone doesn't turn the object, and the -1 case
    // that the sign reaches the rotation.
    for (Case c : {Case{2.0f, 1}, Case{3.0f, -1}, Case{0.0f, 1}}) {
        SCOPED_TRACE(::testing::Message() << "speed " << c.speed << " dir " << c.dir);
        Load(SwirlScene(c.speed, c.dir));  // one frame
        // Nine steps plus the one made by Load give ten turns: speed 2 ends at 20 degrees, speed 3
        // with direction -1 at -30. The speed is in degrees per frame, not per second.
        h->Step(9);
        auto* swirl = Get<MoveSwirl>("Swirl");
        // m_angle holds the step of one frame, not the total rotation.
        EXPECT_FLOAT_EQ(swirl->m_angle, c.speed * static_cast<float>(c.dir));
        EXPECT_NEAR(ZAngle(Go("Swirl")), 10.0f * c.speed * static_cast<float>(c.dir), 1e-3);
        EXPECT_EQ(swirl->Get_SetSpeed(), c.speed);
    }
}

// The burst speed drops by 0.25 per second of game time, while the turning itself goes on per
// frame. This is why a paused clock stops the decay but not the rotation.
TEST_F(EffectSwirl, BurstDecaysWithGameTimeAndHoldsWhilePaused) {
    Load(SwirlScene(1.0f, 1));
    auto* swirl = Get<MoveSwirl>("Swirl");
    TimeManager* clock = TimeManager::instance();
    swirl->Change_Speed(7.0f);
    h->Step();
    const float dt = clock->DELTA_TIME();
    ASSERT_GT(dt, 0.0f);
    EXPECT_FLOAT_EQ(swirl->m_currentSpeed, 7.0f - 0.25f * dt);
    // The decay is applied before the turn, so the first frame already uses the reduced speed and
    // not the full 7.
    EXPECT_FLOAT_EQ(swirl->m_angle, swirl->m_currentSpeed);

    // Paused: no game time passes, so the burst keeps turning at full speed.
    clock->Pause();
    const float held = swirl->m_currentSpeed;
    // Measured as a difference, since the object has already turned. Four frames at nearly 7
    // degrees add about 28, well short of the half turn where ZAngle would jump.
    const float before = ZAngle(Go("Swirl"));
    h->Step(4);
    EXPECT_FLOAT_EQ(swirl->m_currentSpeed, held);
    EXPECT_NEAR(ZAngle(Go("Swirl")) - before, 4.0f * held, 1e-3);

    // Resumed: the burst runs out and the set speed takes over again.
    clock->Resume();
    // Going from about 7 down to the set speed of 1 at 0.25 a second takes about 24 seconds, so 30
    // is enough. The speed must stop at 1 and not sink below it.
    h->Wait(30.0);
    EXPECT_FLOAT_EQ(swirl->m_currentSpeed, 1.0f);
    EXPECT_FLOAT_EQ(swirl->m_angle, 1.0f);
}

TEST_F(EffectSwirl, SpeedAtOrBelowTheSetSpeedOrNonFiniteDoesNotChangeTheTurning) {
    // With a set speed of 2, these are a burst equal to it, one below, a negative one and two that
    // aren't finite. Infinity matters because no decay would ever bring it back down.
    for (float burst : {2.0f, 1.0f, -50.0f, NAN, INFINITY}) {
        SCOPED_TRACE(burst);
        Load(SwirlScene(2.0f, 1));
        auto* swirl = Get<MoveSwirl>("Swirl");
        const float before = ZAngle(Go("Swirl"));
        swirl->Change_Speed(burst);
        h->Step();
        EXPECT_FLOAT_EQ(swirl->m_angle, 2.0f);
        EXPECT_NEAR(ZAngle(Go("Swirl")) - before, 2.0f, 1e-3);
    }
}

// ---------------------------------------------------------------------------
// TextOutline
// ---------------------------------------------------------------------------
using EffectTextOutline = EffectTest;

namespace {
// The text fields are given distinctive values so that a copy which missed one would stand out.
// The material is red while the text is white, which separates the material's colour from the
// text's own. Passing camera as false leaves nothing to project with.
Json OutlineScene(Json outlineFields, float textAlpha = 1.0f, bool camera = true) {
    Json text = Comp("TextMesh", {{"text", "Open"},
                                  {"fontSize", 40},
                                  {"characterSize", 0.1},
                                  {"anchor", "MiddleCenter"},
                                  {"alignment", "Center"},
                                  {"fontStyle", "Bold"},
                                  {"lineSpacing", 1.5},
                                  {"color", {1, 1, 1, textAlpha}},
                                  {"sortingLayerName", "Sign"},
                                  {"sortingOrder", 5},
                                  {"material", {{"name", "SignFont"}, {"color", {1, 0, 0, 1}}}}});
    Json objects = Json::array({Json{{"name", "Sign"},
                                     {"transform", {{"position", {1, 2, 0}}}},
                                     {"components", {text, Comp("TextOutline", std::move(outlineFields))}}}});
    if (camera) objects.push_back(MainCamera());
    return objects;
}
}  // namespace

TEST_F(EffectTextOutline, EightCopiesFollowTheTextAroundItBehindIt) {
    Load(OutlineScene({{"pixelSize", 3.0}, {"outlineColor", {0.1, 0.2, 0.3, 1}}}));
    GameObject* sign = Go("Sign");
    auto* text = sign->GetComponent<engine::TextMesh>();
    ASSERT_EQ(sign->transform()->childCount(), 8);

    // Changed after the copies were made during Load, so the checks below show that they are
    // refreshed from the text later on and not filled in once.
    text->SetText("Closed");
    h->Step();
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // pixelSize is measured on the screen, so both the text and its copies are projected before
    // comparing. World distances would depend on the camera.
    const Vector3 centre = camera->WorldToScreenPoint(sign->transform()->position());
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        engine::Transform* child = sign->transform()->GetChild(i);
        EXPECT_EQ(child->gameObject()->name(), "outline");
        auto* copy = child->gameObject()->GetComponent<engine::TextMesh>();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->text(), "Closed");
        EXPECT_EQ(copy->fontSize(), 40);
        EXPECT_FLOAT_EQ(copy->characterSize(), 0.1f);
        EXPECT_EQ(copy->anchor(), engine::TextMeshAnchor::MiddleCenter);
        EXPECT_EQ(copy->alignment(), engine::TextMeshAlignment::Center);
        EXPECT_EQ(copy->fontStyle(), engine::TextMeshStyle::Bold);
        EXPECT_FLOAT_EQ(copy->lineSpacing(), 1.5f);
        // The colour comes from outlineColor; the text's own red channel is 1, so a copied text
        // colour would fail.
        EXPECT_FLOAT_EQ(copy->color().r, 0.1f);
        EXPECT_EQ(copy->sortingLayerName(), "Sign");
        EXPECT_EQ(copy->sortingOrder(), text->sortingOrder() - 1);  // drawn behind the text
        EXPECT_FALSE(copy->castShadows());
        EXPECT_FALSE(copy->receiveShadows());
        // Its own material, made from the text's.
        ASSERT_NE(copy->sharedMaterial(), nullptr);
        // A separate material object with the same red colour: changing the material of a copy
        // then leaves the text's material alone.
        EXPECT_NE(copy->sharedMaterial(), text->sharedMaterial());
        EXPECT_FLOAT_EQ(copy->sharedMaterial()->color().r, 1.0f);
        EXPECT_FLOAT_EQ(copy->sharedMaterial()->color().g, 0.0f);

        const Vector3 at = camera->WorldToScreenPoint(child->position());
        const Vector2 dir = TextOutline::Direction(i);
        EXPECT_NEAR(at.x - centre.x, 3.0f * dir.x, 1e-2);
        EXPECT_NEAR(at.y - centre.y, 3.0f * dir.y, 1e-2);
        // The copies stay at the text's depth, so what puts them behind it is the lower sorting
        // order and not their distance.
        EXPECT_NEAR(at.z, centre.z, 1e-3);
    }
    // Clockwise from straight up, one turn.
    EXPECT_EQ(TextOutline::Direction(0).y, 1.0f);
    EXPECT_EQ(TextOutline::Direction(2).x, 1.0f);
    EXPECT_EQ(TextOutline::Direction(9).x, TextOutline::Direction(1).x);

    // Copies are made once.
    h->Step(3);
    EXPECT_EQ(sign->transform()->childCount(), 8);
}

// The outline's alpha of 1 is replaced: a text at 0.5 gives 0.5 * 0.5 = 0.25, written both to
// outlineColor and to the copies. Squaring makes the outline fade faster than the text.
TEST_F(EffectTextOutline, OutlineAlphaIsTheSquareOfTheTextAlpha) {
    Load(OutlineScene({{"outlineColor", {0, 0, 0, 1}}}, 0.5f));
    auto* outline = Get<TextOutline>("Sign");
    EXPECT_FLOAT_EQ(outline->outlineColor.a, 0.25f);
    auto* copy = Go("Sign")->transform()->GetChild(3)->gameObject()->GetComponent<engine::TextMesh>();
    EXPECT_FLOAT_EQ(copy->color().a, 0.25f);

    // Fading the text out afterwards must take the existing copies with it, otherwise the outline
    // would remain visible around nothing.
    Get<engine::TextMesh>("Sign")->SetColor({1, 1, 1, 0.0f});
    h->Step();
    EXPECT_FLOAT_EQ(copy->color().a, 0.0f);
}

TEST_F(EffectTextOutline, LargeScreensDoubleTheOffsetWhenResolutionDependant) {
    struct Case {
        bool dependant;
        int doubleResolution;
        int width, height;
        float factor;
    };
    // The 600 x 1025 row exceeds 1024 in height alone, so one side over the limit is enough. In
    // the 800 x 1000 row neither side does. The first row is large as well but has the option off.
    const Case cases[] = {
        {false, 1024, 1080, 1920, 1.0f},
        {true, 1024, 1080, 1920, 2.0f},
        {true, 1024, 800, 1000, 1.0f},
        {true, 1024, 600, 1025, 2.0f},
        {true, 1920, 1080, 1920, 1.0f},  // "greater than", not "at least"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dependant << " " << c.doubleResolution << " " << c.width << "x" << c.height);
        // The size is set before loading, so the outline sees this row's screen from its first
        // frame.
        engine::Screen::SetSize(c.width, c.height);
        Load(OutlineScene({{"pixelSize", 2.0}, {"resolutionDependant", c.dependant}, {"doubleResolution", c.doubleResolution}}));
        h->Step();
        GameObject* sign = Go("Sign");
        engine::Camera* camera = engine::Camera::main();
        const Vector3 centre = camera->WorldToScreenPoint(sign->transform()->position());
        // Child 2 lies straight to the right, so its whole offset is in x: 2 pixels normally, 4
        // when doubled.
        const Vector3 right = camera->WorldToScreenPoint(sign->transform()->GetChild(2)->position());
        EXPECT_NEAR(right.x - centre.x, 2.0f * c.factor, 1e-2);
    }
}

// dead() sets its flag at once, while the removal is checked a frame later. By then the component
// is gone from the object, so the outline pointer must not be used after the step.
TEST_F(EffectTextOutline, DeadRemovesTheCopiesAndItselfButKeepsTheText) {
    Load(OutlineScene({}));
    GameObject* sign = Go("Sign");
    auto* outline = sign->GetComponent<TextOutline>();
    outline->dead();
    EXPECT_TRUE(outline->isDead);
    h->Step();
    EXPECT_EQ(sign->transform()->childCount(), 0);
    EXPECT_EQ(sign->GetComponent<TextOutline>(), nullptr);
    ASSERT_NE(sign->GetComponent<engine::TextMesh>(), nullptr);
    EXPECT_EQ(sign->GetComponent<engine::TextMesh>()->text(), "Open");
}

// Two missing dependencies are covered. Without a camera the copies still exist and carry the
// text, and their positions stay finite even with a NaN pixelSize. Without a TextMesh no copies
// are made and the problem is logged.
TEST_F(EffectTextOutline, WithoutCameraOrTextNothingBreaks) {
    Load(OutlineScene({{"pixelSize", NAN}}, 1.0f, false));
    GameObject* sign = Go("Sign");
    ASSERT_EQ(sign->transform()->childCount(), 8);
    h->Step(2);
    auto* copy = sign->transform()->GetChild(0)->gameObject()->GetComponent<engine::TextMesh>();
    EXPECT_EQ(copy->text(), "Open");
    const Vector3 p = copy->transform()->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));

    Load(Json::array({MainCamera(), Json{{"name", "Bare"}, {"components", {Comp("TextOutline")}}}}));
    h->Step(2);
    EXPECT_EQ(Go("Bare")->transform()->childCount(), 0);
    EXPECT_TRUE(h->LogContains("no text mesh"));
}

TEST_F(EffectTextOutline, NonFinitePixelSizeFallsBackToOnePixel) {
    Load(OutlineScene({{"pixelSize", NAN}}));
    h->Step();
    GameObject* sign = Go("Sign");
    engine::Camera* camera = engine::Camera::main();
    const Vector3 centre = camera->WorldToScreenPoint(sign->transform()->position());
    const Vector3 up = camera->WorldToScreenPoint(sign->transform()->GetChild(0)->position());
    // Child 0 is straight up, so the fallback of one pixel shows in y alone.
    EXPECT_NEAR(up.y - centre.y, 1.0f, 1e-2);
    EXPECT_NEAR(up.x - centre.x, 0.0f, 1e-2);
}

// ---------------------------------------------------------------------------
// GaugeBarTextureMove
// ---------------------------------------------------------------------------
using EffectGauge = EffectTest;

namespace {
// m_image points at the gauge's own object, so the component scrolls the RawImage that sits beside
// it.
Json GaugeScene(float amount) {
    return CanvasNode({UiNode("Gauge", Sized(600, 40),
                              {Comp("RawImage"), Comp("GaugeBarTextureMove", {{"m_amount", amount}, {"m_image", Ref("Canvas/Gauge")}})})});
}
}  // namespace

TEST_F(EffectGauge, TextureStepsEveryTenthOfASecondAndRestartsOnEnable) {
    Load(GaugeScene(0.05f));
    auto* gauge = Get<GaugeBarTextureMove>("Canvas/Gauge");
    auto* image = Get<engine::RawImage>("Canvas/Gauge");
    EXPECT_EQ(gauge->m_x, 0.0f);

    // Steps until the first tick instead of waiting a fixed time, so exactly one step of 0.05 can
    // be checked.
    ASSERT_TRUE(h->StepUntil([&] { return gauge->m_x > 0.0f; }, 10));
    EXPECT_FLOAT_EQ(gauge->m_x, 0.05f);
    EXPECT_FLOAT_EQ(image->uvRect().x, 0.05f);
    EXPECT_EQ(image->uvRect().y, 0.0f);
    EXPECT_FLOAT_EQ(image->uvRect().width, 1.5f);
    EXPECT_FLOAT_EQ(image->uvRect().height, 1.0f);

    h->Wait(1.0);
    // Dividing the offset by the step gives the number of ticks: the one already seen plus about
    // ten in the following second, so 11 with one either way for frame timing.
    const int ticks = engine::RoundToInt(gauge->m_x / 0.05f);
    EXPECT_GE(ticks, 10);
    EXPECT_LE(ticks, 12);

    // Off: nothing moves; on again: from 0.
    Go("Canvas/Gauge")->SetActive(false);
    // The offset is read after switching off: disabling keeps the old value, and the reset to 0
    // belongs to enabling.
    const float frozen = gauge->m_x;
    h->Wait(0.5);
    EXPECT_EQ(gauge->m_x, frozen);
    Go("Canvas/Gauge")->SetActive(true);
    // Checked without a step in between, so the reset has to happen during SetActive itself.
    EXPECT_EQ(gauge->m_x, 0.0f);
    ASSERT_TRUE(h->StepUntil([&] { return gauge->m_x > 0.0f; }, 10));
    EXPECT_FLOAT_EQ(image->uvRect().x, 0.05f);
}

TEST_F(EffectGauge, DisablingTheComponentAloneStopsItAndReEnablingRunsOneRoutine) {
    Load(GaugeScene(0.05f));
    auto* gauge = Get<GaugeBarTextureMove>("Canvas/Gauge");
    // The game object stays active here, unlike in the previous test, so the component has to stop
    // its own routine when disabled. If it kept running, m_x would have moved after half a second,
    // and enabling would add a second one.
    gauge->SetEnabled(false);
    h->Wait(0.5);
    EXPECT_EQ(gauge->m_x, 0.0f);
    gauge->SetEnabled(true);
    h->Wait(1.0);
    // One routine: about ten steps a second, not twenty.
    const int ticks = engine::RoundToInt(gauge->m_x / 0.05f);
    EXPECT_GE(ticks, 9);
    EXPECT_LE(ticks, 11);
}

// A NaN step must be dropped before it is added. Once in m_x it would stay there, since NaN plus
// anything is NaN.
TEST_F(EffectGauge, NonFiniteStepLeavesTheOffsetFinite) {
    Load(GaugeScene(NAN));
    auto* gauge = Get<GaugeBarTextureMove>("Canvas/Gauge");
    h->Wait(0.5);
    EXPECT_EQ(gauge->m_x, 0.0f);
    EXPECT_EQ(Get<engine::RawImage>("Canvas/Gauge")->uvRect().x, 0.0f);
}

// ---------------------------------------------------------------------------
// HideScrollBar
// ---------------------------------------------------------------------------
using EffectScrollBar = EffectTest;

namespace {
// The list covers 340..740 x 760..1160 on the 1080 x 1920 screen.
Json ListScene() {
    // The 400 x 400 list is centred on 540, 960, which gives the range above as 540 and 960 plus
    // or minus 200. The bar starts inactive, so a test sees it appear because of the component.
    return CanvasNode({UiNode("List", Sized(400, 400), {Comp("Image"), Comp("HideScrollBar", {{"_bar", Ref("Canvas/List/Bar")}})},
                              {Json{{"name", "Bar"}, {"active", false}, {"rect", Sized(20, 400, 190, 0)}, {"components", {Comp("Image")}}}})});
}
}  // namespace

// What counts is where the press began. A press that starts outside doesn't show the bar, and one
// that starts inside keeps it up wherever the pointer goes until release.
TEST_F(EffectScrollBar, ShowsWhilePressedInsideStaysOnOutsidePressAndHidesOnRelease) {
    Load(ListScene());
    GameObject* bar = Go("Canvas/List/Bar");
    ASSERT_FALSE(bar->activeSelf());

    // Outside while hidden: stays hidden.
    h->PointerDown({100, 100});
    h->Step();
    EXPECT_FALSE(bar->activeSelf());
    h->PointerUp({100, 100});
    h->Step(2);

    h->PointerDown({540, 960});
    h->Step();
    EXPECT_TRUE(bar->activeSelf());

    // Dragged outside while held: stays shown.
    h->PointerMove({100, 100});
    h->Step();
    EXPECT_TRUE(bar->activeSelf());

    h->PointerUp({100, 100});
    h->Step(2);
    EXPECT_FALSE(bar->activeSelf());
}

TEST_F(EffectScrollBar, AreaIncludesItsEdges) {
    Load(ListScene());
    auto* hide = Get<HideScrollBar>("Canvas/List");
    struct Case {
        Vector2 p;
        bool inside;
    };
    // Two opposite corners lie exactly on the border and count as inside, so all four sides are
    // inclusive. The others miss one side each by 0.1. The NaN point must be outside, which also
    // guards against a test written as "not left of and not right of".
    const Case cases[] = {
        {{340, 760}, true},   {{740, 1160}, true},  {{540, 960}, true},  {{339.9f, 960}, false},
        {{740.1f, 960}, false}, {{540, 759.9f}, false}, {{540, 1160.1f}, false}, {{NAN, 960}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(hide->IsMousePointerInArea(c.p), c.inside) << c.p.x << "," << c.p.y;
}

// With _bar unset, both the press inside the list and its release have to pass without an error in
// the log.
TEST_F(EffectScrollBar, WithoutABarPressesDoNothing) {
    Load(CanvasNode({UiNode("List", Sized(400, 400), {Comp("HideScrollBar")})}));
    h->PointerDown({540, 960});
    h->Step();
    h->PointerUp({540, 960});
    h->Step(2);
    EXPECT_FALSE(testing_support::LoggedAnyError());
}
