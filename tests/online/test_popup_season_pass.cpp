// The season pass screen on the shipped scene over a small season table,
// opened as the more menu opens it: the point, stage and date texts, which
// stages are built, the final stage's gauge and sticker, and what a tap on a
// slot does in each state (take, taken before, unreached, locked).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/text/format.h"
#include "game/core/json_manager.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/online/popup_season_pass.h"
#include "game/online/season_pass_item.h"
#include "game/online/season_pass_manager.h"
#include "tests/support/shipped_tables.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

using Track = SeasonPassManager::TYPE;

constexpr const char* kScreen = "Canvas/SeasonPass";
constexpr const char* kStages = "Canvas/SeasonPass/Scroll/Viewport/Content/Items";
constexpr const char* kFinalItem = "item_videotimer";

std::string At(const std::string& part) { return std::string(kScreen) + "/" + part; }
std::string StageAt(const std::string& part) { return std::string(kStages) + "/" + part; }

class SeasonScreen : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
        // Stage 2's free reward is unknown, so it is not built; stage 3's pass
        // reward is two items; the last row is the repeatable final stage.
        UsePackagedTable("JsonSeasonPass", engine::Json::parse(R"([
            {"Code": "SP_2112_01", "Level": "1", "Need": "10", "Gain": "Heart", "GainCount": "",
             "SpeGain": "Dollar", "SpeGainCount": "500"},
            {"Code": "SP_2112_02", "Level": "2", "Need": "20", "Gain": "NoSuchReward", "GainCount": "1",
             "SpeGain": "Heart", "SpeGainCount": "3"},
            {"Code": "SP_2112_03", "Level": "3", "Need": "25", "Gain": "Dollar", "GainCount": "300",
             "SpeGain": "Heart,Dollar", "SpeGainCount": ""},
            {"Code": "SP_2112_04", "Level": "Last", "Need": "30", "Gain": "item_videotimer", "GainCount": "1",
             "SpeGain": "", "SpeGainCount": ""},
            {"Code": "SP_2111_01", "Level": "1", "Need": "5", "Gain": "Heart", "GainCount": "9"}])"));
        m_options.settings[SeasonPassManager::kSetting] = "SP_2112";
    }

    // A new game in the season holding these points (and the pass), the screen open.
    void Open(int points, bool pass = false, int finalOwned = 0) {
        Launch();
        Give("Starpowder", points);
        if (pass) Give("SeasonPass", 1);
        if (finalOwned > 0) Give(kFinalItem, finalOwned);
        Season().Display_SeasonPass();
        H().Step(3);
        ASSERT_TRUE(Active(kScreen));
    }
    void Tap(const std::string& path) {
        std::string error;
        ASSERT_TRUE(H().Tap(path, &error)) << path << ": " << error;
        H().Step();
    }
    // The item card's text when it is open, else "".
    std::string ItemCard() {
        const std::string content = std::string(ui_test::kItem) + "/Content";
        return Active(ui_test::kItem) ? TextAt(content) : "";
    }
    static std::string Text(const char* code) { return Popups()->GetOutputContext(code); }
    static SeasonPassManager& Season() { return *SeasonPassManager::instance(); }
    static int Count(const char* name) { return ItemManager::instance()->Get_ItemCount(name); }
    static void Give(const char* name, int n) {
        ItemManager* items = ItemManager::instance();
        items->Add_Item(items->Get_ItemInfo(name), static_cast<uint32_t>(n));
    }
    static std::string Mask(Track track) {
        return SaveManager::instance()->Get_GeneralInfo(SeasonPassManager::TrackKey(track));
    }
};

