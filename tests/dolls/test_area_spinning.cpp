// The spin on the wheel as saved and loaded: every form of general "Spinn"
// reads without throwing, the countdown runs on the engine's frame time while
// the player is elsewhere, the end of an automatic spin is handled once (a
// bubble tinted with the thread, the shown screen ended), also when it is
// found after a restart, focus reloads only a shown screen, and the tray is
// hidden while the area is selected.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/mathf.h"
#include "engine/text/datetime.h"
#include "game/core/time_manager.h"
#include "game/dolls/area_spinning.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_main_event_widget.h"
#include "game/ui/main/ui_main_event_widget_manager.h"
#include "game/ui/main/ui_manager.h"
#include "tests/dolls/shelf_paths.h"
#include "tests/ui/main/main_scene_test.h"
#include "tests/ui/main/timed_area_test.h"

// A screen that records what the area asks of it.
class RecordingSpinningScreen : public SpinningScreenView {
    ENGINE_COMPONENT(RecordingSpinningScreen, SpinningScreenView)
public:
    // Timer values are kept apart from the other calls, because they can arrive frame after frame
    // and would bury the few Init and End entries the tests compare.
    void SetTimerText(float time) override { timers.push_back(time); }
    void End() override { calls.push_back("End"); }
    void Init(float time, int oolCode, int threadCode, bool isAuto) override {
        // Writes one line such as "Init 5301,5281 auto over". The time is reduced to running or
        // over, since its exact value depends on when the reload happens.
        calls.push_back("Init " + std::to_string(oolCode) + "," + std::to_string(threadCode) +
                        (isAuto ? " auto" : " hand") + (time > 0.0f ? " running" : " over"));
    }
    int Ends() const { return static_cast<int>(std::count(calls.begin(), calls.end(), "End")); }
    std::vector<std::string> calls;
    std::vector<float> timers;
};
ENGINE_REGISTER(RecordingSpinningScreen) {}

