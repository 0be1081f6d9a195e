// The spinning screen's wool ball and its time label, on a small scene as the
// screen drives them: an automatic spin set up from its time left, its
// growth on frame time, the hand steps to a full ball, the resets, and the
// label fed the time left minus 1. The harness steps 0.025 s a frame, so a
// 1 s step interval comes every 41st frame (40 frames sum to just below 1 s).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/harness.h"
#include "engine/ui/ui.h"
#include "game/dolls/spinning_gauge.h"
#include "game/dolls/spinning_timer.h"
#include "tests/support/near.h"
#include "tests/support/scene_decl.h"
#include "tests/support/test_support.h"

using engine::Json;
using engine::Vector3;
using testing_support::AfterLoad;
using testing_support::Comp;
using testing_support::Near;
using testing_support::Ref;
using testing_support::Sized;
using testing_support::UiNode;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

Json GaugeScene(Json gaugeFields, bool withPicture = true) {
    if (withPicture) gaugeFields["m_woolGauge"] = Ref("Canvas/Gauge/Wool");
    gaugeFields["m_glitter"] = Ref("Canvas/Gauge/Glitter");
    Json wool = UiNode("Wool", Sized(200, 200), {Comp("Image")});
    Json glitter = UiNode("Glitter", Sized(240, 240), {Comp("Image")});
    Json gauge = UiNode("Gauge", Sized(240, 240), {Comp("SpinningGauge", std::move(gaugeFields))}, {wool, glitter});
    Json timer =
        UiNode("Timer", Sized(200, 60), {Comp("Text"), Comp("SpinningTimer", {{"m_timerText", Ref("Canvas/Timer")}})});
    return testing_support::CanvasNode({gauge, timer});
}

Json SceneValues() { return Json{{"m_amountManual", 0.01}, {"m_time", 1}}; }

class SpinningGaugeTest : public testing_support::SceneTest {
protected:
    SpinningGaugeTest() : SceneTest("Spinning", AfterLoad::Step) {}
    void SetUp() override { h = std::make_unique<engine::Harness>(testing_support::GameOptions()); }
    SpinningGauge* Gauge() { return Get<SpinningGauge>("Canvas/Gauge"); }
    Vector3 Shown() { return Go("Canvas/Gauge/Wool")->transform()->localScale(); }
    bool Glitter() { return Go("Canvas/Gauge/Glitter")->activeSelf(); }
};

}  // namespace

// ---- an automatic spin set up from its time left ----------------------------------------

TEST_F(SpinningGaugeTest, InitGaugeShowsWhatTheSpinnedTimeGrew) {
    Load(GaugeScene(SceneValues()));
    struct Case {
        float left;
        Vector3 shown;
        float percent;
        bool logged;
    };
    const std::vector<Case> cases = {
        {600.0f, {0.4f, 0.4f, 1}, 0.0f, false},
        {351.0f, {0.4f, 0.898f, 1}, 24.9f, false},
        {350.0f, {0.4f, 0.9f, 1}, 25.0f, false},  // 0.9 itself is still height
        // Past 0.9 the height is full at once and the width lags: below 0.4 up to 350 s.
        {349.0f, {0.302f, 1, 1}, 25.1f, false},
        {340.0f, {0.32f, 1, 1}, 26.0f, false},
        {300.0f, {0.4f, 1, 1}, 30.0f, false},
        {61.0f, {0.878f, 1, 1}, 53.9f, false},
        {60.5f, {0.879f, 1, 1}, 53.95f, false},
        {0.5f, {0.999f, 1, 1}, 59.95f, false},
        {0.0f, {1, 1, 1}, 60.0f, false},
        // Out of range: clamped, never a ball past full or below the start.
        {-20.0f, {1, 1, 1}, 60.0f, true},
        {900.0f, {0.4f, 0.4f, 1}, 0.0f, true},
        {kNaN, {0.4f, 0.4f, 1}, 0.0f, true},
    };
    SpinningGauge* gauge = Gauge();
    ASSERT_NE(gauge, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " s left");
        gauge->EndGauge();
        engine::Debug::Clear();
        gauge->InitGauge(c.left);
        EXPECT_TRUE(Near(Shown(), c.shown, 1e-5));
        EXPECT_NEAR(gauge->Get_CurrentPercent(), c.percent, 1e-3);
        EXPECT_FALSE(Glitter());
        EXPECT_TRUE(gauge->m_isStart);
        EXPECT_FALSE(gauge->IsDone());
        EXPECT_FALSE(gauge->m_isArrive_y);
        EXPECT_EQ(testing_support::LogLines("outside 0 to 600 s") > 0, c.logged);
    }
    gauge->InitGauge(0.0f);
    EXPECT_FALSE(gauge->CanSpinn());
}

