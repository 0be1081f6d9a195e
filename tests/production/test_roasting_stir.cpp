// The stirring mini-game on the shipped roasting pot: which strokes count,
// the three frames of speeding up, the direction the leaves face, the gauge's
// drain (also after the panel was hidden), its grades and saved value, the
// tuned scene values against the shipped drain, and the finger hint's cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

#include "engine/text/datetime.h"
#include "engine/world/world_camera.h"
#include "engine/core/harness.h"
#include "game/items/save_manager.h"
#include "game/shop/sdk_manager.h"
#include "game/production/guide_ui.h"
#include "game/production/roasting_guage.h"
#include "game/production/roasting_pot.h"
#include "game/production/roasting_views.h"
#include "game/ui/main/area_manager.h"
#include "tests/ui/main/main_scene_test.h"

// A screen with a batch by hand running; each stirring step raises the gauge.
class StirringScreen : public RoastingScreenView {
    // Stands in for the roasting screen between pot and gauge. A counted stroke on the pot reaches
    // UpdateUI here, which adds one to steps and raises the gauge, so a test can read either the
    // number of steps or the gauge's value.
    ENGINE_COMPONENT(StirringScreen, RoastingScreenView)
public:
    // Tests set running to false to play the end of a batch; the gauge then saves its grade and
    // stops draining.
    bool CanRoasting() const override { return running; }
    bool IsAuto() const override { return autoMode; }
    void UpdateUI() override {
        ++steps;
        // The handle is checked because the screen component exists before SetUp gives it a gauge.
        if (RoastingGuage* g = gauge.get()) g->IncreaseGuage();
    }
    void TurnOffGuide() override { ++guideOffs; }
    bool running = true;
    bool autoMode = false;
    int steps = 0;
    int guideOffs = 0;
    engine::Handle<RoastingGuage> gauge;
};
ENGINE_REGISTER(StirringScreen) {}

namespace {

using engine::Vector2;
using engine::Vector3;

// The scene values documented with the screen.
constexpr float kRise = 0.5f;
// The order matters wherever these fill m_section: the success threshold comes first, the normal
// one second. A value has to be above a threshold, not equal to it, to earn its grade.
constexpr int kSuccess = 70, kNormal = 30;
constexpr float kShippedDrain = 4.0f;

class Stirring : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        // Set before Launch, as the game is started with these options; the roasting area has to
        // be open for the area change below.
        m_options.settings["areas.open"] = "all";
        FreshSave();
        Launch();
        AreaManager::instance()->Change_Area(AreaManager::Area_Flag::Tea_Roasting);
        H().Step(60);
        // A batch by hand locks moves between areas, so strokes never swipe.
        AreaManager::instance()->SetMOVEABLE(false);
        // The screen and the gauge get objects of their own, so tests can hide the gauge without
        // touching the pot or the screen.
        engine::GameObject* holder = engine::GameObject::Create("StirHolder");
        m_screen = holder->AddComponent<StirringScreen>();
        engine::GameObject* gaugeObject = engine::GameObject::Create("GaugeUnderTest");
        m_gauge = gaugeObject->AddComponent<RoastingGuage>();
        m_gauge->m_roastingUI = m_screen;
        m_gauge->m_increaseGuageAmount = kRise;
        m_gauge->m_section = {kSuccess, kNormal};
        m_screen->gauge = m_gauge;
        m_pot = H().Find("AreaManager/Tea_Roasting/RoastingPot")->GetComponent<RoastingPot>();
        ASSERT_TRUE(m_pot);
        // Replaces the pot's own screen. Without this line the strokes would not be counted in
        // m_screen->steps.
        m_pot->m_roastingUI = m_screen;
        H().Step();
    }
    // The screen point of a world point at this offset from the pot's centre.
    Vector2 At(Vector3 offset) { return ScreenNear(*m_pot->transform(), offset); }
    // With release false the finger stays down after the last point, so a test can look at the pot
    // in mid-stroke. The caller then has to send the PointerUp itself.
    void Stroke(const std::vector<Vector3>& path, bool release = true) {
        StrokeAround(*m_pot->transform(), path, release);
    }
    // Points round the pot at radius 1: `frames` moves, 40 a turn.
    static std::vector<Vector3> Circle(int frames, bool clockwise, float fromDegrees = 45.0f) {
        // Returns frames + 1 points, the first being where the finger goes down. At 9 degrees a
        // move, 40 moves make 360; clockwise from 45 degrees, point 5 lies at 0 degrees, which is
        // (1, 0).
        std::vector<Vector3> points;
        for (int i = 0; i <= frames; ++i) {
            const float a = (fromDegrees + (clockwise ? -9.0f : 9.0f) * i) * std::numbers::pi_v<float> / 180.0f;
            points.push_back({std::cos(a), std::sin(a), 0.0f});
        }
        return points;
    }
    static std::vector<Vector3> Line(Vector3 from, Vector3 step, int frames) {
        std::vector<Vector3> points;
        // Also frames + 1 points: three moves from -0.6 by 0.2 give -0.6, -0.4, -0.2 and 0.
        for (int i = 0; i <= frames; ++i) points.push_back(from + step * static_cast<float>(i));
        return points;
    }
    // Script errors of one line.
    int Run(const std::string& line) {
        std::ostringstream out;
        engine::ScriptRunner runner(H(), out);
        // The runner reads a stream, so the line is closed with a newline and given as a whole
        // script. In these tests 0 means the line was accepted and 2 that it was refused.
        std::istringstream script(line + "\n");
        return runner.Run(script);
    }
    StirringScreen* m_screen = nullptr;
    RoastingGuage* m_gauge = nullptr;
    RoastingPot* m_pot = nullptr;
};

