// The quest engine with scripted draws: when the hall is offered a main or
// side quest, the one-pass ordering of the queues, follow-ups after a
// hand-in, drops, restarts that find quests run out, and codes the table or
// the save lacks.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/harness.h"
#include "game/core/provided.h"
#include "game/story/story_services.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_main_event_widget_manager.h"
#include "game/ui/main/ui_manager.h"
#include "tests/story/quest_scene_test.h"

namespace {

using namespace quest_test;
using Queue = std::deque<std::string>;
using Codes = std::vector<std::string>;

const char* const kM = "MandatoryQuest";
const char* const kN = "NormalQuest";

// Three main and three side quests, none waiting on another.
Json Free() {
    return Json::array({Row("MQuest_0001", kM), Row("MQuest_0002", kM), Row("MQuest_0003", kM), Row("NQuest_0001", kN),
                        Row("NQuest_0002", kN), Row("NQuest_0003", kN)});
}

using QuestEngine = QuestScene;

TEST_F(QuestEngine, TheFirstMainQuestIsOfferedAtTheArrivalThatReachesTheTarget) {
    UseQuestFixture();
    Launch();
    struct Case {
        double draw;
        int arrival;
    };
    for (const Case& c : {Case{0.0, 1}, Case{0.5, 2}, Case{0.99, 3}}) {
        SCOPED_TRACE(c.arrival);
        // The script is set before Init_MainTerm because that call uses the draw to fix how many
        // arrivals must pass. The draws 0.0, 0.5 and 0.99 stand for targets of 1, 2 and 3.
        engine::Random::Script({c.draw});
        Q().Init_MainTerm();
        int offeredAt = 0;
        // The loop ends at the first offer, so offeredAt holds the earliest arrival that brought
        // one, and 0 would mean that three arrivals brought none. The quest is never accepted,
        // which leaves MQuest_0001 to be offered again in the next case.
        for (int arrival = 1; arrival <= 3 && !offeredAt; ++arrival) {
            Q().Increase_Term();
            if (Q().Can_Quest() && Q().Get_QuestCode() == "MQuest_0001") offeredAt = arrival;
        }
        EXPECT_EQ(offeredAt, c.arrival);
    }
}

TEST_F(QuestEngine, WithTwoMainQuestsActiveTheSideHeadIsOfferedSeventyOneTimesInAHundred) {
    UseQuestTable(Free());
    Launch();
    Q().Add_Quest("MQuest_0001");
    Q().Add_Quest("MQuest_0002");
    struct Case {
        double draw;  // r = 0..99
        const char* offered;
    };
    // With r as the whole part of 100 times the draw, 0.705 gives 70, the last value that offers
    // the side quest, and 0.715 gives 71, the first that does not. The values 0 to 70 make the
    // seventy-one chances.
    for (const Case& c : {Case{0.0, "NQuest_0001"}, Case{0.705, "NQuest_0001"}, Case{0.715, ""}, Case{1.0, ""}}) {
        engine::Random::Script({c.draw});
        EXPECT_EQ(Q().Get_QuestCode(), c.offered) << c.draw;
    }
    // A head in progress is not offered: it stands a second time.
    Q().Add_Quest("NQuest_0001");
    // Accepting the quest took it out of the side queue, so it has to be put back by hand to get a
    // head that is in progress.
    Q().m_NormalQuests.push_front("NQuest_0001");
    engine::Random::Script({0.0});
    EXPECT_EQ(Q().Get_QuestCode(), "");
    // This is the order one pass of neighbour swaps makes of 1, 2, 3, 1: only the last pair is out
    // of order, which gives 1, 2, 1, 3. The head itself keeps its place.
    EXPECT_EQ(Q().m_NormalQuests, (Queue{"NQuest_0001", "NQuest_0002", "NQuest_0001", "NQuest_0003"}));
    // Handed in, a copy at the head leaves the queue and nothing is offered.
    Q().Hand_In("NQuest_0001");
    // Two asks are needed: the first is used up by taking the finished head off and returns an
    // empty code, and the second reaches NQuest_0002.
    for (const char* offered : {"", "NQuest_0002"}) {
        engine::Random::Script({0.0});
        EXPECT_EQ(Q().Get_QuestCode(), offered);
    }
    EXPECT_EQ(LogCount("NQuest_0001 was handed in; its copy leaves the side queue"), 1);
    // At five quests in progress nothing is offered, and nothing is drawn.
    for (const char* code : {"MQuest_0003", "NQuest_0002", "NQuest_0003"}) Q().Add_Quest(code);
    // MQuest_0001 and MQuest_0002 are still in progress and NQuest_0001 is handed in, so the three
    // added here make five. With fewer, the checks below would not be testing the limit.
    ASSERT_EQ(Q().m_currentQuestCodes.size(), 5u);
    engine::Random::Script({0.0});
    EXPECT_EQ(Q().Get_QuestCode(), "");
    // The scripted draw is still waiting, which shows that the limit is tested before a random
    // number is asked for. An empty code alone could also come from an unlucky draw.
    EXPECT_EQ(engine::Random::ScriptRemaining(), 1u);
}

TEST_F(QuestEngine, SortingIsOnePassOfNeighbourSwapsWithTheGardenQuestFirst) {
    UseQuestFixture();
    Launch();
    struct Case {
        Queue main, side, mainAfter, sideAfter;
    };
    // In the third case the main queue 4, 3, 2 becomes 3, 4, 2 and then 3, 2, 4: the largest code
    // is carried to the end, while 3 and 2 stay out of order. A full sort would give 2, 3, 4 and
    // fail here.
    const Case cases[] = {
        // MQuest_0008 visited before the last place goes to the front.
        {{"MQuest_0001", "MQuest_0008", "MQuest_0003"}, {}, {"MQuest_0008", "MQuest_0001", "MQuest_0003"}, {}},
        // Carried to the last place it is not visited there.
        {{"MQuest_0003", "MQuest_0001", "MQuest_0008"}, {}, {"MQuest_0001", "MQuest_0003", "MQuest_0008"}, {}},
        // One pass, not a full sort; the main queue drops a repeated code, the side queue keeps it.
        {{"MQuest_0004", "MQuest_0003", "MQuest_0002"},
         {"NQuest_0002", "NQuest_0001", "NQuest_0002"},
         {"MQuest_0003", "MQuest_0002", "MQuest_0004"},
         {"NQuest_0001", "NQuest_0002", "NQuest_0002"}},
        {{"MQuest_0002", "MQuest_0002"}, {"NQuest_0001"}, {"MQuest_0002"}, {"NQuest_0001"}},
    };
    for (const Case& c : cases) {
        Q().m_MandatoryQuests = c.main;
        Q().m_NormalQuests = c.side;
        Q().Sort_Queue();
        EXPECT_EQ(Q().m_MandatoryQuests, c.mainAfter);
        EXPECT_EQ(Q().m_NormalQuests, c.sideAfter);
    }
}

// Answers that no tutorial is done, so a quest whose requirements name one, such as "plant" below,
// stays out of the queue built at launch.
class NoTutorialDone : public StoryTutorials {
public:
    bool IsClear(const std::string&) override { return false; }
};

TEST_F(QuestEngine, AHandInQueuesItsFollowUpsOnceEvenPastATutorialTheyWaitFor) {
    NoTutorialDone tutorials;
    // Bind returns the provider it replaces, which is kept for the last line to put back. The swap
    // comes before Launch so that the first queue is already built with no tutorial done.
    StoryTutorials* bound = Provided<StoryTutorials>::Bind(&tutorials);
    UseQuestTable(Json::array({Row("MQuest_0004", kM), Row("MQuest_0005", kM, "MQuest_0004,plant"),
                               Row("MQuest_0006", kM, "MQuest_0004,MQuest_0004"), Row("NQuest_0001", kN, "MQuest_0004"),
                               Row("MQuest_0007", kM, "plant"), Row("DQuest_0001", "DailyQuest"),
                               Row("DQuest_0602", "DailyQuest", "", {{"NeedItem", "Tea_dishes"}, {"NeedItemCount", "3"}})}));
    Launch();
    EXPECT_EQ(Q().m_MandatoryQuests, Queue{"MQuest_0004"});
    // A quest is listed once for each time its requirements name the code, so MQuest_0006, which
    // names it twice, appears twice. MQuest_0007 waits only for the tutorial and is not listed.
    EXPECT_EQ(Q().Get_QuestCode_requireCodes("MQuest_0004"),
              (Codes{"MQuest_0005", "MQuest_0006", "MQuest_0006", "NQuest_0001"}));
    Q().Add_Quest("MQuest_0004");
    Q().Hand_In("MQuest_0004");
    // MQuest_0006 is queued once although it was listed twice, and MQuest_0005 gets in with
    // "plant" still not done. MQuest_0007 stays out because the hand-in does not concern it.
    EXPECT_EQ(Q().m_MandatoryQuests, (Queue{"MQuest_0005", "MQuest_0006"}));
    EXPECT_EQ(Q().m_NormalQuests, Queue{"NQuest_0001"});
    const Record handed = Saved("MQuest_0004");
    EXPECT_EQ(handed.m_iNumber, -1);
    EXPECT_EQ(handed.m_iCompleteCount, 1);
    EXPECT_TRUE(Q().m_currentQuestCodes.empty());
    EXPECT_TRUE(UIManager::instance()->IsNewActive_Note(UIManager::BOOK_TYPE::QUEST));
    // The day's quest that counts every None report hears of the main hand-in.
    ASSERT_EQ(Q().m_currentDailyQuestCode, "DQuest_0602");
    EXPECT_EQ(Saved("DQuest_0602").m_iCurrentCount, std::vector<int>{1});
    Provided<StoryTutorials>::Bind(bound);
}

TEST_F(QuestEngine, AReportMarksTheQuestClearWithOneNoticeAndCountsEachTime) {
    UseQuestFixture();
    Launch();
    UI_Main& main = *UIManager::instance()->UI_MAIN();
    // Widgets may already be showing after launch, so the notice is measured against this count
    // and not against zero.
    const size_t bubbles = main.EventWidgets()->Widgets().size();
    Q().Check_ClearQuest("MQuest_0001");  // not in progress: nothing
    EXPECT_EQ(Saved("MQuest_0001").m_iCompleteCount, 0);
    Q().Add_Quest("MQuest_0001");
    Q().Check_ClearQuest("MQuest_0001");
    Q().Check_ClearQuest("MQuest_0001");
    // Each report on a quest in progress raises the count, but only the change from not clear to
    // clear shows a notice. That is why two reports leave a count of 2 and one new widget.
    EXPECT_EQ(Saved("MQuest_0001").m_iCompleteCount, 2);
    EXPECT_TRUE(Q().IsQuestClear("MQuest_0001"));
    EXPECT_EQ(main.EventWidgets()->Widgets().size(), bubbles + 1);
    // Outside the table the saved record answers.
    Put("XQuest_0001", "", -1, 1);
    EXPECT_TRUE(Q().IsQuestClear("XQuest_0001"));
    EXPECT_FALSE(Q().IsQuestClear("XQuest_0002"));
}

TEST_F(QuestEngine, ADropRenumbersTheOthersAndTheQuestComesBackNotDone) {
    UseQuestTable(Free());
    Launch();
    for (const char* code : {"NQuest_0001", "NQuest_0002", "NQuest_0003"}) Q().Add_Quest(code);
    // The report gives the quest a count above zero first, so that the 0 found after the drop
    // shows a real reset.
    Q().Check_ClearQuest("NQuest_0002");
    Q().Drop_Quest("NQuest_0002");
    EXPECT_EQ(Q().m_currentQuestCodes, (Codes{"NQuest_0001", "NQuest_0003"}));
    // m_iNumber follows the position in m_currentQuestCodes. With the middle quest gone,
    // NQuest_0003 moves from 2 to 1 and NQuest_0001 stays at 0.
    EXPECT_EQ(Saved("NQuest_0001").m_iNumber, 0);
    EXPECT_EQ(Saved("NQuest_0003").m_iNumber, 1);
    const Record dropped = Saved("NQuest_0002");
    EXPECT_EQ(dropped.m_strTime, "");
    EXPECT_EQ(dropped.m_iNumber, -1);
    EXPECT_EQ(dropped.m_iCompleteCount, 0);
    EXPECT_FALSE(Q().IsQuestClear("NQuest_0002"));
    // Dropping a quest does not queue it again by itself. It returns when Init_QuestCodeQueue
    // rebuilds the queues, and the two quests still in progress are left out.
    EXPECT_TRUE(Q().m_NormalQuests.empty());
    Q().Init_QuestCodeQueue();
    EXPECT_EQ(Q().m_NormalQuests, Queue{"NQuest_0002"});
}

TEST_F(QuestEngine, ARestartTakesOffWhatRanOutAsNotDoneWithOneToast) {
    UseQuestFixture();
    Launch();
    Q().Add_Quest("MQuest_0001");
    Q().Hand_In("MQuest_0001");
    Q().Add_Quest("MQuest_0002");  // 900 s, reported clear
    Q().Check_ClearQuest("MQuest_0002");
    Q().Add_Quest("NQuest_0001");  // 60 s, not reported
    Q().Add_Quest("NQuest_0002");  // no deadline
    Put("XQuest_0001", "", 3, 0);  // a slot whose quest the table lacks
    Put("DQuest_9999", TimeManager::instance()->Calculate_DestTime(3600.0f), 6, 0);  // a daily slot likewise
    // 1000 seconds pass both the 900 and the 60 second deadlines. The daily record was given 3600
    // seconds and still has 2600 left, so it loses its slot because the table lacks its quest, not
    // because its time ran out.
    engine::DeviceClock::Advance(1000.0);
    Restart();
    EXPECT_EQ(Q().m_currentQuestCodes, Codes{"NQuest_0002"});
    for (const char* code : {"MQuest_0002", "NQuest_0001"}) {
        SCOPED_TRACE(code);
        const Record r = Saved(code);
        EXPECT_EQ(r.m_strTime, "");
        EXPECT_EQ(r.m_iNumber, -1);
        // MQuest_0002 had been reported clear before its time ran out, and that report is wiped
        // too: running out counts as not done, whatever was reached.
        EXPECT_EQ(r.m_iCompleteCount, 0);
        EXPECT_FALSE(Q().IsQuestClear(code));
    }
    EXPECT_EQ(Q().m_MandatoryQuests, Queue{"MQuest_0002"});  // back in their queues
    EXPECT_EQ(Q().m_NormalQuests, Queue{"NQuest_0001"});
    EXPECT_EQ(Saved("XQuest_0001").m_iNumber, -1);
    EXPECT_EQ(Saved("DQuest_9999").m_iNumber, -1);
    EXPECT_EQ(Saved("DQuest_9999").m_strTime, "");
    // The sign board's own toast at start may replace the line; the log keeps it.
    const char* const toast = "QuestManager: toast toast_0091 for the quests that ran out";
    EXPECT_EQ(LogCount(toast), 1);
    Restart();
    // The first restart already cleared the slots and times in the save, so the second finds
    // nothing that ran out and the toast is not repeated.
    EXPECT_EQ(LogCount(toast), 0);
}

TEST_F(QuestEngine, CodesTheTableLacksDoNothingAndATableCodeWithoutARecordGetsOne) {
    UseQuestFixture();
    Launch();
    Q().Add_Quest("XQuest_0001");
    Q().Check_ClearQuest("XQuest_0001");
    Q().Clear_Quest("XQuest_0001");
    Q().Remove_Quest("XQuest_0001");
    Q().Drop_Quest("XQuest_0001");
    EXPECT_TRUE(Q().m_currentQuestCodes.empty());
    // None of the five calls may leave a record behind for an unknown code, or the save would
    // gather entries that no quest in the table answers to.
    EXPECT_FALSE(SaveManager::instance()->Get_QuestInfo("XQuest_0001"));
    EXPECT_GE(LogCount("the quest table has no quest \"XQuest_0001\""), 2);

    // The row is added after Launch, so the start has not made a save record for it. The assertion
    // below confirms that gap before Add_Quest has to fill it.
    Q().Add_QuestData(FillRow<questData>(Row("NQuest_0042", kN, "", {{"Time", "30"}})));
    ASSERT_FALSE(SaveManager::instance()->Get_QuestInfo("NQuest_0042"));
    Q().Add_Quest("NQuest_0042");
    const Record made = Saved("NQuest_0042");
    EXPECT_EQ(made.m_iNumber, 0);
    EXPECT_EQ(made.m_iCompleteCount, 0);
    // The row's Time of 30 is turned into a deadline 30 seconds ahead. The tolerance of 2 leaves
    // room for time that passes between accepting the quest and reading the record.
    EXPECT_NEAR(SecondsLeft(made.m_strTime), 30.0, 2.0);
}

TEST_F(QuestEngine, ScriptCommandsActReportHandInAndShowTheState) {
    UseQuestFixture();
    Launch();
    std::ostringstream out;
    engine::ScriptRunner runner(H(), out);
    // The order of the commands matters. The state is printed between report and hand-in, so
    // MQuest_0001 shows as both active and clear, and the second offer follows the hand-in, so it
    // names MQuest_0002. CompleteCount reaches 2 because the report and the hand-in each add one.
    std::istringstream script(
        "quest offer\n"
        "quest add MQuest_0001\n"
        "quest report MQuest_0001\n"
        "quest state\n"
        "expect feature HARVEST false\n"
        "quest hand MQuest_0001\n"
        "quest offer\n"
        "expect save QuestInfo /MQuest_0001/CompleteCount 2\n"
        "quest add XQuest_0001\n");
    EXPECT_EQ(runner.Run(script), 2) << out.str();  // the unknown code is a script error
    // The two passes are the two expect lines; the quest commands do not count towards them.
    EXPECT_EQ(runner.passed(), 2) << out.str();
    EXPECT_NE(out.str().find("quest offer: MQuest_0001"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find(R"("active":["MQuest_0001"])"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find(R"("clear":["MQuest_0001"])"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("quest offer: MQuest_0002"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("the quest table has no quest 'XQuest_0001'"), std::string::npos) << out.str();
}

}  // namespace
