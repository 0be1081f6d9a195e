// Repeat quests: which one the hall is offered and when, the random item and
// count each one asks for, how the stored items read back (malformed ones as
// nothing), and a restart that keeps an active quest's item.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/harness.h"
#include "engine/math/random.h"
#include "game/core/database_manager.h"
#include "game/hall/bill_chat_box.h"
#include "game/hall/hall_customer.h"
#include "game/items/item_manager.h"
#include "tests/story/repeat_scene_test.h"

namespace {

using namespace repeat_test;
using Codes = std::vector<std::string>;
using Ints = std::vector<int>;

using RepeatQuests = RepeatScene;

TEST_F(RepeatQuests, TheRulesKeepOneQuestOfEachGroupAndWaitForPrerequisites) {
    // RQuest_0001 joins once MQuest_0001 is done; RQuest_0008 waits for MQuest_0002.
    EXPECT_EQ(Q().m_RepeatQuests, (Codes{"RQuest_0003", "RQuest_0004", "RQuest_0005", "RQuest_0016", "RQuest_0017",
                                         "RQuest_0020", "RQuest_0001"}));
    struct Case {
        Codes active;
        const char* code;
        bool canOut;
    };
    // RQuest_0003 shuts out 0005 and 0001 but not 0016, and 0016 shuts out 0017 but not 0004, so
    // these are two groups. RQuest_0020 is free with both active. A waiting quest and an unknown
    // code are refused even with nothing in progress.
    const Case cases[] = {
        {{}, "RQuest_0005", true},
        {{"RQuest_0003"}, "RQuest_0005", false},
        {{"RQuest_0003"}, "RQuest_0001", false},
        {{"RQuest_0003"}, "RQuest_0016", true},
        {{"RQuest_0016"}, "RQuest_0017", false},
        {{"RQuest_0016"}, "RQuest_0004", true},
        {{"RQuest_0003", "RQuest_0016"}, "RQuest_0020", true},
        {{}, "RQuest_0008", false},
        {{}, "RQuest_0099", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Q().m_currentQuestCodes = c.active;
        EXPECT_EQ(Q().CanOut_RepeatQuest(c.code), c.canOut);
    }
}

TEST_F(RepeatQuests, ADrawSkipsRefusedPicksAndGivesUpAfterFifty) {
    // The refused pick, then the next one.
    Q().m_currentQuestCodes = {"RQuest_0003"};
    Q().m_RepeatQuests = {"RQuest_0005", "RQuest_0016"};
    // With two quests on the list, 0.0 picks the first, refused because RQuest_0003 is active, and
    // 0.99 picks the second.
    engine::Random::Script({0.0, 0.99});
    EXPECT_EQ(Q().Get_RandomQuestCode(), "RQuest_0016");
    // Only group members, one of them active: nothing after fifty picks.
    Q().m_RepeatQuests = {"RQuest_0003", "RQuest_0005"};
    EXPECT_EQ(Q().Get_RandomQuestCode(), "");
    // A quest behind a main quest never handed in is never drawn.
    Q().m_currentQuestCodes.clear();
    Q().m_RepeatQuests = {"RQuest_0008"};
    EXPECT_EQ(Q().Get_RandomQuestCode(), "");
    // Five in progress: nothing, and nothing is picked.
    Q().m_RepeatQuests = {"RQuest_0016"};
    // The codes need not exist, as the limit looks at how many are in progress. The scripted draw
    // still left over at the end proves that the answer came before any pick.
    Q().m_currentQuestCodes = {"a", "b", "c", "d", "e"};
    engine::Random::Script({0.0});
    EXPECT_EQ(Q().Get_RandomQuestCode(), "");
    EXPECT_EQ(engine::Random::ScriptRemaining(), 1u);
}

TEST_F(RepeatQuests, DrinkQuestsAskForADrinkTheOwnerDrinksFourOrOneToThreeCups) {
    const Ints drinks = DataBaseManager::instance()->Get_CustomerTeaList("customer1");
    std::set<int> fewCounts;
    // Fixed seeds make the run repeatable, and thirty of them are enough for 1, 2 and 3 cups all
    // to turn up in fewCounts.
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        engine::Random::Seed(seed);
        Q().m_RepeatQuests = {"RQuest_0001"};
        // Getting the code also draws and stores the quest's item, which is why the lines below
        // can read it without a call to Set_RandomQuest.
        ASSERT_EQ(Q().Get_RandomQuestCode(), "RQuest_0001");
        EXPECT_EQ(Q().Get_RandomItemCount("RQuest_0001"), 4);
        const int drink = Q().Get_RandomItemCode("RQuest_0001");
        EXPECT_TRUE(std::find(drinks.begin(), drinks.end(), drink) != drinks.end()) << drink;
        // One drink is stored as code/count, so drink 3002 would be "3002/4".
        EXPECT_EQ(General("RQuest_0001"), std::to_string(drink) + "/4");
        Q().Set_RandomQuest("RQuest_0004");
        fewCounts.insert(Q().Get_RandomItemCount("RQuest_0004"));
    }
    EXPECT_EQ(fewCounts, (std::set<int>{1, 2, 3}));
    // The item group has no random items.
    Q().Set_RandomQuest("RQuest_0016");
    EXPECT_EQ(Q().m_QuestRandomItems.count("RQuest_0016"), 0u);
}

TEST_F(RepeatQuests, TheDollSetQuestAsksForThreeDifferentSetDollsWithoutANote) {
    ItemManager* items = ItemManager::instance();
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        engine::Random::Seed(seed);
        Q().Set_RandomQuest("RQuest_0020");
        const Ints codes = Q().Get_RandomItemCodes("RQuest_0020");
        ASSERT_EQ(codes.size(), 3u);
        // A set drops repeats, so a size of 3 means three different dolls.
        EXPECT_EQ(std::set<int>(codes.begin(), codes.end()).size(), 3u);
        for (int code : codes) {
            const ItemManager::ItemInfoPtr info = items->Get_ItemInfo(code);
            ASSERT_NE(info, nullptr);
            EXPECT_EQ(info->m_strSubInfo, "spine");
            EXPECT_EQ(info->m_strNote, "");
        }
        // The counts go by position: two of the second doll, one of the others. The readers for a
        // single item answer -1 when several are stored, so callers must pick the reader that fits
        // the quest.
        EXPECT_EQ(Q().Get_RandomItemCounts("RQuest_0020"), (Ints{1, 2, 1}));
        EXPECT_EQ(Q().Get_RandomItemCode("RQuest_0020"), -1);
        EXPECT_EQ(Q().Get_RandomItemCount("RQuest_0020"), -1);
    }
}

