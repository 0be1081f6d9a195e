// Daily quests: the day's draw at each stage of the café, the reports the
// stations send, the hand-over to the final quest, restarts on the same and
// on a later day, and the roll-over at the game day's end (10:00 UTC here is
// 19:00 of the game day, which turns at 15:00 UTC).
#include <gtest/gtest.h>

#include <set>

#include "engine/text/text.h"
#include "game/items/item_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "tests/story/quest_scene_test.h"

namespace {

using namespace quest_test;
using engine::DateTime;
using TYPE = QuestManager::TYPE;
using Codes = std::vector<std::string>;

const DateTime kMorning(2026, 3, 1, 10, 0, 0, engine::DateTimeKind::Utc);  // game day 20260301, 19:00
constexpr double kToDayEnd = 5 * 3600.0;                                    // until 15:00 UTC
const char* const kD = "DailyQuest";

// The need is either "<kind>/<name>", as in "Serve/Water_1", or a bare name. Every row pays 100
// Dollar, so the tests need no other reward item.
Json Daily(const std::string& code, const std::string& need, const std::string& count,
           const std::string& require = "") {
    return Row(code, kD, require, {{"NeedItem", need}, {"NeedItemCount", count}, {"GainItem", "Dollar"},
                                   {"GainItemCount", "100"}});
}

// Every code of the stage without features is drawn each day: one per
// category 0 and 1, three of category 6.
Json SmallDays() {
    // The category is the code's number divided by 100: 0002 is 0, 0118 is 1 and 0601 to 0603 are
    // 6. DQuest_0001 is kept back as the final quest. DQuest_0603 must stay last, because a later
    // test erases the last row to make category 6 too short.
    return Json::array({Row("MQuest_0001", "MandatoryQuest"), Daily("DQuest_0001", "", ""),
                        Daily("DQuest_0002", "Serve/Water_1", "2"), Daily("DQuest_0118", "Serve/Water_1", "2"),
                        Daily("DQuest_0601", "Water_1", "1"), Daily("DQuest_0602", "Tea_dishes", "3"),
                        Daily("DQuest_0603", "Earn/Dollar", "100")});
}

// Time has two sources here: the device clock, which decides the game day, and the frames, which
// run the countdown. Pass moves both together, while DeviceClock::Advance alone leaves the frames
// behind, as when the game sleeps in the background.
class DailyQuests : public QuestScene {
protected:
    void SetUp() override {
        QuestScene::SetUp();
        // The clock is fixed before any test launches, so the first draw is dated 20260301 on
        // every run.
        engine::DeviceClock::SetFixedUtc(kMorning);
    }
    static Codes Day() {
        // The current quest comes first and the waiting ones follow in the order they will be
        // played. An empty current code is left out, so a finished day gives an empty list.
        Codes day;
        if (!Q().m_currentDailyQuestCode.empty()) day.push_back(Q().m_currentDailyQuestCode);
        day.insert(day.end(), Q().m_dailyQuestQueue.begin(), Q().m_dailyQuestQueue.end());
        return day;
    }
    // The saved list reads "20260301-code,reward,item/code,reward", and its first eight characters
    // are the game day.
    static std::string ListDate() { return General("DailyQuestList").substr(0, 8); }
    static std::string NeedOf(const std::string& code) { return Q().Get_QuestData(code)->Needitem().front(); }
    static bool Clear(const std::string& code) { return Q().m_clearDatas[code]; }
    // The code of the record a look-up by slot finds; "<none>" for none.
    static std::string Slot(int slot) {
        const std::optional<Record> held = SaveManager::instance()->Get_QuestInfo(slot);
        return held ? held->m_strCode : "<none>";
    }
    // The report a player's play sends for the current daily quest, in full.
    static void Fulfil() {
        // There must be a current daily quest, as its row is used unchecked. "Serve/Water_1" is
        // reported as Serve with the name Water_1; a bare "Water_1" has one part and goes out as
        // None, unless it names an adventure. The whole count is sent in one report.
        const std::string code = Q().m_currentDailyQuestCode;
        const QuestManager::QuestRow row = Q().Get_QuestData(code);
        const std::vector<std::string> parts = engine::Split(row->Needitem().front(), '/');
        const int amount = QuestManager::NeedCount(row->Needitemcount().front(), code);
        std::optional<TYPE> type = parts.size() >= 2 ? QuestManager::ParseType(parts[0]) : std::nullopt;
        if (!type) type = engine::Contains(parts.back(), "Adventure_") ? TYPE::Adventure : TYPE::None;
        Q().Increase_RequireCount_Daily(*type, parts.back(), amount);
    }
    // Plays the day's dailies through as the quest page does.
    static void HandInDay() {
        while (!Q().m_currentDailyQuestCode.empty()) {
            // The code is copied because Hand_In may move the current quest on, and the comparison
            // below needs the old one.
            const std::string code = Q().m_currentDailyQuestCode;
            Fulfil();
            // A failed ASSERT leaves this helper, which also keeps a quest that never clears from
            // looping for good. The calling test carries on after it.
            ASSERT_TRUE(Clear(code)) << code << " " << NeedOf(code);
            Q().Hand_In(code);
            // When Hand_In leaves the same quest current, it has to be taken off here, or the loop
            // would never reach the empty code that ends it.
            if (Q().m_currentDailyQuestCode == code) Q().Take_Off_Daily(code);
        }
    }
    // Moves the clock on and lets the frames see it, a second at a time.
    void Pass(double seconds) {
        // Small steps let the countdown and the clock cross the day's end together. A part of a
        // second counts as a full step, so 2.5 moves both by 3.
        for (double left = seconds; left > 0; left -= 1.0) {
            engine::DeviceClock::Advance(1.0);
            H().Wait(1.0);
        }
    }
};

TEST_F(DailyQuests, EachStageDrawsFiveDistinctCodesOfItsCategories) {
    Launch();
    struct Stage {
        std::vector<int> open;
        std::multiset<int> categories;  // empty: five different ones
    };
    using O = QuestManager::OPEN;
    const int harvest = static_cast<int>(O::HARVEST), roast = static_cast<int>(O::ROASTING),
              adventure = static_cast<int>(O::ADVENTURE);
    // The stages add up, each keeping the features of the one before. With nothing open, category
    // 6 fills three of the five places; with only the garden open, category 1 takes three. In the
    // last stage more categories are open than there are places, so the test asks just for five
    // different ones.
    const std::vector<Stage> stages = {
        {{}, {0, 1, 6, 6, 6}},
        {{harvest}, {0, 1, 1, 1, 2}},
        {{harvest, roast}, {0, 1, 2, 3, 4}},
        {{harvest, roast, static_cast<int>(O::GIVE_DOLL), static_cast<int>(O::GIVE_TEA), adventure}, {}},
    };
    ItemManager* items = ItemManager::instance();
    for (const Stage& stage : stages) {
        for (int type : stage.open) Q().Open_Somthing(type);
        // The draw is random, so each stage is drawn 15 times to give a rare bad pick a chance to
        // show.
        for (int day = 0; day < 15; ++day) {
            SCOPED_TRACE(::testing::Message() << "stage " << stage.open.size() << " day " << day);
            // The clock stands still in this test. Emptying the saved list is what makes
            // Set_DailyQuest draw again rather than keep today's quests.
            SaveManager::instance()->Save_GeneralInfo("DailyQuestList", "");
            Q().Set_DailyQuest("");
            const Codes codes = Day();
            ASSERT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(), 5u) << General("DailyQuestList");
            std::multiset<int> categories;
            // "DQuest_0118" gives "0118" from the seventh character on, read as 118, and 118 / 100
            // is category 1. A multiset is used because a category may come up more than once in a
            // day.
            for (const std::string& code : codes) categories.insert(std::stoi(code.substr(7)) / 100);
            if (stage.categories.empty())
                EXPECT_EQ(std::set<int>(categories.begin(), categories.end()).size(), 5u);
            else
                EXPECT_EQ(categories, stage.categories);
            // At this stage the three places of category 1 always go to the same three menu
            // quests, whatever else is drawn.
            if (stage.open.size() == 1)
                for (const char* menu : {"DQuest_0118", "DQuest_0119", "DQuest_0120"})
                    EXPECT_NE(std::find(codes.begin(), codes.end(), menu), codes.end()) << menu;
            EXPECT_EQ(Q().m_finDailyQuestCode, "DQuest_0001");
            for (const std::string& code : codes) {
                const QuestManager::QuestRow row = Q().Get_QuestData(code);
                const std::string need = engine::Split(row->Needitem().front(), '/').back();
                // These names are sent by stations as reports and have no row in the item table,
                // so the item look-up below must not be asked for them.
                const bool reported = need == "cup_silhouette" || need == "doll_silhouette" ||
                                      engine::Contains(need, "Adventure_");
                EXPECT_TRUE(reported || items->Get_ItemInfo(need)) << code << " asks for " << need;
                EXPECT_TRUE(items->Get_ItemInfo(row->Gainitem().front())) << code << " gives " << row->Gainitem().front();
                EXPECT_NE(TextOf(row->Questname()), "") << code;
                EXPECT_FALSE(engine::Contains(TextOf(row->Questname()), "quest_name")) << code;
                EXPECT_FALSE(engine::Contains(TextOf(row->Context()), "quest_text")) << code;
            }
            HandInDay();
            EXPECT_TRUE(Clear("DQuest_0001"));
            // The count is 1 after every one of the days, not a growing sum, so each draw has to
            // start the final quest over.
            EXPECT_EQ(Saved("DQuest_0001").m_iCompleteCount, 1);
        }
    }
}