namespace {

using Flag = AreaManager::Area_Flag;
// The saved strings in the tests spell these codes out as "5301,5281", so the numbers must change
// together.
constexpr int kWool = 5301, kThread = 5281;  // Soul_Downy, thread_18

class SpinningArea : public ui_test::TimedAreaScene {
protected:
    SpinningArea() : TimedAreaScene(Area_Spinning::kSpinnKey) {}
    static Area_Spinning& Area() {
        // Looked up on each call instead of being kept, because the tests restart the game between
        // uses. It needs a launched game, as the result is dereferenced unchecked.
        return *engine::ComponentAs<Area_Spinning>(AreaManager::instance()->Get_Area(Flag::Doll_Spnning));
    }
    static std::vector<UI_Main_EventWidget*> SpinNotices() { return Notices(Flag::Doll_Spnning); }
    // The recording screen on the spinning panel, which is shown.
    RecordingSpinningScreen& ShownScreen() {
        // Has to be called again after a restart; a test that wants the player elsewhere
        // deactivates the returned screen's object.
        return ShowRecordingScreen<RecordingSpinningScreen>(UIManager::instance()->UI_SPINNING()->gameObject(), Area());
    }
};

TEST_F(SpinningArea, EverySavedFormReadsWithoutThrowing) {
    Launch();
    struct Case {
        const char* name;
        std::string saved;
        int wool, thread;
        bool isAuto, running;
        const char* log;  // a line the reading must write, or null
    };
    // The saved form is "<end stamp>/<wool>,<thread>/<auto>". Each part is read on its own: a bad
    // wool code gives -1 and leaves the thread and the auto flag intact. The flag ignores case,
    // and a missing one means by hand. 99999999999 does not fit an int, so it is treated like a
    // code that is no number.
    const Case cases[] = {
        {"empty", "", -1, -1, false, false, nullptr},
        {"one field", Stamp(30), -1, -1, false, false, nullptr},
        {"manual", "/5301,5281/False", kWool, kThread, false, false, nullptr},
        {"running", Stamp(30) + "/5301,5281/True", kWool, kThread, true, true, nullptr},
        {"upper case", Stamp(30) + "/5301,5281/TRUE", kWool, kThread, true, true, nullptr},
        {"lower case", "/5301,5281/true", kWool, kThread, true, false, nullptr},
        {"a past stamp", Stamp(-600) + "/5301,5281/True", kWool, kThread, true, false, nullptr},
        {"an unparsable stamp", "someday/5301,5281/True", kWool, kThread, true, false,
         "\"someday\" is not a time stamp"},
        {"no auto field", "/5301,5281", kWool, kThread, false, false, nullptr},
        {"wool no number", "/soul,5281/True", -1, kThread, true, false, "wool code in \"soul,5281\""},
        {"thread no number", "/5301,12x/False", kWool, -1, false, false, "thread code in \"5301,12x\""},
        {"no thread", "/5301/False", kWool, -1, false, false, "thread code in \"5301\""},
        {"too large", "/99999999999,5281/False", -1, kThread, false, false, "wool code in \"99999999999,5281\""},
    };
    for (const Case& c : cases) {
        StartWith(c.saved);
        const Area_Spinning& area = Area();
        EXPECT_EQ(area.Ool_CODE(), c.wool) << c.name;
        EXPECT_EQ(area.THREAD_CODE(), c.thread) << c.name;
        EXPECT_EQ(area.IsAuto(), c.isAuto) << c.name;
        // A spin that is over may hold zero or less, so only a time above 0 counts as running.
        EXPECT_EQ(area.TIME() > 0.0f, c.running) << c.name;
        if (c.running) {
            // The margin covers a stamp that is up to a second off, plus the moment between saving
            // and reading.
            EXPECT_NEAR(area.TIME(), 30.0f, 1.1f) << c.name;
        }
        if (c.log) {
            EXPECT_TRUE(LogContains(c.log)) << c.name;
        }
    }
}

TEST_F(SpinningArea, SaveWritesAnEndOnlyForTimeLeftAndResetEmptiesTheKey) {
    StartWith(std::nullopt);
    // Time left becomes an absolute end stamp, so it goes on counting while the game is closed.
    // With 0 or -3 seconds the first field stays empty, yet the codes and the flag are still
    // written.
    Area().Save_SpinnData(600.0f, kWool, kThread, true);
    EXPECT_EQ(Saved(), Stamp(600) + "/5301,5281/True");
    EXPECT_NEAR(Area().Get_Time_FromData(), 600.0f, 1.1f);
    Area().Save_SpinnData(0.0f, kWool, kThread, false);
    EXPECT_EQ(Saved(), "/5301,5281/False");
    Area().Save_SpinnData(-3.0f, kWool, kThread, true);
    EXPECT_EQ(Saved(), "/5301,5281/True");

    Area().Reset_Data();
    EXPECT_EQ(Saved(), "");
    // A reset leaves the codes in memory at 0, while reading the emptied key after the restart
    // gives -1. Code that asks whether a wool is on the wheel has to expect both.
    EXPECT_EQ(Area().Ool_CODE(), 0);
    EXPECT_EQ(Area().THREAD_CODE(), 0);
    EXPECT_FALSE(Area().IsAuto());
    EXPECT_EQ(Area().TIME(), 0.0f);
    H().Restart();
    H().Step(5);
    EXPECT_EQ(Area().Ool_CODE(), -1);
    EXPECT_TRUE(SpinNotices().empty());
}

TEST_F(SpinningArea, AnAutomaticSpinCountsDownElsewhereAndIsNoticedOnce) {
    StartWith(std::nullopt);
    RecordingSpinningScreen& screen = ShownScreen();
    screen.gameObject()->SetActive(false);  // the player is in the hall
    Area().Save_SpinnData(2.0f, kWool, kThread, true);
    // A shop screen pauses the game's time; the spin goes on.
    engine::Time::SetTimeScale(0.0f);
    // Two stretches pin the moment down: nothing after 40 frames, and one bubble once 45 more have
    // passed.
    H().Step(40);
    EXPECT_TRUE(SpinNotices().empty());
    H().Step(45);
    // The time scale is global, so it is set back before the first assertion that could leave the
    // test early.
    engine::Time::SetTimeScale(1.0f);
    EXPECT_LT(Area().TIME(), 0.0f);
    const std::vector<UI_Main_EventWidget*> notices = SpinNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(screen.timers.empty()) << "the hidden screen's timer was fed";
    EXPECT_EQ(screen.Ends(), 0);

    // The bubble carries the thread's tint.
    const ItemManager::ItemInfoPtr thread = ItemManager::instance()->Get_ItemInfo(kThread);
    ASSERT_TRUE(thread && !thread->m_colTint.empty());
    engine::Color tint;
    // The table holds the tint without the leading "#" that the parser is given here.
    ASSERT_TRUE(engine::TryParseHtmlColor("#" + thread->m_colTint.front(), tint));
    engine::Image* picture = notices[0]->m_contextImage.get();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->color(), tint);