TEST_F(SeasonScreen, PointsStagesAndTheFinalStageFollowThePoints) {
    struct Case {
        int points;
        int finalOwned;
        const char* pointText;
        const char* stageText;
        bool finalReached;
        float finalFill;
        const char* sticker;
    };
    const Case cases[] = {
        {15, 0, "15/20", "2", false, 0.85f, "1"},
        {29, 0, "29/30", "Last", false, 0.99f, "1"},
        {30, 0, "30/30", "Last", true, 1.0f, "1"},
        // Each final reward owned asks 100 more points.
        {120, 1, "120/30", "Last", false, 0.9f, "0"},
        {250, 1, "250/30", "Last", true, 1.0f, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        FreshSave();
        Open(c.points, false, c.finalOwned);
        EXPECT_EQ(TextAt(At("PointText")), c.pointText);
        EXPECT_EQ(TextAt(At("StageText")), c.stageText);
        EXPECT_EQ(TextAt(At("DateText")), "~ 21.12.26");
        EXPECT_EQ(Active(StageAt("Last/Receive")), c.finalReached);
        EXPECT_NEAR(Get<engine::Image>(StageAt("Last/LastGaugeBack/LastGauge"))->fillAmount(), c.finalFill, 1e-4);
        EXPECT_EQ(Get<PopupSeasonPass>(kScreen)->m_getCount_sticker, c.sticker);
        EXPECT_EQ(TextAt(StageAt("Last/Sticker")), c.sticker);
    }
    // A stage whose free reward the item table lacks is left out and logged.
    EXPECT_TRUE(H().Find(StageAt("Stage1")));
    EXPECT_FALSE(H().Find(StageAt("Stage2")));
    EXPECT_TRUE(H().Find(StageAt("Stage3")));
    EXPECT_TRUE(LogContains("NoSuchReward"));
    // An empty count cell grants one; a two-item pass reward shows a copy.
    EXPECT_EQ(Get<SeasonPassItem>(StageAt("Stage1/Free"))->m_itemCount, 1);
    EXPECT_TRUE(H().Find(StageAt("Stage3/Pay/Item2")));
}

TEST_F(SeasonScreen, ASlotTapTakesOffersOrExplains) {
    struct Case {
        const char* name;
        int points;
        bool pass;
        const char* freeMask;  // saved before the screen opens
        const char* slot;
        const char* card;  // the item card's text code, or nullptr for a grant
        int hearts;        // hearts gained
        int dollars;       // hundredths gained
        const char* freeAfter;
        const char* payAfter;
    };
    const Case cases[] = {
        {"a reached free reward", 12, false, "", "Stage1/Free", nullptr, 1, 0, "2", ""},
        {"the same reward again", 12, false, "2", "Stage1/Free", "itempopup0025_content", 0, 0, "2", ""},
        {"an unreached free reward", 5, false, "", "Stage1/Free", "itempopup0028_content", 0, 0, "", ""},
        {"a reached pass reward without the pass", 12, false, "", "Stage1/Pay", "itempopup0023_content", 0, 0, "",
         ""},
        {"an unreached pass reward without the pass", 5, false, "", "Stage3/Pay", "itempopup0029_content", 0, 0, "",
         ""},
        {"a two-item pass reward with the pass", 26, true, "", "Stage3/Pay", nullptr, 1, 1, "", "8"},
        {"the final reward is not marked", 30, false, "", "Last", nullptr, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshSave();
        Launch();
        SaveManager::instance()->Save_GeneralInfo(SeasonPassManager::TrackKey(Track::free), c.freeMask);
        Open(c.points, c.pass);
        const int hearts = Count("Heart"), dollars = Count("Dollar"), finals = Count(kFinalItem);
        // The final stage ends the list: scrolled into view first.
        Get<engine::ScrollRect>(At("Scroll"))->SetVerticalNormalizedPosition(std::string(c.slot) == "Last" ? 0 : 1);
        H().Step();
        Tap(StageAt(c.slot));
        EXPECT_EQ(ItemCard(), c.card ? Text(c.card) : "");
        EXPECT_EQ(Count("Heart") - hearts, c.hearts);
        EXPECT_EQ(Count("Dollar") - dollars, c.dollars);
        EXPECT_EQ(Mask(Track::free), c.freeAfter);
        EXPECT_EQ(Mask(Track::pay), c.payAfter);
        if (std::string(c.slot) == "Last") {
            EXPECT_EQ(Count(kFinalItem) - finals, 1);
            // One owned now asks 100 more points: the slot closes.
            EXPECT_FALSE(Active(StageAt("Last/Receive")));
        } else {
            // Only the locked offer leaves its button; a take hides it at once.
            const bool offered = c.card && std::string(c.card) == "itempopup0023_content";
            EXPECT_EQ(Active(StageAt(std::string(c.slot) + "/Receive")), offered);
        }
    }
}

// Stage 28 of the winter season gives a head piece and the season's coaster;
// players who took it before the coaster existed may still claim the coaster
// once, and a coaster already owned comes back as 20 hearts.
class CoasterStage : public SeasonScreen {
protected:
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
        namespace fs = std::filesystem;
        const fs::path data = testing_support::FreshDir(testing_support::TestName() + "-coaster");
        testing_support::LinkShippedData(data, {"Json/JsonSeasonPass"});
        engine::Json rows = engine::Json::array();
        for (int stage = 1; stage <= 28; ++stage)
            rows.push_back({{"Code", "SP_2112_" + std::to_string(stage)}, {"Level", std::to_string(stage)},
                            {"Need", std::to_string(stage)}, {"Gain", "Heart"}, {"GainCount", "1"},
                            {"SpeGain", stage == 28 ? "head_a_2,coaster_21xmas" : "Heart"}, {"SpeGainCount", "1"}});
        rows.push_back({{"Code", "SP_2112_29"}, {"Level", "Last"}, {"Need", "300"}, {"Gain", "Badge_SP_2112"}});
        ASSERT_TRUE(engine::files::WriteAllAtomic((data / "Json/JsonSeasonPass").string(),
                                                  JsonManager::EncryptionString(rows.dump())));
        m_options.dataDir = data.string();
        m_options.settings[SeasonPassManager::kSetting] = "SP_2112";
    }
};

TEST_F(CoasterStage, ALateCoasterIsClaimedOnceOrRefundedInHearts) {
    struct Case {
        const char* name;
        bool takenBefore;  // stage 28 marked on the pass track
        bool ownsCoaster;
        int coasters;  // gained
        int hearts;
        int heads;
    };
    const Case cases[] = {
        {"taken before, no coaster", true, false, 1, 0, 0},
        {"taken before, a coaster owned", true, true, 0, 20, 0},
        {"a first take, a coaster owned", false, true, 0, 20, 1},
        {"a first take", false, false, 1, 0, 1},
    };
    const std::string slot = StageAt("Stage28/Pay");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshSave();
        Launch();
        if (c.takenBefore)
            SaveManager::instance()->Save_GeneralInfo(SeasonPassManager::TrackKey(Track::pay),
                                                      std::to_string(1 << 28));
        if (c.ownsCoaster) Give("coaster_21xmas", 1);
        Open(40, true);
        Get<engine::ScrollRect>(At("Scroll"))->SetVerticalNormalizedPosition(0);
        H().Step();
        // Taken before or not, the slot offers what is left to claim.
        ASSERT_TRUE(Active(slot + "/Receive"));
        const int coasters = Count("coaster_21xmas"), hearts = Count("Heart"), heads = Count("head_a_2");
        Tap(slot);
        EXPECT_EQ(Count("coaster_21xmas") - coasters, c.coasters);
        EXPECT_EQ(Count("Heart") - hearts, c.hearts);
        EXPECT_EQ(Count("head_a_2") - heads, c.heads);
        EXPECT_EQ(SaveManager::instance()->Get_GeneralInfo(SeasonPassItem::kReciveCosterKey), "True");
        if (c.hearts > 0)
            EXPECT_EQ(TextAt(std::string(ui_test::kToast) + "/Text"),
                      engine::FormatSafe(Text("toast_0260"), "20"));
        EXPECT_FALSE(Active(slot + "/Receive"));
        // A second tap finds nothing left to claim.
        Popups()->OnClick_RightBox();
        H().Step();
        Tap(slot);
        EXPECT_EQ(Count("coaster_21xmas") - coasters, c.coasters);
        EXPECT_EQ(ItemCard(), Text("itempopup0025_content"));
    }
}

}  // namespace
