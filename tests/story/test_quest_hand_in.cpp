// The hand-in of a quest row over a new game: what a cleared quest takes
// (owned items or else tray drinks, shelf dolls by set, nothing for the quests
// that only show their needs), the rewards it grants, and the receipts the
// customer stories read.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/text/text.h"
#include "game/dolls/doll_object.h"
#include "game/items/customer_records.h"
#include "game/story/button_quest.h"
#include "game/ui/popups/random_scroll_effect.h"
#include "tests/story/detect_scene_test.h"

namespace {

using quest_test::Json;
using quest_test::Row;

constexpr const char* kOwner = "customer6";  // its chapters ask for Greentea_1, in story and chat

// The papers of set N in one thread of the head paper's colour make the set doll Doll_N.
const std::map<int, const char*> kSetThread = {{1, "thread_27"}, {5, "thread_9"}, {6, "thread_18"}};

class HandIn : public story_test::DetectScene {
protected:
    // A row of the page bound to a quest added to the table.
    ButtonQuest* RowFor(const std::string& code, const std::string& kind, const Json& cells, int randItem = -1) {
        Json row = Row(code, kind, "", cells);
        if (!cells.contains("Owner")) row["Owner"] = kOwner;
        Quests().Add_QuestData(FillRow<questData>(row));
        ButtonQuest* button = engine::GameObject::Create("Row_" + code)->AddComponent<ButtonQuest>();
        button->Bind(Quests().Get_QuestData(code), randItem);
        return button;
    }
    static int Code(const std::string& name) { return Item(name)->m_iItemCode; }
    // A doll of set N on a shelf key; hp 0..100 makes it special.
    static void ShelfDoll(const std::string& key, int set, int hp = -1) {
        std::vector<int> papers, threads;
        for (const char* part : {"head", "body", "ear", "leg", "tail"}) {
            papers.push_back(Code(std::string("paper_") + part + "_" + std::to_string(set)));
            threads.push_back(Code(kSetThread.at(set)));
        }
        ASSERT_TRUE(SaveManager::instance()->Save_DollInfo(key, "Doll " + key, papers, threads, hp, false));
    }
    static DollShelf& Shelf() {
        DollShelf* shelf = DollShelf::OfWorkshop();
        EXPECT_NE(shelf, nullptr);
        return *shelf;
    }
    static void ReloadShelf() { Shelf().Load_Data(); }
    static int Ordinary(int set) { return Shelf().Get_DollCount(Code("Doll_" + std::to_string(set)), false); }
    static int Special(int set) {
        const int code = Code("Doll_" + std::to_string(set));
        return Shelf().Get_DollCount(code, true) - Shelf().Get_DollCount(code, false);
    }
    static int TrayHolds(const std::string& tea) { return Tray()->Get_InventoryItemCount(Code(tea)); }
    // The customer's story chapters ask for these items instead of their own (a new game follows).
    void StoryAsks(const std::vector<std::string>& items) {
        namespace fs = std::filesystem;
        const std::string name = std::string("Json_") + kOwner + "_Story_cn.json";
        std::optional<std::string> text =
            engine::files::ReadAll(std::string(CAFE_GAME_DATA_DIR) + "/MySelfJson/" + name);
        ASSERT_TRUE(text);
        Json story = Json::parse(*text);
        for (auto& entry : story.items())
            if (Json& row = entry.value(); row["Templet"] == "Title") {
                row["RequireItem"] = engine::Join(items, ",");
                row["RequireItemCount"] = "1";
            }
        const fs::path file = fs::path(m_questData) / "MySelfJson" / name;
        fs::remove(file);
        ASSERT_TRUE(engine::files::WriteAllAtomic(file.string(), story.dump()));
        NewGame();
    }
};

TEST_F(HandIn, RewardsGrantTheirCountsWithHeartsCappedAndTheRowRewritten) {
    struct Case {
        const char* gains;
        const char* counts;
        int dollars, hearts;      // granted
        const char* countsAfter;  // the row's counts after the hand-in
    };
    const Case cases[] = {
        {"Heart", "25", 0, 20, "20"},
        {"Heart", "20", 0, 20, "20"},
        {"Heart", "19", 0, 19, "19"},
        {"Dollar,Heart", "1500,", 1500, 1, "1500,1"},    // an empty count reads 1
        {"Dollar,Heart", "800", 800, 1, "800,1"},        // so does a missing one; the others keep theirs
        {"Heart,Dollar", "{1}잔,-5", 0, 0, "{1}잔,-5"},  // no number, or below 1: nothing
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gains) + " " + c.counts);
        const std::string code = "NQuest_03" + std::to_string(10 + n++);
        ButtonQuest* row = RowFor(code, "NormalQuest", {{"GainItem", c.gains}, {"GainItemCount", c.counts}});
        ItemManager* items = ItemManager::instance();
        const int dollars = items->Dollar(), hearts = items->Heart();
        const int earned = engine::ParseIntOr(General("EarningAmount"), 0);
        row->GetReward();
        EXPECT_EQ(items->Dollar() - dollars, c.dollars);
        EXPECT_EQ(items->Heart() - hearts, c.hearts);
        EXPECT_EQ(engine::ParseIntOr(General("EarningAmount"), 0) - earned, c.dollars);
        EXPECT_EQ(engine::Join(Quests().Get_QuestData(code)->Gainitemcount(), ","), c.countsAfter);
    }
}