// The first three counted moves only build up speed, so n diagonal moves in one touch give n - 3
// steps: three give 0, four give 1, seven give 4. Moves along one axis give none, and neither does
// a drift of 0.04 on the other axis beside 0.2 on the main one.
TEST_F(Stirring, OnlyMovesOnBothAxesCountAndTheFourthCountedFrameTurns) {
    struct Case {
        const char* name;
        std::vector<Vector3> path;
        int steps;
    };
    const Case cases[] = {
        {"horizontal only", Line({-1.0f, 0.2f, 0}, {0.2f, 0.0f, 0}, 10), 0},
        {"vertical only", Line({0.3f, -1.0f, 0}, {0.0f, 0.2f, 0}, 10), 0},
        {"nearly horizontal", Line({-1.0f, 0.0f, 0}, {0.2f, 0.04f, 0}, 10), 0},
        {"three diagonal moves", Line({-0.6f, -0.6f, 0}, {0.2f, 0.2f, 0}, 3), 0},
        {"four diagonal moves", Line({-0.6f, -0.6f, 0}, {0.2f, 0.2f, 0}, 4), 1},
        {"seven diagonal moves", Line({-0.7f, -0.7f, 0}, {0.2f, 0.2f, 0}, 7), 4},
        {"off the pot", Line({2.0f, 2.0f, 0}, {0.2f, 0.2f, 0}, 8), 0},
    };
    for (const Case& c : cases) {
        // Only the step count is cleared by hand between cases. The speed is left to the release,
        // which the last check of the loop confirms, so no case starts with moves left over from
        // the one before.
        m_screen->steps = 0;
        Stroke(c.path);
        EXPECT_EQ(m_screen->steps, c.steps) << c.name;
        EXPECT_EQ(m_pot->Speed(), 0.0f) << c.name << ": a release starts the speed again";
    }
}

// Each touch takes four neighbouring points of the circle, which is a press and three moves, one
// short of the fourth that counts. Together they make 30 moves, so steps would appear if the count
// lived on across releases.
TEST_F(Stirring, ShortTouchesNeverRaiseTheGauge) {
    m_screen->steps = 0;
    for (int touch = 0; touch < 10; ++touch) {
        const std::vector<Vector3> circle = Circle(40, true);
        // The last slice covers points 36 to 39, inside the 41 that Circle(40) returns.
        Stroke(std::vector<Vector3>(circle.begin() + touch * 4, circle.begin() + touch * 4 + 4));
    }
    EXPECT_EQ(m_screen->steps, 0);
}

