// Dated event quests, which nothing in the game starts: the day's run queued
// from the rows after today's dated row, resumed, cancelled by a stale slot,
// the reports that count toward the current one and the run's final quest.
// 10:00 UTC is 19:00 of the game day, which turns at 15:00 UTC.
#include <gtest/gtest.h>

#include "game/hall/area_hall.h"
#include "game/ui/main/area_manager.h"
#include "tests/story/quest_scene_test.h"

namespace {

using namespace quest_test;
using engine::DateTime;
using TYPE = QuestManager::TYPE;
using Codes = std::vector<std::string>;

// Runs a small table of event quests through the quest manager and reads the outcome from its
// fields, the save slots, the heart balance and the hall. SetUp freezes the clock and installs the
// table, and each test then launches the game before touching the manager. Init_EventQuestQueue
// makes the first quest of the run the current one and leaves the others waiting in the queue.
// Reports are then counted against the current quest, and a finished run clears the final quest.
// Where playing up to a state would take too long, the tests write the current code, the clear
// flags or the queue directly.
const char* const kE = "EventQuest";
const DateTime kFirstDay(2026, 3, 1, 10, 0, 0, engine::DateTimeKind::Utc);  // game day 20260301
// The seconds from kFirstDay's 10:00 UTC to the turn of the game day at 15:00 UTC: 5 * 3600 =
// 18000. Moving the hour of kFirstDay means changing this too.
constexpr double kToDayEnd = 5 * 3600.0;

// The day cell stays empty, so the row belongs to the nearest dated marker above it. Cells in more
// are written last and replace a need or count of the same name.
Json Event(const std::string& code, const std::string& need, const std::string& count, const Json& more = {}) {
    Json cells = {{"NeedItem", need}, {"NeedItemCount", count}};
    for (const auto& [key, value] : more.items()) cells[key] = value;
    return Row(code, kE, "", cells);
}
Json Marker(const std::string& code, const std::string& day) { return Row(code, kE, day); }

// Two event days: six quests and a final one on the first, two on the second.
Json Runs() {
    // Row order matters, since a day's run is read downward from its marker to the next one. The
    // final quest EQuest_0109 stands in the middle on purpose, to show that it is skipped rather
    // than ending the run, and EQuest_0106 is a sixth quest that fits only when an earlier one is
    // done.
    return Json::array({Row("MQuest_0001", "MandatoryQuest"), Marker("EQuest_0100", "20260301"),
                        Event("EQuest_0101", "Serve/Greentea_1", "2", {{"GiveItem", "Heart"}, {"GiveItemCount", "3"}}),
                        Event("EQuest_0102", "AnyServe/Water_1", "1"), Event("EQuest_0103", "Water_1", "1"),
                        Event("EQuest_0109", "", "", {{"Context", "DailyQuest_Fin"}}),
                        Event("EQuest_0104", "Earn/Dollar", "100"), Event("EQuest_0105", "Harvest/Tea_Leaf", "3"),
                        Event("EQuest_0106", "Roast/Roasted_Leaf", "1"), Marker("EQuest_0200", "20260302"),
                        Event("EQuest_0201", "Water_1", "2"), Event("EQuest_0202", "Water_1", "2"),
                        Row("DQuest_0001", "DailyQuest")});
}

class EventQuests : public QuestScene {
protected:
    void SetUp() override {
        QuestScene::SetUp();
        engine::DeviceClock::SetFixedUtc(kFirstDay);
        UseQuestTable(Runs());
    }
    // Joins the current quest and the waiting ones in playing order. An empty current code is left
    // out, so a day without a run compares equal to an empty list.
    static Codes Run() {
        Codes run;
        if (!Q().m_currentEventQuestCode.empty()) run.push_back(Q().m_currentEventQuestCode);
        run.insert(run.end(), Q().m_eventQuestCodeQueue.begin(), Q().m_eventQuestCodeQueue.end());
        return run;
    }
    static std::string Slot(int slot) {
        const std::optional<Record> held = SaveManager::instance()->Get_QuestInfo(slot);
        return held ? held->m_strCode : "<none>";
    }
    // The result can be null when the hall has no such component, so callers test it before use.
    static Area_Hall* Hall() {
        return engine::ComponentAs<Area_Hall>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Hall_First));
    }
};