TEST_F(HandIn, RewardIconsNameTheItemsTheTableHas) {
    ButtonQuest* row = RowFor("NQuest_0320", "NormalQuest",
                              {{"GainItem", "Dollar,nothing_such,,Heart"}, {"GainItemCount", "1,1,1,1"}});
    EXPECT_EQ(row->GetRewardItemCode(), (std::vector<int>{Code("Dollar"), 0, 0, Code("Heart")}));
}

TEST_F(HandIn, FinishedDrinkRewardsPayByTheRandomDrinksPrice) {
    struct Case {
        const char* code;
        int count;  // of the random item
        int paid;
    };
    // Greentea_Leaf costs 150 hundredths.
    const Case cases[] = {{"RQuest_0001", 4, 600},
                          {"RQuest_0002", 4, 600},
                          {"RQuest_0004", 3, 675},
                          {"RQuest_0007", 1, 225},
                          {"RQuest_0010", 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Quests().m_QuestRandomItems[c.code] = std::to_string(Code("Greentea_Leaf")) + "/" + std::to_string(c.count);
        ButtonQuest* row = RowFor(c.code, "RepeatQuest", {{"GainItem", "Dollar"}, {"GainItemCount", "완성"}});
        const int dollars = ItemManager::instance()->Dollar();
        const int earned = engine::ParseIntOr(General("EarningAmount"), 0);
        row->GetReward();
        EXPECT_EQ(ItemManager::instance()->Dollar() - dollars, c.paid);
        EXPECT_EQ(engine::ParseIntOr(General("EarningAmount"), 0) - earned, c.paid);
    }
}

TEST_F(HandIn, TheRouletteQuestSpinsInsteadOfGranting) {
    ButtonQuest* row = RowFor("DQuest_0001", "DailyQuest", {{"GainItem", "Heart"}, {"GainItemCount", "5"}});
    const int hearts = ItemManager::instance()->Heart();
    row->GetReward();
    EXPECT_TRUE(Get<RandomScrollEffect>(std::string(ui_test::kPopups) + "/Roulette")->IsSpinning());
    EXPECT_EQ(ItemManager::instance()->Heart(), hearts);
}

TEST_F(HandIn, OwnedItemsFirstTheTrayOnlyWhenThePlayerLacksAndReceiptsOnlyFromTheTray) {
    struct Case {
        int held, tray;
        int heldAfter, trayAfter;
        const char* receipt;  // story and chat
    };
    const Case cases[] = {
        {3, 3, 0, 3, ""},
        {5, 0, 2, 0, ""},
        {1, 3, 1, 0, "Greentea_1,3"},
        {2, 2, 2, 2, ""},  // neither holds three: never partly from each
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("held " + std::to_string(c.held) + " tray " + std::to_string(c.tray));
        NewGame();
        Hold("Greentea_1", c.held);
        OnTray("Greentea_1", c.tray);
        RowFor("NQuest_0330", "NormalQuest", {{"NeedItem", "Greentea_1"}, {"NeedItemCount", "3"}})->ClearQuest();
        EXPECT_EQ(Held("Greentea_1"), c.heldAfter);
        EXPECT_EQ(TrayHolds("Greentea_1"), c.trayAfter);
        EXPECT_EQ(General("customer6_require"), c.receipt);
        EXPECT_EQ(General("customer6_requireChat"), c.receipt);
    }
}

TEST_F(HandIn, ATrayDrinkCountsForTheGradesTheChaptersName) {
    struct Case {
        std::vector<std::string> asked;
        const char* story;
    };
    const Case cases[] = {
        {{"Water_1", "Greentea_1", "Greentea_2"}, "Greentea_1,2/Greentea_2,2"},
        {{"Water_1", "Greentea_1"}, "Greentea_1,2"},
        {{"Water_1"}, ""},  // a drink the chapters do not name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        StoryAsks(c.asked);
        OnTray("Greentea_2", 2);
        RowFor("MQuest_0340", "MandatoryQuest", {{"NeedItem", "Greentea_2"}, {"NeedItemCount", "2"}})->ClearQuest();
        EXPECT_EQ(TrayHolds("Greentea_2"), 0);
        EXPECT_EQ(General("customer6_require"), c.story);
        EXPECT_EQ(General("customer6_requireChat"), "Greentea_1,2");  // the chat names grade 1 only
    }
}

TEST_F(HandIn, ARecordRaisesItsEntryOrAppendsOne) {
    struct Case {
        const char* before;
        const char* name;
        int count;
        const char* after;
    };
    const Case cases[] = {
        {"A,1/B,2", "B", 3, "A,1/B,5"}, {"A,1/B,2", "C", 1, "A,1/B,2/C,1"}, {"", "A", 2, "A,2"},
        {"A,", "A", 2, "A,2"},      // an empty count is the given one alone
        {"A,lots", "A", 2, "A,2"},  // one that is no number counts from 0
        {"A,1", "A", 0, "A,1"},     // nothing to add
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " + " + c.name);
        SaveManager::instance()->Save_GeneralInfo("customer6_require", c.before);
        ButtonQuest::Save_CustomerItemInfo("customer6", c.name, "_require", c.count);
        EXPECT_EQ(General("customer6_require"), c.after);
    }
}

