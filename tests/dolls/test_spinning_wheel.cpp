// The spinning wheel in the shipped spinning area, driven by the pointer as a
// player drags: which frames speed it up and step the wool gauge, what a
// counter-clockwise drag, sliding off, lifting and the help seat's chooser
// do, what a touch-down closes and shows; the auto wheel's turning, the help
// doll's freeze, the tap that asks to stop the help doll (and when it does
// not ask), the collider's return, and stopping the doll with full shelves.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/harness.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/world/world_audio.h"
#include "engine/world/world_camera.h"
#include "game/core/provided.h"
#include "game/dolls/spinning_seats.h"
#include "game/dolls/spinning_services.h"
#include "game/dolls/spinning_wheel.h"
#include "game/dolls/ui_doll_make.h"
#include "game/dolls/ui_spinning.h"
#include "game/hall/area_hall.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/production/guide_ui.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "tests/dolls/shelf_paths.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using Flag = AreaManager::Area_Flag;

constexpr const char* kWheel = "AreaManager/Doll_Spnning/Wheel";
constexpr const char* kPicture = "AreaManager/Doll_Spnning/Wheel/Picture";
constexpr const char* kHelpDoll = "AreaManager/Doll_Spnning/Wheel/HelpDoll";
constexpr const char* kSound = "AreaManager/Doll_Spnning/Wheel/Sound";

// The shop answer the auto wheel asks before offering to stop the help doll.
class ShopHooks : public SpinningHooks {
public:
    // The answer is the inverse of the flag: a shown shop means that not all stores are turned
    // off, which blocks the question.
    bool IsStoreTurnOff_All() override { return !shopShown; }
    bool shopShown = false;
};

// Launches the game, moves to the spinning area and hangs a small seat, chooser and hint on the
// screen, so a test can reach the state the wheel consults without the full seat UI. Spinning is
// on when a test starts; strokes go to the wheel through screen points worked out from its
// transform.
class Wheel : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        m_options.settings["areas.open"] = "all";
        FreshSave();
        Launch();
        // Bind hands back the hooks that were bound before; TearDown needs them, because m_hooks
        // dies with the fixture and must not stay bound.
        m_previousHooks = Provided<SpinningHooks>::Bind(&m_hooks);
        // The opening's move to the hall comes first.
        H().Wait(4.5);
        AreaManager::instance()->Change_Area(Flag::Doll_Spnning);
        H().Step(60);
        m_wheel = Get<SpinningWheel>(kWheel);
        ASSERT_TRUE(m_wheel);
        m_screen = engine::ComponentAs<UI_Spinning>(UIManager::instance()->UI_SPINNING());
        ASSERT_TRUE(m_screen);
        // The help seat with its chooser, and the finger hint, as the screen holds them.
        engine::GameObject* seat = engine::GameObject::Create("HelpSeatUnderTest");
        m_seat = seat->AddComponent<Button_SpinnDollAdd>();
        m_chooser = engine::GameObject::Create("ChooserUnderTest");
        m_chooser->SetActive(false);
        m_seat->m_selectScroll = m_chooser;
        m_screen->m_wantIcon = seat;
        engine::GameObject* hint = engine::GameObject::Create("GuideUnderTest");
        m_guide = hint->AddComponent<GuideUI>();
        m_screen->m_guide = m_guide;
        // Without the spinning flag, and with the auto flag off, the wheel takes no touch at all,
        // so it is switched on for the tests.
        m_screen->SetIsSpinning(true);
        // Strokes never swipe to another area; a touch-down would block moves anyway.
        AreaManager::instance()->SetMOVEABLE(false);
        H().Step();
    }
    void TearDown() override {
        Provided<SpinningHooks>::Bind(m_previousHooks);
        MainScene::TearDown();
    }

    Vector2 At(Vector3 offset) { return ScreenNear(*m_wheel->transform(), offset); }
    // With lift false the pointer is still held on return, so the wheel's speed can be read; the
    // caller then has to call Lift to end the drag.
    void Stroke(const std::vector<Vector3>& path, bool lift = true) { StrokeAround(*m_wheel->transform(), path, lift); }
    void Lift(Vector3 at) {
        H().PointerUp(At(at));
        H().Step();
    }
    // Points round the centre at `radius`, `degrees` a frame (negative: clockwise).
    static std::vector<Vector3> Arc(int frames, float degrees, float radius = 1.0f, float from = 90.0f) {
        // Gives frames + 1 points, the first being the touch-down, by default at 90 degrees, the
        // top. Arc(5, -9) runs 90, 81, 72, 63, 54, 45: five moves from six points.
        std::vector<Vector3> points;
        for (int i = 0; i <= frames; ++i) {
            const float a = (from + degrees * i) * std::numbers::pi_v<float> / 180.0f;
            points.push_back({radius * std::cos(a), radius * std::sin(a), 0.0f});
        }
        return points;
    }
    static std::vector<Vector3> Join(std::vector<Vector3> a, const std::vector<Vector3>& b) {
        // The second path must start where the first ends; its first point is dropped, since
        // repeating it would add a frame without movement.
        a.insert(a.end(), b.begin() + 1, b.end());
        return a;
    }
    // The picture's turn from upright, in degrees; clockwise is negative.
    float Turn() {
        // Euler angles come back as 0 to 360, so a small clockwise turn reads near the top of the
        // range: 350 becomes -10, while 120 stays 120.
        const float z = H().Find(kPicture)->transform()->localEulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }
    engine::Collider2D* Collider() { return m_wheel->m_collider2D.get(); }
    std::string Toast() { return Active(ui_test::kToast) ? TextAt(std::string(ui_test::kToast) + "/Text") : ""; }
    static void FillShelves() {
        const std::vector<int> parts = {shelf_paths::Code("paper_head_6"), shelf_paths::Code("paper_body_6"),
                                        shelf_paths::Code("paper_ear_6"), shelf_paths::Code("paper_leg_6"),
                                        shelf_paths::Code("paper_tail_6")};
        for (int slot = 1; slot <= 9; ++slot)
            ASSERT_TRUE(SaveManager::instance()->Save_DollInfo(UI_DollMake::ShelfKey(1, slot), "", parts,
                                                               std::vector<int>(5, 0), -1, false));
    }

    ShopHooks m_hooks;
    SpinningHooks* m_previousHooks = nullptr;
    SpinningWheel* m_wheel = nullptr;
    UI_Spinning* m_screen = nullptr;
    Button_SpinnDollAdd* m_seat = nullptr;
    engine::GameObject* m_chooser = nullptr;
    GuideUI* m_guide = nullptr;
};