TEST_F(DailyQuests, ReportsCountOnlyForTheKindAndNameAsked) {
    Launch();
    struct Case {
        const char* entry;  // today's only entry
        TYPE type;
        const char* name;
        int amount;
        int progress;  // after the report
        int complete;
    };
    // The three menu quests differ in the kind they listen to: 0118 counts Serve, 0119 AnyServe
    // and 0120 None. A report of the right drink but another kind leaves the progress at 0. Where
    // progress is 1 and complete is 0, the quest asks for more than one.
    const Case cases[] = {
        {"DQuest_0118,Heart,Greentea_1", TYPE::Serve, "Greentea_2", 1, 1, 0},  // any grade of the tea
        {"DQuest_0118,Heart,Greentea_1", TYPE::AnyServe, "Greentea_1", 1, 0, 0},
        {"DQuest_0118,Heart,Greentea_1", TYPE::Serve, "Coffee_1", 1, 0, 0},
        {"DQuest_0119,Heart,Greentea_1", TYPE::Serve, "Greentea_1", 1, 0, 0},
        {"DQuest_0119,Heart,Greentea_1", TYPE::AnyServe, "Greentea_1", 1, 1, 0},
        {"DQuest_0120,Heart,Coffee_1", TYPE::None, "Coffee_1", 1, 1, 0},
        {"DQuest_0120,Heart,Coffee_1", TYPE::None, "Water_1", 1, 0, 0},
        {"DQuest_0602,Heart", TYPE::None, "Lemontea_1", 1, 1, 0},
        {"DQuest_0602,Heart", TYPE::None, "{MQ중하나}", 1, 1, 0},
        {"DQuest_0602,Heart", TYPE::Serve, "Lemontea_1", 1, 0, 0},
        {"DQuest_0501,Heart", TYPE::Adventure, "Adventure_Brave", 1, 1, 1},
        {"DQuest_0501,Heart", TYPE::Adventure, "Adventure_hana", 1, 0, 0},
        {"DQuest_0502,Heart", TYPE::doll, "doll_silhouette", 1, 1, 1},
        {"DQuest_0502,Heart", TYPE::Gift, "doll_silhouette", 1, 0, 0},
        {"DQuest_0004,Heart", TYPE::Earn, "Dollar", 800, 800, 1},  // in one go
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " " + c.name);
        const std::string code = engine::Split(c.entry, ',').front();
        // The date must be the game day of the fixed clock. A list without a day, or one that
        // lacks the saved code, would make the game draw the day again instead of using this
        // entry.
        SaveManager::instance()->Save_GeneralInfo("DailyQuestList", "20260301-" + std::string(c.entry));
        // The quest gets 3600 s to run and slot 6, the place of the current daily quest. Its
        // record must exist before Set_DailyQuest takes the code up.
        Q().Create_EventQuestData(code, 3600, 6);
        Q().Set_DailyQuest(code);
        // This makes sure the prepared quest was taken and not replaced by a fresh draw, which
        // would make the counts below meaningless.
        ASSERT_EQ(Q().m_currentDailyQuestCode, code);
        Q().Increase_RequireCount_Daily(c.type, c.name, c.amount);
        EXPECT_EQ(Saved(code).m_iCurrentCount, std::vector<int>{c.progress});
        EXPECT_EQ(Saved(code).m_iCompleteCount, c.complete);
        EXPECT_EQ(Clear(code), c.complete == 1);
    }
}