TEST_F(HandIn, ShowOnlyQuestsTakeNothingWhereOthersTakeTheirNeeds) {
    struct Case {
        const char* code;
        bool takes;
    };
    for (const Case c : {Case{"MQuest_0028", false}, Case{"MQuest_0029", false}, Case{"MQuest_0033", false},
                         Case{"MQuest_0034", true}}) {
        SCOPED_TRACE(c.code);
        NewGame();
        Hold("spethread_27", 2);
        ShelfDoll("11", 1);
        ShelfDoll("12", 6);
        ReloadShelf();
        RowFor(c.code, "MandatoryQuest", {{"NeedItem", "spethread_27,Doll_1,Doll_6"}, {"NeedItemCount", "1,1,1"}})
            ->ClearQuest();
        EXPECT_EQ(Held("spethread_27"), c.takes ? 1 : 2);
        EXPECT_EQ(Ordinary(1), c.takes ? 0 : 1);
        EXPECT_EQ(Ordinary(6), c.takes ? 0 : 1);
    }
}

TEST_F(HandIn, TheFifthSetQuestTakesOneOrdinaryDollOfSetFiveOnly) {
    ShelfDoll("11", 5, 80);  // special, first on the shelf
    ShelfDoll("12", 5);
    ShelfDoll("13", 5);
    ShelfDoll("14", 1);
    ReloadShelf();
    RowFor("MQuest_0032", "MandatoryQuest", {{"NeedItem", "Doll_1"}, {"NeedItemCount", "1"}})->ClearQuest();
    EXPECT_EQ(Ordinary(5), 1);
    EXPECT_EQ(Special(5), 1);
    EXPECT_EQ(Ordinary(1), 1);
}