// 9 degrees a frame at radius 1 moves the drag vector 0.157 (fast), 2 degrees 0.035 (slow).
constexpr float kFast = -9.0f, kSlow = -2.0f;

TEST_F(Wheel, SitsAtTheAreasOriginSoADragKeepsGoing) {
    const Vector3 centre = m_wheel->transform()->position();
    EXPECT_NEAR(centre.x, 0.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(m_wheel->m_maxSpeed, 10.0f);
}

// Traces the speed rule frame by frame. A fast clockwise frame adds 0.2, so four give 0.8 and no
// step, and the fifth reaches 1.0 and steps; twelve give 2.4 and 12 - 4 = 8 steps. A slow frame
// adds no step and pulls the speed towards 1: from rest it goes to 1, and from 1.4 three slow
// frames bring it to 1.1, keeping the 3 steps earned.
TEST_F(Wheel, FastClockwiseFramesStepTheGaugeFromTheFifthAndOtherDragsNever) {
    struct Case {
        const char* name;
        std::vector<Vector3> path;
        int steps;
        float speed;  // before the lift
        int turned;   // -1 clockwise, 0 not at all
    };
    const Case cases[] = {
        {"four fast", Arc(4, kFast), 0, 0.8f, -1},
        {"five fast", Arc(5, kFast), 1, 1.0f, -1},
        {"twelve fast", Arc(12, kFast), 8, 2.4f, -1},
        {"counter-clockwise", Arc(12, -kFast), 0, 0.0f, 0},
        {"slow", Arc(20, kSlow), 0, 1.0f, -1},
        {"fast then slow decays", Join(Arc(7, kFast), Arc(3, kSlow, 1.0f, 90.0f + 7 * kFast)), 3, 1.1f, -1},
        {"one slow lifts to 1, the next fast steps", Join(Arc(1, kSlow), Arc(1, kFast, 1.0f, 90.0f + kSlow)), 1,
         1.2f, -1},
    };
    for (const Case& c : cases) {
        Stroke(c.path, false);
        EXPECT_EQ(m_wheel->GaugeSteps(), c.steps) << c.name;
        EXPECT_NEAR(m_wheel->Speed(), c.speed, 1e-5f) << c.name;
        if (c.turned < 0)
            EXPECT_LT(Turn(), -0.5f) << c.name;
        else
            EXPECT_NEAR(Turn(), 0.0f, 1e-3f) << c.name;
        Lift(c.path.back());
        EXPECT_EQ(m_wheel->Speed(), 0.0f) << c.name;
        EXPECT_FALSE(m_wheel->IsMoving()) << c.name;
        EXPECT_NEAR(Turn(), 0.0f, 1e-3f) << c.name << ": the picture is upright once the wheel stops";
        // One wheel serves every row, so the speed is cleared between rows; the step count starts
        // again with the next accepted touch.
        m_wheel->m_speed = 0.0f;
    }
}

TEST_F(Wheel, TouchesAreIgnoredWhileTheHelpSeatsChooserIsOpen) {
    m_chooser->SetActive(true);
    Stroke(Arc(12, kFast), false);
    // m_isFirst is set by an accepted touch-down, so false here means the touch was turned away at
    // the start and not merely without effect.
    EXPECT_FALSE(m_wheel->m_isFirst);
    EXPECT_EQ(m_wheel->GaugeSteps(), 0);
    EXPECT_NEAR(Turn(), 0.0f, 1e-3f);
    EXPECT_NE(Toast(), Popups()->GetOutputContext("toast_0206"));
    Lift({0.0f, 1.0f, 0.0f});
}

TEST_F(Wheel, FourFastFramesSumExactlyToTheStepThreshold) {
    Stroke(Arc(4, kFast), false);
    // Compared exactly and not with a tolerance: a sum a hair above 0.8 could count as past the
    // threshold and give the gauge its step one frame early.
    EXPECT_EQ(m_wheel->Speed(), 0.8f);
    EXPECT_EQ(m_wheel->GaugeSteps(), 0);
}

TEST_F(Wheel, SlidingOffStopsAtOnceAndANewTouchStartsFromRest) {
    const std::vector<Vector3> turning = Arc(8, kFast);
    Stroke(turning, false);
    ASSERT_EQ(m_wheel->GaugeSteps(), 4);
    // Out past the rim, still held.
    H().PointerMove(At({0.0f, 2.2f, 0.0f}));
    H().Step();
    // Leaving the rim counts as the end of the drag: the speed drops to 0 although the pointer has
    // not been lifted.
    EXPECT_EQ(m_wheel->Speed(), 0.0f);
    EXPECT_FALSE(m_wheel->IsMoving());
    EXPECT_FALSE(m_wheel->m_isFirst);
    // Back onto the wheel without lifting: the drag does not resume.
    for (const Vector3& p : Arc(8, kFast, 1.0f, 0.0f)) {
        H().PointerMove(At(p));
        H().Step();
    }
    EXPECT_EQ(m_wheel->Speed(), 0.0f);
    EXPECT_EQ(m_wheel->GaugeSteps(), 4);
    Lift({1.0f, 0.0f, 0.0f});
    Stroke(Arc(5, kFast, 1.0f, 200.0f), false);
    // Five frames from rest earn one step; a count carried over from the last drag would read 5,
    // and a kept speed would step on all five frames.
    EXPECT_EQ(m_wheel->GaugeSteps(), 1) << "a new drag speeds up from 0 again";
    Lift({0.0f, 0.0f, 0.0f});
}

TEST_F(Wheel, ATouchDownClosesTheHallBlocksMovesAndStartsTheSilentLoop) {
    auto* hall = engine::ComponentAs<Area_Hall>(AreaManager::instance()->Get_Area(Flag::Hall_First));
    ASSERT_TRUE(hall);
    hall->Set_Hall_Open(true);
    AreaManager::instance()->SetMOVEABLE(true);
    H().PointerDown(At({0.0f, 1.0f, 0.0f}));
    H().Step();
    EXPECT_FALSE(hall->HALL_OPEN());
    EXPECT_FALSE(AreaManager::instance()->MOVEABLE());
    EXPECT_EQ(Toast(), Popups()->GetOutputContext("toast_0206"));
    EXPECT_TRUE(m_guide->m_isPlayerMoving);
    EXPECT_TRUE(m_wheel->m_isFirst);
    auto* source = Get<engine::AudioSource>(kSound);
    ASSERT_TRUE(source);
    ASSERT_TRUE(source->clip());
    EXPECT_EQ(source->clip()->name, SpinningWheel::kRollingSound);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop());
    // The loop starts at once but silent, because volume is speed divided by 10 and the speed is
    // still 0.
    EXPECT_EQ(source->volume(), 0.0f);
    for (const Vector3& p : Arc(10, kFast)) {
        H().PointerMove(At(p));
        H().Step();
    }
    EXPECT_NEAR(source->volume(), m_wheel->Speed() / 10.0f, 1e-6f);
    Lift({0.0f, 1.0f, 0.0f});
    EXPECT_FALSE(source->isPlaying());
}