TEST_F(Stirring, TheLeavesMirrorTheStrokeAndThePotTurnsWithIt) {
    engine::GameObject* tea = m_pot->m_tea.get();
    ASSERT_TRUE(tea);
    for (bool clockwise : {true, false}) {
        m_screen->steps = 0;
        // Twelve moves cover 108 degrees. The finger is kept down because the pot eases back once
        // released, and the turn has to be read before that.
        Stroke(Circle(12, clockwise), false);
        EXPECT_GT(m_screen->steps, 0) << clockwise;
        EXPECT_EQ(tea->transform()->localScale().x > 0.0f, clockwise);
        const float z = m_pot->transform()->localEulerAngles().z;
        // Euler angles are read here as 0 to 360, so a clockwise turn, which is negative about z,
        // shows up above 180: -20 degrees reads as 340.
        EXPECT_EQ(z > 180.0f, clockwise) << "turned to " << z;
        H().PointerUp(At({0, 0, 0}));
        H().Step(200);
        const float rest = m_pot->transform()->localEulerAngles().z;
        // Upright may be approached from either side of zero. Taking the smaller of the two
        // distances makes 359.8 count as 0.2 away instead of 359.8.
        EXPECT_LT(std::min(rest, 360.0f - rest), 0.5f) << "eases back upright";
    }
}

// A value equal to a threshold gets the lower grade: 70 is NORMAL and 70.01 SUCCESS, 30 is FAIL
// and 30.5 NORMAL. With zero thresholds anything above 0 succeeds, while 0 itself still fails.
TEST_F(Stirring, GradesAreStrictAtTheirThresholds) {
    struct Case {
        std::vector<int> section;
        float value;
        RoastingGuage::Grade grade;
    };
    using G = RoastingGuage::Grade;
    const Case cases[] = {
        {{70, 30}, 70.0f, G::NORMAL}, {{70, 30}, 70.01f, G::SUCCESS}, {{70, 30}, 30.0f, G::FAIL},
        {{70, 30}, 30.5f, G::NORMAL}, {{70, 30}, 0.0f, G::FAIL},      {{0, 0, 0}, 0.01f, G::SUCCESS},
        {{0, 0, 0}, 0.0f, G::FAIL},
    };
    for (const Case& c : cases) {
        m_gauge->m_section = c.section;
        m_gauge->InitGuage(c.value);
        EXPECT_EQ(m_gauge->GetGrade(), c.grade) << c.value;
    }
    // The last case of the loop left the grade at FAIL, and that is the grade expected to remain.
    // A change to the order of the cases has to keep this in mind.
    m_gauge->m_section.clear();
    m_gauge->InitGuage(0.0f);
    EXPECT_EQ(m_gauge->GetGrade(), G::FAIL) << "empty thresholds keep the last grade";
}

// Text that is no number reads as 0, and numbers are held to the gauge's range of 0 to 100, so 1e9
// becomes 100 and -5 becomes 0.
TEST_F(Stirring, TheSavedGradeReadsSafely) {
    const struct {
        const char* saved;
        float value;
    } cases[] = {{"", 0.0f}, {"abc", 0.0f}, {"85.5", 85.5f}, {"1e9", 100.0f}, {"-5", 0.0f}};
    for (const auto& c : cases) {
        SaveManager::instance()->Save_GeneralInfo(RoastingGuage::m_gradeKey, c.saved);
        m_gauge->Set_Gauge_fromSaveData();
        EXPECT_FLOAT_EQ(m_gauge->CurrentGuage(), c.value) << c.saved;
    }
}