    // The time stays below zero from now on, so the area must remember that it has handled this
    // end and not raise a bubble each frame.
    H().Step(60);
    EXPECT_EQ(SpinNotices().size(), 1u);
}

TEST_F(SpinningArea, TheShownScreenIsFedTheTimerAndEndedOnce) {
    StartWith(std::nullopt);
    RecordingSpinningScreen& screen = ShownScreen();
    // One second left is shown as about 0, and the 80 frames after it carry the timer below zero.
    // End must come once, not on each frame that follows.
    Area().Save_SpinnData(1.0f, kWool, kThread, true);
    H().Step(1);
    ASSERT_FALSE(screen.timers.empty());
    EXPECT_NEAR(screen.timers.front(), 0.0f, 0.05f) << "the timer shows one second less than is left";
    H().Step(80);
    EXPECT_EQ(screen.Ends(), 1);
    EXPECT_LT(screen.timers.back(), 0.0f);
}

TEST_F(SpinningArea, AManualSpinFeedsTheTimerOnceAndNeverEnds) {
    StartWith(std::nullopt);
    RecordingSpinningScreen& screen = ShownScreen();
    // The value is written straight to the save and read by LoadData, so the spin takes the same
    // path as one found on loading.
    SaveManager::instance()->Save_GeneralInfo(Area_Spinning::kSpinnKey, "/5301,5281/False");
    Area().LoadData();
    H().Step(30);
    ASSERT_EQ(screen.timers.size(), 1u);
    // No time is left, and the timer shows one second less than that: 0 - 1 = -1. The 30 frames
    // must not feed it again.
    EXPECT_EQ(screen.timers[0], -1.0f);
    EXPECT_EQ(screen.Ends(), 0);
    EXPECT_TRUE(SpinNotices().empty());
}

TEST_F(SpinningArea, AnEndFoundAfterARestartIsNoticedOnceForAnAutomaticSpinOnly) {
    Launch();
    struct Case {
        const char* name;
        std::string saved;
        size_t notices;
    };
    // A bubble needs the auto flag, a readable thread and no time left. An empty or unreadable end
    // counts as over, so those automatic spins are noticed too, whereas "x" as the thread code
    // suppresses the bubble although the end is past.
    const Case cases[] = {
        {"a past end", Stamp(-600) + "/5301,5281/True", 1}, {"an unparsable end", "someday/5301,5281/True", 1},
        {"automatic without an end", "/5301,5281/True", 1}, {"by hand", "/5301,5281/False", 0},
        {"no thread", Stamp(-600) + "/5301,x/True", 0},     {"still running", Stamp(600) + "/5301,5281/True", 0},
    };
    for (const Case& c : cases) {
        StartWith(c.saved);
        H().Step(30);
        EXPECT_EQ(SpinNotices().size(), c.notices) << c.name;
        EXPECT_EQ(Saved(), c.saved) << c.name << ": the spin waits for its take";
    }
}