// The play's way of spinning: the circle command's drag of 9 degrees a frame.
TEST_F(Wheel, TheCircleCommandSpinsClockwiseOnly) {
    // Forty frames of 9 degrees are one full turn. The first four build up speed without a step,
    // which leaves 40 - 4 = 36; the ccw run goes the way that adds no speed, so it stays at 0.
    const struct {
        const char* line;
        int steps;
    } cases[] = {{"circle AreaManager/Doll_Spnning/Wheel 1 1 40", 36},
                 {"circle AreaManager/Doll_Spnning/Wheel 1 1 40 ccw", 0}};
    for (const auto& c : cases) {
        std::ostringstream out;
        engine::ScriptRunner runner(H(), out);
        std::istringstream script(std::string(c.line) + "\n");
        EXPECT_EQ(runner.Run(script), 0) << c.line << out.str();
        EXPECT_EQ(m_wheel->GaugeSteps(), c.steps) << c.line;
        EXPECT_EQ(m_wheel->Speed(), 0.0f) << c.line << ": released at the end";
    }
}

TEST_F(Wheel, WithNeitherFlagTheWheelIgnoresTouches) {
    auto* hall = engine::ComponentAs<Area_Hall>(AreaManager::instance()->Get_Area(Flag::Hall_First));
    ASSERT_TRUE(hall);
    hall->Set_Hall_Open(true);
    // The auto flag has not been set by this fixture, so clearing the spinning flag leaves the
    // wheel with neither. The touch must then change nothing: the hall stays open and toast_0206
    // does not show.
    m_screen->SetIsSpinning(false);
    Stroke(Arc(12, kFast), false);
    EXPECT_EQ(m_wheel->GaugeSteps(), 0);
    EXPECT_FALSE(m_wheel->m_isFirst);
    EXPECT_NEAR(Turn(), 0.0f, 1e-3f);
    EXPECT_TRUE(hall->HALL_OPEN());
    EXPECT_NE(Toast(), Popups()->GetOutputContext("toast_0206"));
    Lift({0.0f, 1.0f, 0.0f});
}

