// The season pass manager in scene "Main": what a start does to saved season
// progress, the stage marks, the shop's season questions, the points the
// stations award, the shipped season's rows and the end countdown.
#include <gtest/gtest.h>

#include <string>

#include "engine/text/datetime.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/online/season_pass_manager.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

using Track = SeasonPassManager::TYPE;

class SeasonPass : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
    }
    void StartWith(const std::string& code) {
        m_options.settings[SeasonPassManager::kSetting] = code;
        Launch();
    }
    static SeasonPassManager& Season() { return *SeasonPassManager::instance(); }
    static SaveManager& Saves() { return *SaveManager::instance(); }
    static int Count(const char* name) { return ItemManager::instance()->Get_ItemCount(name); }
    static void Give(const char* name, int n) {
        ItemManager* items = ItemManager::instance();
        items->Add_Item(items->Get_ItemInfo(name), static_cast<uint32_t>(n));
    }
};

// A saved state, then a start under a season code: what survives. Before the
// end moment a start weighs the marks; after it every start clears a season
// that is not running or whose start was never handled.
TEST_F(SeasonPass, StartClearsOnlyAnotherSeasonsProgress) {
    struct Case {
        const char* name;
        bool pastEnd;             // the clock after the end moment
        const char* savedSeason;  // "CurrentSeason"
        bool startHandled;        // "<code>Start" = "True"
        const char* mask;         // both tracks
        const char* runCode;      // the setting
        bool cleared;
    };
    const Case cases[] = {
        {"an earlier season's progress", false, "SP_2110", false, "8", "SP_2111", true},
        {"no season recorded yet", false, "", false, "8", "SP_2112", true},
        {"the same season, already started", true, "SP_2112", true, "8", "SP_2112", false},
        // Stage 1's pass reward counts, was never owned and is marked taken
        // with enough points: the mark is stale.
        {"a stale mark before the start was handled", false, "SP_2112", false, "2", "SP_2112", true},
        {"sound marks before the start was handled", false, "SP_2112", false, "0", "SP_2112", false},
        {"an unhandled start after the end moment", true, "SP_2112", false, "0", "SP_2112", true},
        {"no season runs after the end moment", true, "SP_2112", true, "8", "none", true},
        {"no season runs before the end moment", false, "SP_2112", true, "8", "none", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshSave();
        if (c.pastEnd)
            engine::DeviceClock::Reset();
        else
            engine::DeviceClock::SetFixedUtc(engine::DateTime(2021, 11, 20, 12, 0, 0, engine::DateTimeKind::Utc));
        StartWith("none");
        Saves().Save_GeneralInfo("CurrentSeason", c.savedSeason);
        const std::string code = c.runCode == std::string("none") ? "" : c.runCode;
        Saves().Save_GeneralInfo(code + "Start", c.startHandled ? "True" : "");
        Saves().Save_GeneralInfo("SeasonPass_free", c.mask);
        Saves().Save_GeneralInfo("SeasonPass_pay", c.mask);
        Give("Starpowder", 50);
        Give("SeasonPass", 1);
        Give("SeasonPass_2105", 1);

        StartWith(c.runCode);
        EXPECT_EQ(Count("Starpowder"), c.cleared ? 0 : 50);
        EXPECT_EQ(Count("SeasonPass"), c.cleared ? 0 : 1);
        EXPECT_EQ(Count("SeasonPass_2105"), c.cleared ? 0 : 1);
        EXPECT_EQ(Saves().Get_GeneralInfo("SeasonPass_free"), c.cleared ? "" : c.mask);
        if (code.empty()) continue;
        EXPECT_EQ(Saves().Get_GeneralInfo("CurrentSeason"), code);
        EXPECT_EQ(Saves().Get_GeneralInfo(code + "Start"), "True");

        // A second start of the same season keeps what was earned since.
        Give("Starpowder", 7);
        Season().Save_Receive(2, Track::free);
        StartWith(c.runCode);
        EXPECT_EQ(Count("Starpowder"), c.cleared ? 7 : 57);
        EXPECT_FALSE(Season().CanReceive(2, Track::free));
    }
}

TEST_F(SeasonPass, StageMarksAreBitsAndABadMaskCountsAsTaken) {
    StartWith("SP_2112");
    Season().Save_Receive(3, Track::free);
    EXPECT_EQ(Saves().Get_GeneralInfo("SeasonPass_free"), "8");
    Season().Save_Receive(1, Track::free);
    EXPECT_EQ(Saves().Get_GeneralInfo("SeasonPass_free"), "10");
    EXPECT_FALSE(Season().CanReceive(3, Track::free));
    EXPECT_TRUE(Season().CanReceive(2, Track::free));
    EXPECT_TRUE(Season().CanReceive(3, Track::pay));

    Saves().Save_GeneralInfo("SeasonPass_pay", "lots");
    EXPECT_FALSE(Season().CanReceive(5, Track::pay));
    Season().Save_Receive(2, Track::pay);
    EXPECT_EQ(Saves().Get_GeneralInfo("SeasonPass_pay"), "4");
    Season().Save_Receive(30, Track::pay);
    EXPECT_FALSE(Season().CanReceive(30, Track::pay));
    EXPECT_TRUE(Season().CanReceive(29, Track::pay));
}

TEST_F(SeasonPass, ShopSeasonQuestions) {
    StartWith("SP_2111");
    struct Prev {
        const char* running;
        const char* key;
        bool prev;
    };
    for (const Prev& c : {Prev{"SP_2111", "SP_2110", true}, Prev{"SP_2111", "SP_2111", true},
                          Prev{"SP_2111", "SP_2112", false}, Prev{"", "SP_2104", true}, Prev{"", "SP_2105", false},
                          Prev{"SP_2111", "SP2110", false}, Prev{"SP_2111", "SP_x", false}}) {
        Season().Set_CurrentCode(c.running);
        EXPECT_EQ(Season().Is_PrevSeasonItem(c.key), c.prev) << c.running << " / " << c.key;
    }
    struct Sale {
        const char* code;
        int day;
        bool shown;
    };
    for (const Sale& c : {Sale{"SP_2110", 20211026, true}, Sale{"SP_2110", 20211027, false},
                          Sale{"SP_2104", 20210602, false}, Sale{"SP_2112", 20991231, true},
                          Sale{"Halloween", 20991231, true}})
        EXPECT_EQ(SeasonPassManager::Can_Display(c.code, c.day), c.shown) << c.code << " on " << c.day;
}

TEST_F(SeasonPass, StationsAwardPointsOnlyWhileASeasonRuns) {
    StartWith("none");
    Season().Get_Star(3);
    Season().Get_Star_forPopup(2);
    EXPECT_EQ(Count("Starpowder"), 0);
    Season().Display_SeasonPass();
    EXPECT_FALSE(Season().m_seasonPass.get() && Season().m_seasonPass->activeSelf());

    StartWith("SP_2112");
    Season().Get_Star(3);
    Season().Get_Star_forPopup(2);
    Season().Get_Star_forPopup(1, {1.0f, 2.0f, 0.0f});
    Season().Get_Star_forToast({0.0f, 0.0f, 0.0f}, 4);
    H().Step(5);
    EXPECT_EQ(Count("Starpowder"), 10);
}

TEST_F(SeasonPass, ShippedSeasonRows) {
    StartWith("SP_2112");
    const std::vector<SeasonPassLevel> rows = LoadSeasonPassRows("SP_2112");
    ASSERT_EQ(rows.size(), 29u);  // 28 stages and the final one
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].m_code.rfind("SP_2112", 0), 0u) << i;
        if (i > 0) EXPECT_GT(rows[i].m_need, rows[i - 1].m_need) << i;
        ItemManager* items = ItemManager::instance();
        if (!rows[i].m_gain.empty()) EXPECT_TRUE(items->Get_ItemInfo(rows[i].m_gain)) << rows[i].m_gain;
    }
    EXPECT_EQ(rows[27].m_speGain.substr(rows[27].m_speGain.find(',') + 1), "coaster_21xmas");
    EXPECT_TRUE(LoadSeasonPassRows("").empty());
    EXPECT_FALSE(LoadSeasonPassRows("SP_2111").empty());
}