TEST_F(RepeatQuests, StoredValuesReadAsTheirFormOrAsNothing) {
    struct Case {
        const char* stored;
        int code, count;
        Ints codes, counts;
    };
    // The slash parts codes from counts, and each side is read alone: one number goes to the
    // single reader, several to the list reader. A bad entry voids its whole side but not the
    // other, so "5401,x,5406/1,2,1" loses the codes and keeps the counts. A second slash voids
    // both sides, and a code too large for an int reads as nothing.
    const Case cases[] = {
        {"3002/4", 3002, 4, {}, {}},
        {"5401,5405,5406/1,2,1", -1, -1, {5401, 5405, 5406}, {1, 2, 1}},
        {"5401,5405,5406/2", -1, 2, {5401, 5405, 5406}, {}},
        {"3002", 3002, -1, {}, {}},
        {"", -1, -1, {}, {}},
        {"abc/def", -1, -1, {}, {}},
        {"3002/", 3002, -1, {}, {}},
        {"/4", -1, 4, {}, {}},
        {"3002/4/1", -1, -1, {}, {}},
        {"5401,x,5406/1,2,1", -1, -1, {}, {1, 2, 1}},
        {"99999999999/4", -1, 4, {}, {}},
        {"3002/4.5", 3002, -1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Written straight into the map, past the drawing code, so that malformed text can be
        // tried.
        Q().m_QuestRandomItems["RQuest_0016"] = c.stored;
        EXPECT_EQ(Q().Get_RandomItemCode("RQuest_0016"), c.code);
        EXPECT_EQ(Q().Get_RandomItemCount("RQuest_0016"), c.count);
        EXPECT_EQ(Q().Get_RandomItemCodes("RQuest_0016"), c.codes);
        EXPECT_EQ(Q().Get_RandomItemCounts("RQuest_0016"), c.counts);
    }
    EXPECT_EQ(Q().Get_RandomItemCode("RQuest_0017"), -1) << "nothing stored";
}

TEST_F(RepeatQuests, DifferentCodesAreDrawnFromTheListAndAShortListGivesAShortAnswer) {
    struct Case {
        int count;
        Ints list;
        std::vector<double> draws;
        Ints drawn;
    };
    // A drawn code is not drawn again: 0.0 twice on {1, 2, 3} takes 1, then 2 from what is left;
    // 0.99 twice takes 3, then 2. {5, 5, 7} has two different codes, so asking for three gives {5,
    // 7}. A count of zero or less gives nothing.
    const Case cases[] = {
        {2, {1, 2, 3}, {0.0, 0.0}, {1, 2}},
        {2, {1, 2, 3}, {0.99, 0.99}, {3, 2}},
        {3, {5, 5, 7}, {0.0, 0.0}, {5, 7}},
        {3, {}, {}, {}},
        {0, {1, 2}, {}, {}},
        {-1, {1, 2}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        engine::Random::Script(c.draws);
        EXPECT_EQ(QuestManager::Get_RandomItemCode(c.count, c.list), c.drawn);
        // Draws a case left unused must not reach the next one.
        engine::Random::ClearScript();
    }
}

TEST_F(RepeatQuests, AnActiveQuestKeepsItsItemAcrossARestartAndTimesByTheCup) {
    // The item has to be stored before the quest is added, because the deadline is worked out from
    // its count: 3 cups at 300 seconds make the 900 below, with 2 seconds allowed for the run
    // itself.
    Q().Save_RandomItemInfo("RQuest_0004", 3002, 3);
    Q().Add_Quest("RQuest_0004");
    EXPECT_NEAR(SecondsLeft(Saved("RQuest_0004").m_strTime), 900.0, 2.0);
    // A drawn quest not taken: its items are not read back at start.
    Q().Save_RandomItemInfo("RQuest_0005", 3001, 2);
    Restart();
    EXPECT_EQ(Q().m_currentQuestCodes, Codes{"RQuest_0004"});
    EXPECT_EQ(Q().Get_RandomItemCode("RQuest_0004"), 3002);
    EXPECT_EQ(Q().Get_RandomItemCount("RQuest_0004"), 3);
    EXPECT_EQ(Q().m_QuestRandomItems.count("RQuest_0005"), 0u);
    // Still on the repeat list, so it is offered again once handed in.
    Q().Hand_In("RQuest_0004");
    // Everything but this quest is taken off the list. Had the restart dropped it, the list would
    // now be empty and the draw would return "".
    Q().m_RepeatQuests.erase(std::remove_if(Q().m_RepeatQuests.begin(), Q().m_RepeatQuests.end(),
                                            [](const std::string& c) { return c != "RQuest_0004"; }),
                             Q().m_RepeatQuests.end());
    EXPECT_EQ(Q().Get_RandomQuestCode(), "RQuest_0004");
}

TEST_F(RepeatQuests, TheFifteenthArrivalBringsARepeatQuestWithItsBubble) {
    AreaManager::instance()->Change_Area(AreaManager::Area_Flag::Hall_First);
    H().Step(2);
    Q().m_RepeatQuests = {"RQuest_0001"};
    // The arrival count starts from here, after the change of area, so that the loop's first
    // customer is number 1.
    Q().Init_RepeatTerm();
    Q().m_term = 1000;  // no main or side offer meanwhile
    Hall_Customer* seat = Hall()->Customer(0);
    for (int arrival = 1; arrival <= 15; ++arrival) {
        // The same seat is emptied and filled again for each arrival, with the draw scripted anew
        // so that the same customer comes every time.
        seat->Set_Empty();
        seat->gameObject()->SetActive(true);
        engine::Random::Script({0.0});  // customer1, who has no story to tell
        seat->Customer_Initialize();
        H().Step();
        // True at the fifteenth arrival alone, so a quest that comes early fails as surely as one
        // that comes late.
        EXPECT_EQ(seat->IsQuest(), arrival == 15) << arrival;
    }
    EXPECT_EQ(Q().m_currentQuestCodes, Codes{"RQuest_0001"});
    EXPECT_EQ(Q().m_currentRandTerm, 0);
    const ItemManager::ItemInfoPtr drink = ItemManager::instance()->Get_ItemInfo(Q().Get_RandomItemCode("RQuest_0001"));
    ASSERT_NE(drink, nullptr);
    std::string said;
    // Chat boxes waiting to be destroyed can still hang under the bill, so they are passed over;
    // the name prefix picks the quest's bubble from the other children. If none is found, the text
    // stays empty and the check below fails.
    for (engine::Transform* child : H().Find("Canvas/UI_Hall/Bill")->transform()->children())
        if (auto* chat = child->gameObject()->GetComponent<BillChatBox>(); chat && !child->gameObject()->destroyPending())
            if (child->gameObject()->name().starts_with("QuestChatBox")) said = chat->GetContext();
    EXPECT_EQ(said, "Bring me 4 cups of " + drink->m_strKorName);
}

}  // namespace