// ---- the auto wheel ----------------------------------------------------------------------

class AutoWheel : public Wheel {
protected:
    // Adds the auto flag to the spinning flag set by the base fixture and shows the screen, since
    // a hidden screen keeps the wheel from asking about the help doll.
    void SetUp() override {
        Wheel::SetUp();
        m_screen->m_isAuto = true;
        m_screen->gameObject()->SetActive(true);
        H().Step();
    }
    void TapWheel() { ASSERT_TRUE(H().Tap(kWheel)); }
};

TEST_F(AutoWheel, TurnsAboutOnceInThreeSecondsAndTheHelpDollFreezesWhenTheSpinStops) {
    auto* doll = Get<engine::SkeletonAnimation>(kHelpDoll);
    ASSERT_TRUE(doll);
    // Stopped by hand first, so a time scale of 1 later shows that the turning wheel set it going.
    doll->SetTimeScale(0.0f);
    const double start = engine::Time::time();
    H().Wait(1.0);
    const float seconds = static_cast<float>(engine::Time::time() - start);
    // 120 degrees a second is 360 in three seconds. The angle grows, so the auto wheel turns
    // counter-clockwise, against the negative turn of a drag, and one second stays well short of
    // the wrap at 360.
    EXPECT_NEAR(H().Find(kPicture)->transform()->localEulerAngles().z, 120.0f * seconds, 3.0f);
    EXPECT_EQ(doll->timeScale(), 1.0f);
    m_screen->SetIsSpinning(false);
    H().Step();
    EXPECT_EQ(doll->timeScale(), 0.0f);
    EXPECT_NEAR(Turn(), 0.0f, 1e-3f);
}