TEST_F(DailyQuests, TheDailyMenuIsTheDrinkOfAServeQuest) {
    Launch();
    struct Case {
        const char* entry;
        const char* drink;  // "" for none
    };
    for (const Case& c : {Case{"DQuest_0118,Heart,Greentea_1", "Greentea_1"}, Case{"DQuest_0119,Heart,Greentea_1", ""},
                          Case{"DQuest_0004,Heart", ""}}) {
        const std::string code = engine::Split(c.entry, ',').front();
        SaveManager::instance()->Save_GeneralInfo("DailyQuestList", "20260301-" + std::string(c.entry));
        Q().Create_EventQuestData(code, 3600, 6);
        Q().Set_DailyQuest(code);
        const ItemManager::ItemInfoPtr drink = ItemManager::instance()->Get_ItemInfo(std::string(c.drink));
        // The look-up for an empty name may find nothing, so the pointer is used only when the
        // case names a drink. The other cases expect -1, the answer for a day without a menu
        // drink.
        EXPECT_EQ(Q().Get_DailyQuestMenu(), *c.drink ? drink->m_iItemCode : -1) << c.entry;
    }
}

TEST_F(DailyQuests, ARestartTheSameDayRestoresItAndALaterDayDrawsANewOne) {
    UseQuestTable(SmallDays());
    Launch();
    const Codes first = Day();
    ASSERT_EQ(first.size(), 5u);
    Fulfil();
    Q().Hand_In(first[0]);
    Restart();
    // Handing in the first quest moved the second one up, and the restart must bring back the
    // other four in the same order.
    EXPECT_EQ(Day(), Codes(first.begin() + 1, first.end()));
    EXPECT_EQ(Q().m_finDailyQuestCode, "DQuest_0001");
    EXPECT_FALSE(Clear(first[1]));

    // 18000 s lead to the turn of the day and 60 more go past it, so the restart finds a list
    // dated the day before.
    engine::DeviceClock::Advance(kToDayEnd + 60);
    Restart();
    EXPECT_EQ(ListDate(), "20260302");
    EXPECT_EQ(Saved(Q().m_currentDailyQuestCode).m_iNumber, 6);
    EXPECT_EQ(Saved(Q().m_currentDailyQuestCode).m_iCompleteCount, 0);
    EXPECT_EQ(Slot(6), Q().m_currentDailyQuestCode);
}