TEST_F(EventQuests, TheDaysRunIsQueuedUpToFiveWithoutDoneOrFinalQuests) {
    struct Case {
        const char* name;
        int dayOffset;
        Codes done;
        Codes run;
    };
    // With EQuest_0102 done, the limit of five is filled from further down and EQuest_0106 moves
    // in. An offset of 3 gives game day 20260304, which has no marker, so nothing is queued.
    const Case cases[] = {
        {"first day", 0, {}, {"EQuest_0101", "EQuest_0102", "EQuest_0103", "EQuest_0104", "EQuest_0105"}},
        {"one done", 0, {"EQuest_0102"}, {"EQuest_0101", "EQuest_0103", "EQuest_0104", "EQuest_0105", "EQuest_0106"}},
        {"second day", 1, {}, {"EQuest_0201", "EQuest_0202"}},
        {"no event day", 3, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshSave();
        // The clock is set before the launch so that the game starts on the day under test.
        engine::DeviceClock::SetFixedUtc(kFirstDay.AddSeconds(86400.0 * c.dayOffset));
        Launch();
        // A done quest is stored with slot number -1 and a last value of 2. It has to be there
        // before the queue is built, because the build is what leaves it out.
        for (const std::string& code : c.done) Put(code, "", -1, 2);
        const int hearts = ItemManager::instance()->Heart();
        // The hall is closed first, so finding it open afterwards shows that starting the run
        // opened it.
        if (Hall()) Hall()->Set_Hall_Open(false);
        Q().Init_EventQuestQueue(kE, "");
        EXPECT_EQ(Run(), c.run);
        EXPECT_EQ(Q().m_isEventDay, !c.run.empty());
        if (c.run.empty()) continue;
        EXPECT_EQ(Slot(6), c.run.front());
        for (const std::string& code : c.run) {
            // Waiting quests get the same deadline as the current one, the end of the game day.
            // Two seconds of slack cover time passing during the launch.
            EXPECT_NEAR(SecondsLeft(Saved(code).m_strTime), kToDayEnd, 2.0) << code;
            EXPECT_EQ(Saved(code).m_iRequireCount.size(), 1u) << code;
        }
        EXPECT_EQ(ItemManager::instance()->Heart() - hearts, c.run.front() == "EQuest_0101" ? 3 : 0)
            << "the current quest's items are given";
        if (Hall()) EXPECT_TRUE(Hall()->HALL_OPEN());
    }
}

TEST_F(EventQuests, ASavedCurrentQuestGoesOnWhereItStood) {
    Launch();
    Q().Init_EventQuestQueue(kE, "");
    // Skips ahead by hand to a quest that needs one Water_1, so the single report below completes
    // it.
    Q().m_currentEventQuestCode = "EQuest_0103";
    Q().Increase_RequireCount_Event(TYPE::None, "Water_1", 1);
    ASSERT_EQ(Saved("EQuest_0103").m_iCompleteCount, 1);
    const int hearts = ItemManager::instance()->Heart();
    Q().Init_EventQuestQueue(kE, "EQuest_0103");
    // The run restarts at the saved quest: EQuest_0101 and EQuest_0102 are not brought back
    // although neither is done, and only four quests remain before the next day's marker.
    EXPECT_EQ(Run(), (Codes{"EQuest_0103", "EQuest_0104", "EQuest_0105", "EQuest_0106"}));
    EXPECT_TRUE(Q().m_clearDatas["EQuest_0103"]) << "its progress is kept";
    EXPECT_EQ(ItemManager::instance()->Heart(), hearts) << "nothing is given again";
}

TEST_F(EventQuests, AStaleSlotCancelsTheEventDay) {
    // A slot is stale in both directions: a deadline 10 seconds past, or one 86460 seconds ahead,
    // which is more than a game day can have left.
    for (double ahead : {-10.0, 86400.0 + 60}) {
        SCOPED_TRACE(ahead);
        FreshSave();
        Launch();
        Q().Init_EventQuestQueue(kE, "");
        ASSERT_TRUE(Q().m_isEventDay);
        Put("EQuest_0101", TimeManager::instance()->Calculate_DestTime(static_cast<float>(ahead)), 6, 0);
        // Reset here so that the true value checked below can only come from the second call.
        Q().isRemoveQuest = false;
        Q().Init_EventQuestQueue(kE, "EQuest_0101");
        EXPECT_FALSE(Q().m_isEventDay);
        EXPECT_EQ(Run(), Codes{});
        EXPECT_EQ(Saved("EQuest_0101").m_iNumber, -1);
        EXPECT_EQ(Saved("EQuest_0101").m_strTime, "");
        EXPECT_TRUE(Q().isRemoveQuest);
        EXPECT_EQ(Q().m_finDailyQuestCode, "DQuest_0001") << "the daily quests are drawn instead";
    }
}

TEST_F(EventQuests, ReportsCountForTheCurrentQuestsKindAndName) {
    struct Case {
        const char* code;  // its need in Runs()
        TYPE type;
        const char* name;
        int amount;
        int counted;
    };
    const Case cases[] = {
        {"EQuest_0101", TYPE::Serve, "Greentea_2", 1, 1},  // any grade of the tea
        {"EQuest_0101", TYPE::Serve, "Milktea_1", 1, 0},
        {"EQuest_0101", TYPE::AnyServe, "Greentea_1", 1, 0},  // "Serve/" is no "AnyServe/"
        {"EQuest_0102", TYPE::Serve, "Water_1", 1, 0},        // nor the other way round
        {"EQuest_0102", TYPE::AnyServe, "Water_1", 1, 1},
        {"EQuest_0103", TYPE::None, "Water_1", 1, 1},  // a bare need counts None reports of it
        {"EQuest_0103", TYPE::None, "{MQ중하나}", 1, 0},
        {"EQuest_0104", TYPE::Earn, "Dollar", 150, 150},
        {"EQuest_0105", TYPE::Harvest, "Tea_Leaf", 0, 0},  // no amount
        {"EQuest_0105", TYPE::Harvest, "Tea_Leaf", -4, 0},
        {"EQuest_0106", TYPE::Dry, "Roasted_Leaf", 1, 0},
    };
    Launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.code << " " << QuestManager::TypeName(c.type) << " " << c.name);
        // Each case rewrites the record in slot 6 and resets the clear flag, so one launch serves
        // all cases and no count carries over.
        Put(c.code, "", 6, 0);
        Q().m_currentEventQuestCode = c.code;
        Q().m_clearDatas[c.code] = false;
        Q().Increase_RequireCount_Event(c.type, c.name, c.amount);
        const Record saved = Saved(c.code);
        // A record that has had no report may hold no counts at all, which reads as 0.
        const int now = saved.m_iCurrentCount.empty() ? 0 : saved.m_iCurrentCount.front();
        EXPECT_EQ(now, c.counted);
        // Reaching the need is judged apart from counting. One Greentea_2 counts 1 of the 2 that
        // EQuest_0101 needs, so it stays unclear, while 150 dollars against a need of 100 clears
        // EQuest_0104 and is stored as 150, not cut to 100.
        const bool reached =
            c.counted > 0 && now >= QuestManager::NeedCount(Q().Get_QuestData(c.code)->Needitemcount().front(), c.code);
        EXPECT_EQ(Q().m_clearDatas[c.code], reached);
        EXPECT_EQ(saved.m_iCompleteCount, reached ? 1 : 0);
    }
}