TEST_F(AutoWheel, ATapAsksToStopTheHelpDollOnlyWithNothingElseOpen) {
    struct Case {
        const char* name;
        bool asks;
    };
    const Case cases[] = {{"nothing open", true}, {"a popup open", false}, {"the note book open", false},
                          {"a shop shown", false}, {"the screen hidden", false}};
    engine::GameObject* note = UIManager::instance()->UI_MAIN()->m_noteUI.get();
    ASSERT_TRUE(note);
    for (const Case& c : cases) {
        const std::string name = c.name;
        // Closes a popup left by the row before; the collider is turned back on next, because an
        // asking tap switches it off and a later tap would then miss the wheel.
        Popups()->OnClick_RightBox();
        Collider()->SetEnabled(true);
        if (name == "a popup open")
            ASSERT_TRUE(Popups()->Initiate_SimplePopup("simplepopup21", nullptr, nullptr,
                                                       ResourceManager::ATLAS::Icon, "", 0, ""));
        note->SetActive(name == "the note book open");
        m_hooks.shopShown = name == "a shop shown";
        m_screen->gameObject()->SetActive(name != "the screen hidden");
        H().Step();
        TapWheel();
        // The switched-off collider is the sign that the wheel asked; the popup itself is checked
        // below when its row exists, as the data may not hold it.
        EXPECT_EQ(!Collider()->enabled(), c.asks) << c.name;
        if (c.asks && Popups()->SimplePopupRow("simplepopup1")) EXPECT_TRUE(Active(ui_test::kSimple)) << c.name;
    }
    note->SetActive(false);
    m_hooks.shopShown = false;
}

TEST_F(AutoWheel, TheColliderComesBackAfterTheAnswerOrAtTheLatestAfterFiveSeconds) {
    struct Case {
        const char* answer;
        // offStill is how long the collider is watched to stay off, with a negative value skipping
        // that check; onAgain is the further wait until it must be on. With no answer that is off
        // at 4.5 s and on at 4.5 + 0.7 = 5.2 s.
        double offStill, onAgain;  // seconds after the answer
    };
    const Case cases[] = {{"none", 4.5, 0.7}, {"go on", 0.3, 0.4}, {"stop", -1.0, 0.0}};
    for (const Case& c : cases) {
        Popups()->OnClick_RightBox();
        Collider()->SetEnabled(true);
        H().Step();
        TapWheel();
        ASSERT_FALSE(Collider()->enabled()) << c.answer;
        const std::string answer = c.answer;
        // The popup's answers are played by calling the wheel's methods directly: go on starts the
        // short wait, and stop brings the collider back at once.
        if (answer == "go on") m_wheel->Start_ColliderTick();
        if (answer == "stop") m_wheel->Stop_HelpDoll();
        if (c.offStill >= 0.0) {
            H().Wait(c.offStill);
            EXPECT_FALSE(Collider()->enabled()) << c.answer;
        }
        H().Wait(c.onAgain);
        EXPECT_TRUE(Collider()->enabled()) << c.answer;
        // Outlasts the five-second timer started by this row's tap, so it cannot switch the
        // collider on in the middle of the next row.
        H().Wait(5.0);
    }
}

TEST_F(AutoWheel, StoppingTheHelpDollWithFullShelvesIsRefused) {
    FillShelves();
    Collider()->SetEnabled(false);
    m_wheel->Stop_HelpDoll();
    H().Step();
    EXPECT_EQ(Toast(), Popups()->GetOutputContext("toast_0166"));
    EXPECT_FALSE(Collider()->enabled()) << "the popup can be raised again only once the collider is back";
}

}  // namespace

// ---- the help doll -----------------------------------------------------------------------