// Steps of 0.002 every interval: height first, then width; full stops the
// growth without sparkling (that is the screen's finish).
TEST_F(SpinningGaugeTest, AutomaticGrowthStepsEveryIntervalHeightThenWidth) {
    Load(GaugeScene(SceneValues()));
    SpinningGauge* gauge = Gauge();
    ASSERT_NE(gauge, nullptr);
    gauge->InitGauge(351.0f);
    h->Step(40);
    EXPECT_TRUE(Near(Shown(), {0.4f, 0.898f, 1}, 1e-5));
    h->Step(1);
    EXPECT_TRUE(Near(Shown(), {0.4f, 0.9f, 1}, 1e-5));
    // The interval starts again from 0 after a step, so the next one is 41 frames on.
    h->Step(40);
    EXPECT_TRUE(Near(Shown(), {0.4f, 0.9f, 1}, 1e-5));
    h->Step(1);
    EXPECT_TRUE(Near(Shown(), {0.4f, 0.902f, 1}, 1e-5));

    // Stopped, nothing grows; the collected time is kept.
    gauge->StopGauge();
    h->Step(100);
    EXPECT_TRUE(Near(Shown(), {0.4f, 0.902f, 1}, 1e-5));

    // Half a second left: the height is shown full, its phase ends on the
    // next step, and the width fills on the one after.
    gauge->InitGauge(0.5f);
    h->Step(41);
    EXPECT_TRUE(gauge->m_isArrive_y);
    EXPECT_TRUE(Near(Shown(), {0.999f, 1, 1}, 1e-5));
    EXPECT_TRUE(gauge->CanSpinn());
    h->Step(41);
    EXPECT_TRUE(gauge->IsDone());
    EXPECT_FALSE(gauge->m_isStart);
    EXPECT_EQ(Shown(), Vector3(1, 1, 1));
    EXPECT_FALSE(gauge->CanSpinn());
    EXPECT_FALSE(Glitter());
    h->Step(100);
    EXPECT_EQ(Shown(), Vector3(1, 1, 1));
}

// ---- the hand spin ---------------------------------------------------------------------

TEST_F(SpinningGaugeTest, HandStepsFillHeightThenWidthAndTheScreenSeesTheEnd) {
    Load(GaugeScene(SceneValues()));
    SpinningGauge* gauge = Gauge();
    ASSERT_NE(gauge, nullptr);
    gauge->Reset();
    // What the screen does: a step while the ball can take one.
    std::vector<Vector3> shown;
    while (gauge->CanSpinn() && shown.size() < 1000) {
        gauge->IncreaseGauge_Manual();
        shown.push_back(Shown());
    }
    // 61 steps of 0.01 pass 1 by a little; the 62nd sets the height to 1 and
    // grows nothing; the width does the same.
    ASSERT_EQ(shown.size(), 123u);
    for (size_t i = 0; i < 61; ++i) EXPECT_FLOAT_EQ(shown[i].x, 0.4f) << "step " << i + 1;
    EXPECT_LT(shown[59].y, 1.0f);
    EXPECT_GT(shown[60].y, 1.0f);
    EXPECT_LT(shown[60].y, 1.01f + 1e-5f);
    EXPECT_EQ(shown[61], Vector3(0.4f, 1, 1));
    EXPECT_NEAR(gauge->Get_CurrentPercent(), 60.5, 1e-3);  // the width's overshoot
    EXPECT_FALSE(gauge->IsDone());

    // One more step would end the phase; the screen finishes with EndGauge.
    gauge->IncreaseGauge_Manual();
    EXPECT_TRUE(gauge->IsDone());
    EXPECT_EQ(Shown(), Vector3(1, 1, 1));
    EXPECT_FALSE(Glitter());
    gauge->EndGauge();
    EXPECT_TRUE(Glitter());
    EXPECT_NEAR(gauge->Get_CurrentPercent(), 60.0, 1e-5);
}