TEST_F(SeasonPass, MalformedNumbersLeaveTheRowOutOrReadOne) {
    UsePackagedTable("JsonSeasonPass", engine::Json::parse(R"([
        {"Code": "SP_2112_01", "Level": "1", "Need": "10", "Gain": "Heart", "GainCount": "many"},
        {"Code": "SP_2112_02", "Level": "2", "Need": "twenty", "Gain": "Heart", "GainCount": "2"},
        {"Code": "SP_2112_03", "Level": "3", "Need": "30", "Gain": "Heart", "GainCount": ""},
        {"Code": "SP_2111_01", "Level": "1", "Need": "5", "Gain": "Heart", "GainCount": "3"}])"));
    StartWith("SP_2112");
    const std::vector<SeasonPassLevel>& rows = Season().Get_SeasonPassData();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].m_gainCount, 1);
    EXPECT_EQ(rows[1].m_level, "3");
    EXPECT_EQ(rows[1].m_gainCount, 1);
    EXPECT_TRUE(LogContains("Need \"twenty\""));
}

TEST_F(SeasonPass, EndCountdownHidesAnOpenScreenOnce) {
    engine::DeviceClock::SetFixedUtc(engine::DateTime(2021, 11, 23, 14, 59, 58, engine::DateTimeKind::Utc));
    StartWith("SP_2112");
    ASSERT_TRUE(Season().m_isFirst);
    ASSERT_GT(Season().m_time, 0.0f);
    Season().Display_SeasonPass();
    ASSERT_TRUE(Season().m_seasonPass.get() && Season().m_seasonPass->activeSelf());
    Give("Starpowder", 5);
    H().Step(400);
    EXPECT_FALSE(Season().m_isFirst);
    EXPECT_FALSE(Season().m_seasonPass->activeSelf());
    // The season's start was handled, so the end keeps its points; a second
    // opening stays open.
    EXPECT_EQ(Count("Starpowder"), 5);
    Season().Display_SeasonPass();
    H().Step(60);
    EXPECT_TRUE(Season().m_seasonPass->activeSelf());
}

}  // namespace