TEST_F(Stirring, TheDrainStartsAfterASecondAndResumesAfterThePanelWasHidden) {
    // Starting a batch fills the gauge and saves that at once, so the stored grade is already 100
    // before any draining.
    m_gauge->Start_Batch(kShippedDrain, false);
    EXPECT_EQ(SaveManager::instance()->Get_GeneralInfo(RoastingGuage::m_gradeKey), "100");
    H().Wait(0.9);
    EXPECT_FLOAT_EQ(m_gauge->CurrentGuage(), 100.0f);
    H().Wait(2.0);
    // By now 2.9 s have passed, the first of them without drain. A steady loss of 4 a second over
    // 1.9 s leaves 92.4, within 0.9 of the expected 92.
    EXPECT_NEAR(m_gauge->CurrentGuage(), 100.0f - 2.0f * kShippedDrain, 0.9f);

    m_gauge->gameObject()->SetActive(false);
    H().Step(10);
    m_gauge->gameObject()->SetActive(true);
    // Called once the object is active again. Three seconds later the same 92 is expected, so the
    // gauge starts over from 100, with its one-second wait, instead of going on from the value it
    // had when hidden.
    m_gauge->InitGuage_1();
    H().Wait(3.0);
    EXPECT_NEAR(m_gauge->CurrentGuage(), 100.0f - 2.0f * kShippedDrain, 0.9f) << "drains again after re-showing";
}

TEST_F(Stirring, TheGradeIsSavedWhenTheGameGoesAwayAndOnceWhenTheBatchStops) {
    // Reads the store afresh at each call, so the same helper serves before and after the stop.
    const auto saved = [] { return SaveManager::instance()->Get_GeneralInfo(RoastingGuage::m_gradeKey); };
    m_gauge->Start_Batch(kShippedDrain, false);
    H().Wait(3.0);
    H().engine().SendPause(true);
    EXPECT_EQ(saved(), engine::ToText(m_gauge->CurrentGuage()));
    H().engine().SendPause(false);
    m_screen->running = false;
    H().Step();
    const std::string atStop = saved();
    EXPECT_EQ(atStop, engine::ToText(m_gauge->CurrentGuage()));
    // Moves the gauge away from the saved value. If a stopped batch went on saving each frame, the
    // stored text would change within the five frames that follow.
    m_gauge->InitGuage(12.0f);
    H().Step(5);
    EXPECT_EQ(saved(), atStop) << "saved once per stop";
    EXPECT_FALSE(m_gauge->IsDraining());
}

// Stirs for 30 full turns in a single touch and expects the gauge to stay above the success
// threshold, then leaves a second batch alone and expects it to fail. Changes to the rise, the
// drain or the thresholds have to keep both halves true.
TEST_F(Stirring, SteadyStirringSucceedsAgainstTheShippedDrainAndNoneFails) {
    m_gauge->Start_Batch(kShippedDrain, false);
    float lowest = 100.0f;
    H().PointerDown(At({0.0f, 1.0f, 0.0f}));
    H().Step();
    for (int frame = 1; frame <= 1200; ++frame) {
        // Starts at the top and runs clockwise: frame 0 would be 90 degrees, frame 10 is 0
        // degrees, and frame 40 is back at the top. The moves are sent here rather than through
        // Stroke so that the gauge can be read after each frame.
        const float a = std::numbers::pi_v<float> * (0.5f - 2.0f * frame / 40.0f);
        H().PointerMove(At({std::cos(a), std::sin(a), 0.0f}));
        H().Step();
        // The first two turns are left out, so the lowest value is taken only once the stirring
        // has settled.
        if (frame > 80) lowest = std::min(lowest, m_gauge->CurrentGuage());
    }
    H().PointerUp(At({0.0f, 1.0f, 0.0f}));
    H().Step();
    EXPECT_GT(lowest, static_cast<float>(kSuccess));
    EXPECT_EQ(m_gauge->GetGrade(), RoastingGuage::Grade::SUCCESS);
    // One long touch turns the guide off once, not at each move or step.
    EXPECT_EQ(m_screen->guideOffs, 1);

    m_gauge->Start_Batch(kShippedDrain, false);
    // At 4 a second the gauge needs 17.5 s of drain to fall from 100 to the failing 30, so a
    // minute is ample.
    H().Wait(60.0);
    EXPECT_EQ(m_gauge->GetGrade(), RoastingGuage::Grade::FAIL);
}