// ---- resets ----------------------------------------------------------------------------

TEST_F(SpinningGaugeTest, ResetsReturnToTheStartAndOnlyResetStopsTheGrowth) {
    Load(GaugeScene(SceneValues()));
    struct Case {
        const char* what;
        void (SpinningGauge::*act)();
        Vector3 shown;
        bool glitter, running, flagsKept;
    };
    const std::vector<Case> cases = {
        {"Reset", &SpinningGauge::Reset, {0.4f, 0.4f, 1}, false, false, false},
        {"Reset_Gauge", &SpinningGauge::Reset_Gauge, {0.4f, 0.4f, 0.4f}, false, true, false},
        {"EndGauge", &SpinningGauge::EndGauge, {1, 1, 1}, true, true, true},
    };
    SpinningGauge* gauge = Gauge();
    ASSERT_NE(gauge, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A running automatic spin past its height phase, done and the
        // glitter the other way round, so each reset shows what it changes.
        gauge->InitGauge(200.0f);
        gauge->m_isArrive_y = gauge->m_isDone = true;
        Go("Canvas/Gauge/Glitter")->SetActive(!c.glitter);
        (gauge->*c.act)();
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(Glitter(), c.glitter);
        EXPECT_EQ(gauge->m_isStart, c.running);
        EXPECT_EQ(gauge->IsDone(), c.flagsKept);
        EXPECT_EQ(gauge->m_isArrive_y, c.flagsKept);
    }
}

// ---- a scene set up wrong --------------------------------------------------------------

TEST_F(SpinningGaugeTest, WithoutPictureOrIntervalTheSpinStillFillsAndFinishes) {
    Load(GaugeScene(Json{{"m_amountManual", 0.01}, {"m_time", 0}}, false));
    SpinningGauge* gauge = Gauge();
    ASSERT_NE(gauge, nullptr);
    gauge->InitGauge(300.0f);
    EXPECT_TRUE(Near(gauge->Progress(), {0.4f, 1, 1}, 1e-5));
    h->Step(82);
    EXPECT_TRUE(Near(gauge->Progress(), {0.402f, 1, 1}, 1e-5));

    gauge->Reset();
    int steps = 0;
    while (gauge->CanSpinn() && steps < 1000) {
        gauge->IncreaseGauge_Manual();
        ++steps;
    }
    EXPECT_EQ(steps, 123);
    EXPECT_EQ(testing_support::LogLines("has no wool picture"), 1);
    EXPECT_EQ(testing_support::LogLines("is not a positive number; 1 s is used"), 1);
    EXPECT_FALSE(testing_support::LoggedAnyError());
}

// ---- the time label --------------------------------------------------------------------

// The area writes the time left minus 1: the label shows the whole seconds
// left, and 0:01 through the last second.
TEST_F(SpinningGaugeTest, TimerShowsTheWholeSecondsLeftAndOneInTheLast) {
    Load(GaugeScene(SceneValues()));
    struct Case {
        float left;
        const char* text;
    };
    const std::vector<Case> cases = {
        {600.0f, "10:00"},
        {599.5f, "9:59"},
        {9.2f, "0:09"},
        {10.0f, "0:10"},
        {61.0f, "1:01"},
        {60.5f, "1:00"},
        {60.0f, "1:00"},
        {11.0f, "0:11"},
        {0.5f, "0:01"},
        {0.0f, "0:00"},
        // Never called so late, but never a garbled label.
        {-5.0f, "0:00"},
        {kNaN, "0:00"},
    };
    SpinningTimer* timer = Get<SpinningTimer>("Canvas/Timer");
    ASSERT_NE(timer, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " s left");
        timer->SetTimerText(c.left - 1.0f);
        EXPECT_EQ(h->Text("Canvas/Timer"), std::optional<std::string>(c.text));
    }
}
