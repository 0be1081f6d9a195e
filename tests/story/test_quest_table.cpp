// The quest table and the records the engine keeps: how cells read, what a
// first start saves, what survives a change of the table, and values that
// read as no number.
#include <gtest/gtest.h>

#include "game/items/item_manager.h"
#include "tests/story/quest_scene_test.h"

namespace {

using namespace quest_test;

int Owned(const std::string& name) { return ItemManager::instance()->Get_ItemInfo(name)->m_iItemCount; }

using QuestTable = QuestScene;

TEST_F(QuestTable, CellsReadAsTheTableSaysAndAFirstStartSavesEveryRecord) {
    UseQuestFixture();
    Launch();
    // The repeated MQuest_0001 keeps its first row; every code has a clear flag, false.
    EXPECT_EQ(Q().Get_QuestData("MQuest_0001")->Owner(), "tutoman");
    EXPECT_EQ(LogCount("repeats the code MQuest_0001; the first row is kept"), 1);
    EXPECT_EQ(Q().ClearData().size(), 10u);
    for (const auto& [code, clear] : Q().ClearData()) EXPECT_FALSE(clear) << code;
    EXPECT_FALSE(Q().ClearData().count("XQuest_0001"));
    EXPECT_EQ(Q().Get_QuestData("MQuest_0002")->Questname(), "New Drink!");  // a text code, looked up
    // An empty cell is one empty entry: no prerequisite, a need of 1.
    EXPECT_EQ(Q().Get_QuestData("NQuest_0001")->Require(), TableList{""});
    EXPECT_EQ(Q().Get_QuestData("MQuest_0003")->Needitemcount(), TableList{""});
    EXPECT_EQ(Q().m_NormalQuests, (std::deque<std::string>{"NQuest_0001"}));
    EXPECT_EQ(Q().Get_QuestCode_Kind("NormalQuest"),
              (std::vector<std::string>{"NQuest_0001", "NQuest_0002", "NQuest_0010", "NQuest_0011"}));

    struct Case {
        const char* code;
        const char* time;
        std::vector<int> targets;
    };
    const Case records[] = {{"MQuest_0002", "300*{", {}},
                            {"MQuest_0022", "", {3}},
                            {"NQuest_0001", "60", {}},
                            {"NQuest_0010", "", {10}},
                            {"NQuest_0011", "", {15}}};
    for (const Case& c : records) {
        SCOPED_TRACE(c.code);
        const Record r = Saved(c.code);
        EXPECT_EQ(r.m_strTime, c.time);
        EXPECT_EQ(r.m_iNumber, -1);
        EXPECT_EQ(r.m_iCompleteCount, 0);
        EXPECT_EQ(r.m_iRequireCount, c.targets);
        EXPECT_EQ(r.m_iCurrentCount, std::vector<int>(c.targets.size(), 0));
    }
}

TEST_F(QuestTable, GiftsCountByPositionAndDeadlinesCountTheItemsAsked) {
    UseQuestFixture();
    Launch();
    const int pots = Owned("Pot_S_8"), dirt = Owned("Dirt1");
    Q().Add_Quest("MQuest_0001");  // "Pot_S_8,Dirt1" with the one count "2"
    EXPECT_EQ(Owned("Pot_S_8"), pots + 2);
    EXPECT_EQ(Owned("Dirt1"), dirt + 1);
    EXPECT_EQ(Saved("MQuest_0001").m_strTime, "");  // no "Time": no deadline

    struct Case {
        const char* code;
        double seconds;  // "300*{" times the first "NeedItemCount"
    };
    const Case deadlines[] = {{"MQuest_0002", 900.0}, {"MQuest_0003", 300.0}};  // "3", and "" reading 1
    for (const Case& c : deadlines) {
        SCOPED_TRACE(c.code);
        HandInAll();
        ASSERT_EQ(Q().Get_QuestCode(), c.code);
        Q().Add_Quest(c.code);
        EXPECT_NEAR(SecondsLeft(Saved(c.code).m_strTime), c.seconds, 2.0);
        EXPECT_EQ(Saved(c.code).m_iNumber, 0);
    }
}

TEST_F(QuestTable, ASavedRecordOutlivesAChangeOfTheTable) {
    UseQuestFixture();
    Launch();
    Q().Add_Quest("NQuest_0001");
    Q().Check_ClearQuest("NQuest_0001");
    // The clear poll holds this quest clear only while an "item_addtea1" is owned.
    ItemManager::instance()->Add_Item(ItemManager::instance()->Get_ItemInfo("item_addtea1"), 1);
    const Record before = Saved("NQuest_0001");
    // The next version changes the row and adds one.
    UseQuestTable(Json::array({Row("NQuest_0001", "NormalQuest", "", {{"Time", "7200"}}),
                               Row("NQuest_0003", "NormalQuest", "", {{"Time", "45"}})}));
    Restart();
    const Record after = Saved("NQuest_0001");
    EXPECT_EQ(after.m_strTime, before.m_strTime);
    EXPECT_EQ(after.m_iNumber, 0);
    EXPECT_EQ(after.m_iCompleteCount, 1);
    EXPECT_TRUE(Q().ClearData().at("NQuest_0001"));  // done and still in progress
    EXPECT_EQ(Saved("NQuest_0003").m_strTime, "45");
    EXPECT_EQ(Saved("NQuest_0003").m_iNumber, -1);
}

TEST_F(QuestTable, ValuesThatAreNoNumbersReadZeroOrOneAndNeverThrow) {
    UseQuestTable(Json::array({
        Row("MQuest_0001", "MandatoryQuest", "",
            {{"Time", "abc"}, {"GiveItem", "Pot_S_8,Dirt1"}, {"GiveItemCount", "abc,0"}}),
        Row("MQuest_0002", "MandatoryQuest", "", {{"Time", "abc*{"}, {"NeedItemCount", "3"}}),
        Row("MQuest_0003", "MandatoryQuest", "", {{"Time", "300*{"}, {"NeedItemCount", "x"}}),
        Row("MQuest_0004", "MandatoryQuest", "", {{"Time", "-5"}}),
        Row("MQuest_0005", "MandatoryQuest", "", {{"Time", "1e40"}}),  // no deadline anyone meant
        Row("MQuest_bad", "MandatoryQuest"),
    }));
    Launch();
    // The pass reads "bad" as 0, so it moves one place forward.
    EXPECT_EQ(Q().m_MandatoryQuests, (std::deque<std::string>{"MQuest_0001", "MQuest_0002", "MQuest_0003",
                                                              "MQuest_0004", "MQuest_bad", "MQuest_0005"}));
    EXPECT_GT(LogCount("the number of MQuest_bad \"bad\" is no whole number; read as 0"), 0);
    const int pots = Owned("Pot_S_8"), dirt = Owned("Dirt1");
    for (const char* code : {"MQuest_0001", "MQuest_0002", "MQuest_0003", "MQuest_0004", "MQuest_0005"}) {
        SCOPED_TRACE(code);
        Q().Add_Quest(code);
        EXPECT_TRUE(Q().IsCurrent(code));
        EXPECT_EQ(Saved(code).m_strTime, "");  // no deadline
    }
    EXPECT_EQ(Owned("Pot_S_8"), pots + 1);
    EXPECT_EQ(Owned("Dirt1"), dirt + 1);
    EXPECT_EQ(LogCount("the time \"abc\" of MQuest_0001 is no number of seconds"), 1);
    EXPECT_EQ(LogCount("the count of MQuest_0003 \"x\" is no whole number"), 1);
    EXPECT_FALSE(testing_support::LoggedAnyError());

    struct Case {
        const char* text;
        int count;
    };
    const Case counts[] = {{"", 1},      {"7", 7},   {"9999", 9999}, {"0", 1},
                           {"10000", 1}, {"2.5", 1}, {"abc", 1},     {"-3", 1}};
    for (const Case& c : counts) EXPECT_EQ(QuestManager::QuestCount(c.text), c.count) << c.text;
}

}  // namespace