TEST_F(SpinningArea, AnEndFoundAfterARestartIsHandledOnceAlsoAcrossAFocusReload) {
    Launch();
    StartWith(Stamp(-600) + "/5301,5281/True");
    H().Step(5);
    EXPECT_EQ(SpinNotices().size(), 1u) << "the end that passed while the game was closed";

    // A focus reload behind the shown screen redraws it; the end is not handled again.
    RecordingSpinningScreen& screen = ShownScreen();
    // The reload is delayed: nothing reaches the screen after one frame, and Init has come after
    // three. It reports "over", but neither a second bubble nor an End may follow, as this end was
    // handled after the restart.
    H().engine().SendFocus(false);
    H().engine().SendFocus(true);
    H().Step(1);
    EXPECT_TRUE(screen.calls.empty()) << "reloaded before the second frame";
    H().Step(2);
    ASSERT_EQ(screen.calls.size(), 1u);
    EXPECT_EQ(screen.calls[0], "Init 5301,5281 auto over");
    H().Step(5);
    EXPECT_EQ(SpinNotices().size(), 1u);
    EXPECT_EQ(screen.Ends(), 0);
}

TEST_F(SpinningArea, FocusReloadsNothingWhileTheScreenIsHidden) {
    Launch();
    StartWith(Stamp(100) + "/5301,5281/True");
    RecordingSpinningScreen& screen = ShownScreen();
    screen.gameObject()->SetActive(false);
    H().engine().SendFocus(true);
    // Four frames are longer than the delay seen with a shown screen, so an empty record means
    // that no reload is still on its way.
    H().Step(4);
    EXPECT_TRUE(screen.calls.empty());
}

TEST_F(SpinningArea, TheTrayIsHiddenWhileTheAreaIsSelected) {
    Launch();
    engine::GameObject* tray = H().Find(shelf_paths::kTray);
    ASSERT_TRUE(tray);
    Area().Select_Area();
    // activeSelf reads the tray's own switch, so a hidden parent cannot make this pass.
    EXPECT_FALSE(tray->activeSelf());
    Area().UnSelect_Area();
    EXPECT_TRUE(tray->activeSelf());
}

TEST_F(SpinningArea, TheWheelsColliderComesBackAfterItsWait) {
    Launch();
    struct Case {
        const char* name;
        // A member pointer lets both ways of starting the wait run through the same checks.
        void (Area_Spinning::*start)(engine::Handle<engine::Collider2D>);
        double seconds;
    };
    const Case cases[] = {
        {"at the latest", &Area_Spinning::Start_Use_Collider2, 5.0},
        {"go on", &Area_Spinning::Start_Use_Collider, 0.5},
    };
    for (const Case& c : cases) {
        auto* wheel =
            engine::GameObject::Create(std::string("Wheel ") + c.name)->AddComponent<engine::CircleCollider2D>();
        // The area only switches the collider back on; switching it off is left to the caller.
        wheel->SetEnabled(false);
        (Area().*c.start)(wheel);
        engine::Time::SetTimeScale(0.0f);  // a popup pauses the game's time
        // Checked 0.1 s before and 0.1 s after the wait, so at 4.9 and 5.1 s for the long one and
        // 0.4 and 0.6 s for the short one. With the time scale at 0, a wait on scaled time would
        // never end.
        H().Wait(c.seconds - 0.1);
        EXPECT_FALSE(wheel->enabled()) << c.name;
        H().Wait(0.2);
        EXPECT_TRUE(wheel->enabled()) << c.name;
        engine::Time::SetTimeScale(1.0f);
    }
}

}  // namespace