TEST_F(HandIn, TheDollSetsQuestTakesCompleteSetsOfOrdinaryDollsOnly) {
    // Needs two of set 1, one of set 5, two of set 6; a special doll stands first in sets 5 and 6.
    ShelfDoll("11", 1);
    ShelfDoll("12", 1);
    ShelfDoll("13", 5, 90);
    ShelfDoll("14", 5);
    ShelfDoll("15", 6, 90);
    ShelfDoll("16", 6);
    ReloadShelf();
    Quests().m_QuestRandomItems["RQuest_0020"] = std::to_string(Code("Doll_1")) + "," + std::to_string(Code("Doll_5")) +
                                                 "," + std::to_string(Code("Doll_6")) + "/2,1,2";
    RowFor("RQuest_0020", "RepeatQuest", {{"NeedItem", "{0},{0},{0}"}, {"NeedItemCount", "2,1,2"}})->ClearQuest();
    EXPECT_EQ(Ordinary(1), 0);
    EXPECT_EQ(Ordinary(5), 0);
    EXPECT_EQ(Special(5), 1);
    EXPECT_EQ(Ordinary(6), 1);  // one short: the set stays whole
    EXPECT_EQ(Special(6), 1);
}

TEST_F(HandIn, RepeatQuestsTakeTheirRandomItem) {
    struct Case {
        const char* needItem;
        const char* needCount;
        const char* random;  // "<item>/<count>", item by name
        int held, tray;
        int heldAfter, trayAfter;
        const char* receipt;
    };
    const Case cases[] = {
        {"{0}", "{1}잔", "Greentea_1/2", 0, 2, 0, 0, "Greentea_1,2"},  // the random count, from the tray
        {"{0}", "{1}잔", "Greentea_1/2", 3, 2, 1, 2, ""},
        {"완성차", "1", "Greentea_1/2", 2, 0, 0, 0, ""},
        {"{0}", "{1}잔", "Greentea_1", 1, 1, 1, 1, ""},            // no random count: nothing, never a gift
        {"{0}", "2", "Greentea_1/4", 0, 2, 0, 0, "Greentea_1,2"},  // the receipt is what was taken
        {"Greentea_1", "2", "", 2, 0, 0, 0, ""},                   // no random item: the row's own need
        {"Greentea_1", "x", "", 2, 0, 2, 0, ""},                   // a count that is no number takes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.needItem) + " " + c.needCount + " " + c.random);
        NewGame();
        Hold("Greentea_1", c.held);
        OnTray("Greentea_1", c.tray);
        const std::string random = c.random;
        if (!random.empty())
            Quests().m_QuestRandomItems["RQuest_0003"] =
                std::to_string(Code(random.substr(0, random.find('/')))) +
                (random.find('/') == std::string::npos ? "" : random.substr(random.find('/')));
        RowFor("RQuest_0003", "RepeatQuest", {{"NeedItem", c.needItem}, {"NeedItemCount", c.needCount}})->ClearQuest();
        EXPECT_EQ(Held("Greentea_1"), c.heldAfter);
        EXPECT_EQ(TrayHolds("Greentea_1"), c.trayAfter);
        EXPECT_EQ(General("customer6_require"), c.receipt);
    }
}

TEST_F(HandIn, ARepeatQuestsRandomDollIsTakenFromTheShelvesWhenTheyHoldEnough) {
    struct Case {
        int dolls, needed, left;
    };
    for (const Case c : {Case{2, 2, 0}, Case{1, 2, 1}}) {
        SCOPED_TRACE(std::to_string(c.dolls) + " of " + std::to_string(c.needed));
        NewGame();
        for (int i = 0; i < c.dolls; ++i) ShelfDoll("1" + std::to_string(i + 1), 6);
        ReloadShelf();
        Quests().m_QuestRandomItems["RQuest_0016"] = std::to_string(Code("Doll_6")) + "/1";
        RowFor("RQuest_0016", "RepeatQuest", {{"NeedItem", "{0}"}, {"NeedItemCount", std::to_string(c.needed)}})
            ->ClearQuest();
        EXPECT_EQ(Ordinary(6), c.left);
    }
}

}  // namespace