TEST_F(EventQuests, TheFinalQuestClearsOnceTheRunIsDone) {
    Launch();
    Q().Init_EventQuestQueue(kE, "");
    Q().Init_EventFinQuest(kE);
    ASSERT_EQ(Q().m_finEventQuestCode, "EQuest_0109");
    EXPECT_EQ(Slot(7), "EQuest_0109");
    EXPECT_NEAR(SecondsLeft(Saved("EQuest_0109").m_strTime), kToDayEnd, 2.0);

    Q().Check_ClearEventFinQuest();
    EXPECT_FALSE(Q().m_clearDatas["EQuest_0109"]) << "four wait behind the current one";
    Q().m_eventQuestCodeQueue.clear();
    Q().Check_ClearEventFinQuest();
    EXPECT_FALSE(Q().m_clearDatas["EQuest_0109"]) << "the last one is not clear yet";
    // EQuest_0101 is still current and needs two, so this report clears it. With the queue emptied
    // above, both conditions for the final quest now hold.
    Q().Increase_RequireCount_Event(TYPE::Serve, "Greentea_1", 2);
    EXPECT_TRUE(Q().m_clearDatas["EQuest_0109"]) << "the report re-checks the final quest";

    // Sets up the opposite pair: no current quest in both checks, with only m_isEventDay
    // differing, so that flag alone decides the result.
    Q().m_clearDatas["EQuest_0109"] = false;
    Q().m_isEventDay = false;
    Q().m_currentEventQuestCode.clear();
    Q().Check_ClearEventFinQuest();
    EXPECT_FALSE(Q().m_clearDatas["EQuest_0109"]) << "no event day runs";
    Q().m_isEventDay = true;
    Q().Check_ClearEventFinQuest();
    EXPECT_TRUE(Q().m_clearDatas["EQuest_0109"]) << "no quest is current";

    // Handed in today, the final quest keeps its hand-in.
    Put("EQuest_0109", Saved("EQuest_0109").m_strTime, -1, 2);
    // Emptied first, so an empty code after the call shows that the handed-in quest was not taken
    // up again.
    Q().m_finEventQuestCode.clear();
    Q().Init_EventFinQuest(kE);
    EXPECT_EQ(Q().m_finEventQuestCode, "");
    EXPECT_EQ(Saved("EQuest_0109").m_iNumber, -1);
}

}  // namespace