// The scripted circle has to work on the pot like a finger does. Without a direction word it goes
// clockwise, and ccw reverses it, which shows in the sign of the leaves' x scale.
TEST_F(Stirring, TheCircleCommandStirsBothWaysAndRefusesBadArguments) {
    engine::GameObject* tea = m_pot->m_tea.get();
    ASSERT_TRUE(tea);
    const struct {
        const char* line;
        bool clockwise;
    } ways[] = {{"circle AreaManager/Tea_Roasting/RoastingPot 1 1.5 60", true},
                {"circle AreaManager/Tea_Roasting/RoastingPot 1 1.5 60 ccw", false}};
    for (const auto& way : ways) {
        m_screen->steps = 0;
        EXPECT_EQ(Run(way.line), 0) << way.line;
        EXPECT_GT(m_screen->steps, 20) << way.line;
        EXPECT_EQ(tea->transform()->localScale().x > 0.0f, way.clockwise) << way.line;
    }
    // Refused are a zero as the first or the last number, an unknown direction word and an object
    // that does not exist.
    for (const char* bad : {"circle AreaManager/Tea_Roasting/RoastingPot 0 1 20",
                            "circle AreaManager/Tea_Roasting/RoastingPot 1 1 0",
                            "circle AreaManager/Tea_Roasting/RoastingPot 1 1 20 left", "circle NoSuchPot 1 1 20"})
        EXPECT_EQ(Run(bad), 2) << bad;  // a script error
}

// The video offers' answer: watched runs the success, anything else the
// not-watched call, so an offer can fall back to its plain reward.
TEST_F(Stirring, AVideoNotWatchedRunsItsOwnAnswer) {
    for (const char* answer : {"1", "0"}) {
        ASSERT_EQ(Run(std::string("sdk video ") + answer), 0);
        // Starts out empty, so the check also fails when neither answer is called. Both callbacks
        // write to this local, and the three frames below let the answer come before it goes out
        // of scope.
        std::string got;
        SDKManager::Instance()->Show_Reward_Ad([&] { got = "watched"; }, [&] { got = "not watched"; });
        H().Step(3);
        EXPECT_EQ(got, std::string(answer) == "1" ? "watched" : "not watched") << answer;
    }
    EXPECT_EQ(Run("sdk video maybe"), 2);
}

// The hint: a few loops, hidden 15 s, guiding again; held off by the player.
class Hint : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
        Launch();
        engine::GameObject* root = engine::GameObject::Create("GuideUnderTest");
        // The root stays inactive until GuideUI has its fields, so the guide is not running while
        // they are still empty. Set_Enabled comes last, on the active object.
        root->SetActive(false);
        engine::GameObject* hint = engine::GameObject::Create("Hint");
        hint->transform()->SetParent(root->transform());
        engine::GameObject* finger = engine::GameObject::Create("Finger");
        finger->transform()->SetParent(hint->transform());
        m_guide = root->AddComponent<GuideUI>();
        m_guide->m_guideUI = hint;
        m_guide->m_fingerObj = finger;
        m_guide->m_center = root->transform();
        m_guide->m_endPos = root->transform();
        // The number of loops the finger makes before the hint hides; the waits in the tests below
        // are worked out from it.
        m_guide->m_maxCount = 2;
        m_guide->m_speed = 1.0f;
        root->SetActive(true);
        m_guide->Set_Enabled();
    }
    GuideUI* m_guide = nullptr;
};

// Two loops end at about 3.0 s, so the hint is gone at 3.2 s. Its 15 s rest then ends near 18 s:
// it is still hidden at 17.7 s and back at 18.7 s.
TEST_F(Hint, LoopsRestsAndGuidesAgain) {
    H().Step();
    EXPECT_TRUE(m_guide->IsShown());
    H().Wait(3.2);  // two loops of a 1.5-s pause each
    EXPECT_FALSE(m_guide->IsShown());
    H().Wait(14.5);
    EXPECT_FALSE(m_guide->IsShown());
    H().Wait(1.0);
    EXPECT_TRUE(m_guide->IsShown());
    EXPECT_TRUE(m_guide->IsGuiding());
}

TEST_F(Hint, ThePlayersMoveHidesItForGood) {
    H().Step();
    m_guide->Set_PlayerMove();
    EXPECT_FALSE(m_guide->IsShown());
    // Longer than the 15 s rest, so a hint that was only resting would have come back by now.
    H().Wait(20.0);
    EXPECT_FALSE(m_guide->IsShown());
}

}  // namespace
