// The roasting batch as saved and loaded: every form of general "Roasting"
// reads without throwing, the countdown runs on the engine's frame time, the
// end is announced once, focus reloads only a shown screen, and a batch of a
// leaf without a roasting row is cleared with its leaves given back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/text/datetime.h"
#include "game/core/database_manager.h"
#include "game/core/time_manager.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/production/area_roasting.h"
#include "game/production/roasting_views.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_main_event_widget.h"
#include "game/ui/main/ui_main_event_widget_manager.h"
#include "game/ui/main/ui_manager.h"
#include "tests/ui/main/main_scene_test.h"
#include "tests/ui/main/timed_area_test.h"

// A screen that records what the area asks of it.
class RecordingRoastingScreen : public RoastingScreenView {
    ENGINE_COMPONENT(RecordingRoastingScreen, RoastingScreenView)
public:
    // Only the latest value is kept. lastTimer starts at -100 so that a timer never written cannot
    // pass for one that has reached 0.
    void SetTimerText(float time) override { lastTimer = time; }
    void EndGame() override { calls.push_back("EndGame"); }
    // Packs the whole call into one line, such as "Init 1101 3 hand ready", so a single comparison
    // checks the leaf, the count, the mode and whether any time is left. A time of exactly 0
    // counts as ready.
    void Init(float time, int itemCode, int count, bool isAuto) override {
        calls.push_back("Init " + std::to_string(itemCode) + " " + std::to_string(count) + (isAuto ? " auto" : " hand") +
                        (time > 0.0f ? " running" : " ready"));
    }
    std::vector<std::string> calls;
    float lastTimer = -100.0f;
};
ENGINE_REGISTER(RecordingRoastingScreen) {}

namespace {

// The pair is chosen for its contrast: 1101 has a roasting row and 1102 has none, which the last
// two tests depend on.
constexpr int kGreentea = 1101, kFreshtea = 1102;

class RoastingBatch : public ui_test::TimedAreaScene {
protected:
    RoastingBatch() : TimedAreaScene(Area_Roasting::kRoastingKey) {}
    // Looks the area up on each call, so a test that restarts the game does not go on using a
    // pointer from before the restart.
    static Area_Roasting& Area() {
        return *engine::ComponentAs<Area_Roasting>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Tea_Roasting));
    }
    static int Count(int code) { return ItemManager::instance()->Get_ItemInfo(code)->m_iItemCount; }
    static int RoastNotices() { return static_cast<int>(Notices(AreaManager::Area_Flag::Tea_Roasting).size()); }
    // The recording screen on the roasting panel, which is shown.
    RecordingRoastingScreen& ShownScreen() {
        return ShowRecordingScreen<RecordingRoastingScreen>(UIManager::instance()->UI_ROASTING()->gameObject(), Area());
    }
};

TEST_F(RoastingBatch, EverySavedFormReadsWithoutThrowing) {
    Launch();
    struct Case {
        const char* name;
        std::string saved;
        int code, count;
        bool isAuto, running;
    };
    // The parts are code, end, auto and count. A missing count reads as 1, and 99 is cut to 5. An
    // end that cannot be parsed keeps the batch and makes it ready, while a code that cannot be
    // parsed means no batch. The shop's form carries only the mode, so it reads as auto with no
    // leaf.
    const Case cases[] = {
        {"empty", "", 0, 0, false, false},
        {"one part", "1101", 0, 0, false, false},
        {"two parts, past", "1101/" + Stamp(-30), kGreentea, 1, false, false},
        {"three parts", "1101/" + Stamp(-30) + "/True", kGreentea, 1, true, false},
        {"four parts, running", "1101/" + Stamp(30) + "/False/3", kGreentea, 3, false, true},
        {"the shop's form", "-1/-1/True/-1", 0, 0, true, false},
        {"unparsable end", "1101/tomorrow/False/2", kGreentea, 2, false, false},
        {"garbage", "abc/x/y/z", 0, 0, false, false},
        {"count too large", "1101/" + Stamp(-1) + "/True/99", kGreentea, 5, true, false},
    };
    for (const Case& c : cases) {
        StartWith(c.saved);
        const Area_Roasting& area = Area();
        EXPECT_EQ(area.ITEM_CODE(), c.code) << c.name;
        EXPECT_EQ(area.ITEM_COUNT(), c.count) << c.name;
        EXPECT_EQ(area.IsAuto(), c.isAuto) << c.name;
        EXPECT_EQ(area.TIME() > 0.0f, c.running) << c.name;
        // The end is saved in whole seconds, so the time read back may differ from 30 by up to a
        // second, plus the frames already run.
        if (c.running) EXPECT_NEAR(area.TIME(), 30.0f, 1.1f) << c.name;
    }
}

TEST_F(RoastingBatch, SetAndResetKeepTheRecordAndTheMode) {
    StartWith(std::nullopt);
    Area().Set_Data(60.0f, kGreentea, 4, true);
    EXPECT_EQ(Saved(), "1101/" + Stamp(60) + "/True/4");
    EXPECT_EQ(Area().Get_ItemCount_FromData(), 4);
    // Reset empties the record but leaves the mode in memory, so the area still says auto here.
    // The empty record holds no mode, which is why the restart below comes back to by hand.
    Area().Reset_Data();
    EXPECT_EQ(Saved(), "");
    EXPECT_TRUE(Area().IsAuto());
    EXPECT_EQ(Area().ITEM_CODE(), 0);
    H().Restart();
    H().Step();
    // The key stays, empty: no batch, and by hand after a reload that found none.
    EXPECT_EQ(Area().ITEM_CODE(), 0);
    EXPECT_FALSE(Area().IsAuto());
}