TEST_F(DailyQuests, ASavedCodeOffTodaysListOrAListOfNoDayDrawsTheDayAgain) {
    UseQuestTable(SmallDays());
    struct Case {
        const char* list;
        const char* logged;
    };
    // The first list has today's date but does not name the saved quest; the second names it but
    // has no date in front. Each must log its own reason once and lead to a full draw of five.
    for (const Case& c : {Case{"20260301-DQuest_0601,Dollar/DQuest_0602,Dollar", "is not on today's list"},
                          Case{"DQuest_0002,Dollar", "is no day list"}}) {
        SCOPED_TRACE(c.list);
        FreshSave();
        Launch();
        // The record in slot 6 is what the restart finds as the current daily quest and checks
        // against the list.
        Put("DQuest_0002", "20260301140000", 6, 0);
        SaveManager::instance()->Save_GeneralInfo("DailyQuestList", c.list);
        Restart();
        EXPECT_EQ(LogCount(c.logged), 1);
        EXPECT_EQ(ListDate(), "20260301");
        EXPECT_EQ(Day().size(), 5u);
        EXPECT_EQ(Slot(6), Q().m_currentDailyQuestCode);
    }
}

TEST_F(DailyQuests, TheDayRollsOverWhileAShopPausesTheGameAndAgainTheNextNight) {
    UseQuestTable(SmallDays());
    engine::DeviceClock::SetFixedUtc(kMorning.AddSeconds(kToDayEnd - 5));
    Launch();
    SaveManager::instance()->Save_GeneralInfo("DailyQuestList", "20260301-DQuest_0601,Dollar,Water_1/DQuest_0002,Dollar");
    // The 5 s match the clock, which was set 5 s before the day's end, so the countdown and the
    // date run out together.
    Q().Create_EventQuestData("DQuest_0601", 5, 6);
    Q().Set_DailyQuest("DQuest_0601");
    // With the garden open the next day draws two quests, the old one not among them.
    Q().Open_Somthing(static_cast<int>(QuestManager::OPEN::HARVEST));
    TimeManager::instance()->Pause();
    Q().m_isFirst = false;  // a doll check clears it; the roll-over does not hang on it
    // Ten steps from 5 s before the turn end 5 s after it. The roll-over must happen although game
    // time is paused.
    Pass(10);
    EXPECT_EQ(ListDate(), "20260302");
    // About 5 s of the new day are gone, so close to 86395 of its 86400 s should be left; the
    // bound leaves room for a few frames.
    EXPECT_GT(Q().m_time, 86000.0f);
    const Codes next = Day();
    // The open garden asks for categories 0, 1, 1, 1 and 2, but the small table has one code each
    // for 0 and 1 and none for 2. That leaves these two, in either order.
    EXPECT_EQ(std::set<std::string>(next.begin(), next.end()), (std::set<std::string>{"DQuest_0002", "DQuest_0118"}));
    // A number of -1 means the old quest no longer holds a slot.
    EXPECT_EQ(Saved("DQuest_0601").m_iNumber, -1);
    // The next night, with the frames behind the clock.
    engine::DeviceClock::Advance(86400.0 - 20.0);
    // The clock was 5 s into the day and moved on by 86380 s, which leaves 15 s to the next turn;
    // 20 steps pass it by 5 s. The countdown missed the jump and still shows most of a day, so the
    // 61 s wait after this gives the once-a-minute reading of the clock time to notice.
    Pass(20);
    H().Wait(61.0);
    EXPECT_EQ(ListDate(), "20260303");
    const std::string current = Q().m_currentDailyQuestCode;
    Restart();
    EXPECT_EQ(ListDate(), "20260303");
    EXPECT_EQ(Q().m_currentDailyQuestCode, current);
    EXPECT_EQ(Slot(6), current);
    // The final quest has a slot of its own next to the current one, and both must survive the
    // restart.
    EXPECT_EQ(Slot(7), "DQuest_0001");
}