namespace help_doll {

// A head with its cheek bone (pattern 1), an ear accessory and the head accessory d twice.
const char* kSkeleton = R"({
  "bones": [{"name": "root"}, {"name": "neck", "parent": "root"}, {"name": "cheek_R", "parent": "root"},
            {"name": "cheek_R_1", "parent": "root"}, {"name": "ear", "parent": "root"}],
  "slots": [{"name": "head_acc_d", "bone": "neck"}, {"name": "head_acc_d2", "bone": "cheek_R"},
            {"name": "ear_acc_a", "bone": "ear"}],
  "skins": {"default": {"head_acc_d": {"ribbon": {"width": 10, "height": 10}},
                        "head_acc_d2": {"ribbon": {"width": 10, "height": 10}},
                        "ear_acc_a": {"bow": {"width": 10, "height": 10}}}},
  "animations": {"run1": {"duration": 1}}
})";

std::string Shows(const engine::Skeleton& skeleton, const std::string& slot) {
    // A missing slot and an empty one both read as none, so a check for none does not prove that
    // the slot exists.
    const engine::Slot* s = skeleton.FindSlot(slot);
    return s && s->GetAttachment() ? s->GetAttachment()->GetName() : "none";
}

}  // namespace help_doll

TEST_F(Wheel, TheHelpDollRunsInItsRecordsAccessoriesAndOnlyARecordTouchesThem) {
    auto* doll = Get<engine::SkeletonAnimation>(kHelpDoll);
    ASSERT_TRUE(doll);
    std::string error;
    auto data = engine::SkeletonData::FromJson(nlohmann::json::parse(help_doll::kSkeleton), "help_test", &error);
    ASSERT_TRUE(data) << error;
    doll->SetSkeletonData(data);
    // An item standing in for a ribbon accessory of the head accessory d slot.
    ItemManager::ItemInfoPtr ribbon = ItemManager::instance()->Get_ItemInfo("item_adddoll1");
    ASSERT_TRUE(ribbon);
    // The sub info names the slot and the main sprite name the attachment, so this item comes out
    // as ribbon in head_acc_d.
    ribbon->m_strSubInfo = "head_acc_d";
    ribbon->m_strMainSpriteName = "ribbon";
    SaveManager::SaveDollInfo record;
    record.m_iPartsCodes = {shelf_paths::Code("paper_head_1"), shelf_paths::Code("paper_body_1"),
                            shelf_paths::Code("paper_ear_1"), shelf_paths::Code("paper_leg_1"),
                            shelf_paths::Code("paper_tail_1")};
    record.m_decoCodes["head_acc_d"] = ribbon->m_iItemCode;

    m_wheel->Set_DollAnim("run1", record);
    doll->skeleton().SetAttachment("ear_acc_a", "bow");
    // The bow is put on by hand between two equal calls, so the second call must clear the ear
    // slot as well as fill the head slots.
    m_wheel->Set_DollAnim("run1", record);
    H().Step();
    engine::Skeleton& s = doll->skeleton();
    EXPECT_TRUE(doll->gameObject()->activeSelf());
    EXPECT_EQ(doll->timeScale(), 1.0f);
    EXPECT_EQ(doll->currentAnimation(), "run1");
    EXPECT_EQ(help_doll::Shows(s, "head_acc_d"), "ribbon");
    EXPECT_EQ(help_doll::Shows(s, "head_acc_d2"), "ribbon") << "head 1 has its cheek bone";
    EXPECT_EQ(help_doll::Shows(s, "ear_acc_a"), "none") << "a slot the record leaves empty is cleared";

    s.SetAttachment("ear_acc_a", "bow");
    // An absent record differs from an empty one: nullopt leaves the bow alone, while the cleared
    // record further down takes the ribbon out of both slots.
    m_wheel->Set_DollAnim("run1", std::nullopt);
    EXPECT_EQ(help_doll::Shows(s, "ear_acc_a"), "bow") << "without a record no accessory is touched";

    record.m_decoCodes.clear();
    m_wheel->Set_DollAnim("run1", record);
    EXPECT_EQ(help_doll::Shows(s, "head_acc_d"), "none");
    EXPECT_EQ(help_doll::Shows(s, "head_acc_d2"), "none");

    m_wheel->Set_DollAnim("run7", std::nullopt);
    EXPECT_TRUE(LogContains("no animation run7"));
    m_wheel->End_DollAnim();
    EXPECT_FALSE(doll->gameObject()->activeSelf());
}