TEST_F(RoastingBatch, ABatchEndedWhileAwayIsReadyAndAnnouncedOnce) {
    Launch();
    StartWith("1101/" + Stamp(-600) + "/False/3");
    // The screen is put up only after the load, so an end announced during the load has no screen
    // to reach and shows up as a notice alone.
    RecordingRoastingScreen& screen = ShownScreen();
    H().Step(5);
    EXPECT_EQ(Area().ITEM_COUNT(), 3);
    EXPECT_EQ(RoastNotices(), 1);
    EXPECT_EQ(std::count(screen.calls.begin(), screen.calls.end(), "EndGame"), 0)
        << "announced before the screen was shown";

    // A focus reload behind the shown screen redraws it but does not announce again.
    H().engine().SendFocus(false);
    H().engine().SendFocus(true);
    // The reload lags behind the focus event: one frame later the screen has heard nothing, and by
    // the third it has had exactly one Init. Checking both sides pins the delay as well as the
    // result.
    H().Step(1);
    EXPECT_TRUE(screen.calls.empty());
    H().Step(2);
    ASSERT_EQ(screen.calls.size(), 1u);
    EXPECT_EQ(screen.calls[0], "Init 1101 3 hand ready");
    H().Step(5);
    EXPECT_EQ(RoastNotices(), 1);
    EXPECT_EQ(screen.calls.size(), 1u);
}

TEST_F(RoastingBatch, TheCountdownRunsOnFrameTimeAndEndsOnScreenOnce) {
    StartWith(std::nullopt);
    RecordingRoastingScreen& screen = ShownScreen();
    Area().Set_Data(2.0f, kGreentea, 1, false);
    // A shop screen pauses the game's time; the batch goes on.
    engine::Time::SetTimeScale(0.0f);
    // The screen is handed the seconds left minus one. Near 0 after 40 frames therefore means one
    // of the two seconds has run, although the time scale is 0.
    H().Step(40);
    EXPECT_NEAR(screen.lastTimer, 0.0f, 0.1f);
    EXPECT_TRUE(screen.calls.empty());
    // Now 85 frames in all, a little over two seconds, so the end falls inside this stretch.
    H().Step(45);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(std::count(screen.calls.begin(), screen.calls.end(), "EndGame"), 1);
    H().Step(40);
    EXPECT_EQ(std::count(screen.calls.begin(), screen.calls.end(), "EndGame"), 1);
}

TEST_F(RoastingBatch, FocusReloadsNothingWhileTheScreenIsHidden) {
    Launch();
    StartWith("1101/" + Stamp(100) + "/False/1");
    RecordingRoastingScreen& screen = ShownScreen();
    screen.gameObject()->SetActive(false);
    H().engine().SendFocus(true);
    // One frame more than a shown screen needs to get its Init, so silence here means that no
    // reload is on its way. The batch has 100 seconds left and cannot end meanwhile.
    H().Step(4);
    EXPECT_TRUE(screen.calls.empty());
}

TEST_F(RoastingBatch, ABatchOfALeafWithoutARoastingRowIsClearedAndGivenBack) {
    StartWith(std::nullopt);
    // Taken before the bad batch is saved, because the check is on the difference: the three
    // leaves named in the record must come back on top of whatever was owned.
    const int before = Count(kFreshtea);
    SaveManager::instance()->Save_GeneralInfo(Area_Roasting::kRoastingKey, "1102/" + Stamp(50) + "/True/3");
    H().Restart();
    H().Step();
    EXPECT_EQ(Area().ITEM_CODE(), 0);
    EXPECT_EQ(Saved(), "");
    EXPECT_EQ(Count(kFreshtea), before + 3);
    EXPECT_TRUE(LogContains("has no roasting row"));
    H().Step(5);
    EXPECT_EQ(RoastNotices(), 0);
}

TEST_F(RoastingBatch, ARowShortOfItsTimesReadsZeroInsteadOfThrowing) {
    Launch();
    const std::optional<Area_Roasting::BatchRow> shipped = Area_Roasting::Get_Row(kGreentea);
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped->handSeconds, 60.0f);
    EXPECT_EQ(shipped->drainPerSecond, 4.0f);
    EXPECT_EQ(shipped->rewardCode, 1103);
    EXPECT_FALSE(Area_Roasting::Get_Row(kFreshtea));

    // Edits the loaded table in place. Get_Row sees the change at its next call, so no restart is
    // needed between the two readings.
    DataBaseManager::PostProcessInfo* row =
        DataBaseManager::instance()->m_postProcessRoastingDict.Find(std::to_string(kGreentea));
    ASSERT_TRUE(row);
    // Only the first time is left, so handSeconds stays 60 while the drain, which comes second,
    // falls from 4 to 0. The emptied reward list gives code 0. The row still counts as present.
    row->m_Time = {60};
    row->m_iRewardCode.clear();
    const std::optional<Area_Roasting::BatchRow> shortRow = Area_Roasting::Get_Row(kGreentea);
    ASSERT_TRUE(shortRow);
    EXPECT_EQ(shortRow->handSeconds, 60.0f);
    EXPECT_EQ(shortRow->drainPerSecond, 0.0f);
    EXPECT_EQ(shortRow->rewardCode, 0);
    EXPECT_TRUE(LogContains("lacks its times or reward"));
}

}  // namespace