TEST_F(DailyQuests, TheClockIsReadAgainWhenFramesFallBehind) {
    UseQuestTable(SmallDays());
    Launch();
    struct Case {
        const char* how;
        bool focus;
    };
    int day = 2;
    for (const Case& c : {Case{"focus", true}, Case{"a minute of frames", false}}) {
        SCOPED_TRACE(c.how);
        // The game was in the background across the day's end.
        engine::DeviceClock::Advance(86400.0);
        // Getting the focus back makes the game read the clock at once, so one frame is enough.
        // Without that event it takes a full minute of frames, hence the 61 s.
        if (c.focus) {
            H().engine().SendFocus(true);
            H().Step();
        } else {
            H().Wait(61.0);
        }
        // Each case moves the clock by exactly one day, so the first must end on 20260302 and the
        // second on 20260303.
        EXPECT_EQ(ListDate(), "2026030" + std::to_string(day++));
    }
}

TEST_F(DailyQuests, ACodeDrawnAgainStartsOverAndAShortCategoryEndsTheDraw) {
    Json rows = SmallDays();
    UseQuestTable(rows);
    Launch();
    const std::string code = Q().m_currentDailyQuestCode;
    Fulfil();
    ASSERT_TRUE(Clear(code));
    // The quest is clear but not handed in when its day is drawn anew, so both the clear flag and
    // the complete count must be reset by the draw itself.
    SaveManager::instance()->Save_GeneralInfo("DailyQuestList", "");
    Q().Set_DailyQuest("");  // every code of the table is drawn every day
    EXPECT_FALSE(Clear(code));
    EXPECT_EQ(Saved(code).m_iCompleteCount, 0);

    // Without DQuest_0603 the day gets one quest of category 0, one of category 1 and two of
    // category 6, four in all. The third draw from category 6 finds nothing left and logs it once.
    rows.erase(rows.size() - 1);  // two codes left for three category-6 draws
    UseQuestTable(rows);
    FreshSave();
    Launch();
    EXPECT_EQ(Day().size(), 4u);
    EXPECT_EQ(LogCount("daily category 6 has no code left"), 1);
}

TEST_F(DailyQuests, TheFinalQuestClearsWhenThePageTakesTheLastDailyOffAndPaysOnce) {
    UseQuestTable(SmallDays());
    Launch();
    HandInDay();
    EXPECT_TRUE(Clear("DQuest_0001"));
    EXPECT_EQ(Saved("DQuest_0001").m_iCompleteCount, 1);
    // HandInDay stops when no daily quest is current, so the final quest still has to be handed in
    // and taken off by itself.
    Q().Hand_In("DQuest_0001");
    Q().Take_Off_Daily("DQuest_0001");
    EXPECT_EQ(Q().m_finDailyQuestCode, "");
    // A report that comes after the day is finished must not put the final quest back into a slot.
    Q().Increase_RequireCount_Daily(TYPE::None, "Water_1", 1);
    EXPECT_EQ(Saved("DQuest_0001").m_iNumber, -1);
    // The saved list still carries today's date, so a restart on the same day must not draw new
    // quests or offer the final one a second time.
    Restart();
    EXPECT_EQ(Q().m_currentDailyQuestCode, "");
    EXPECT_EQ(Q().m_finDailyQuestCode, "");
}

}  // namespace
