// The note book's quest page as the player uses it: open the note book, tap
// the QUEST tab, tap rows and the main button. Rows in screen order, the
// shown quest's texts, the main button's answers, hand-ins that leave the
// engine's list at once and only while still clear, time-outs and drops that
// save the quest as not done with the slots renumbered, and the hall's flag.
#include <gtest/gtest.h>

#include "game/hall/area_hall.h"
#include "game/items/item_manager.h"
#include "game/story/button_quest.h"
#include "game/story/quest_book_ui.h"
#include "game/ui/main/area_manager.h"
#include "tests/story/quest_scene_test.h"

namespace {

using quest_test::Json;
using quest_test::Row;

// Scene paths for Tap, Find and TextAt. The rows and the detail pane lie under the page, so a
// rename of its node must be made in all three strings.
constexpr const char* kPage = "Canvas/UI_Main/Note/QuestPage";
constexpr const char* kRows = "Canvas/UI_Main/Note/QuestPage/Rows";
constexpr const char* kDetail = "Canvas/UI_Main/Note/QuestPage/Detail";

Json Table() {
    // The cells come in by value, so the two shared ones can be added before they go into a table
    // row. Row here is quest_test::Row, which builds a table entry; inside the fixture the same
    // name means a scene path.
    auto quest = [](const char* code, const char* kind, const char* name, Json cells) {
        cells["QuestName"] = name;
        cells["Owner"] = "customer6";
        return Row(code, kind, "", cells);
    };
    return Json::array({
        quest("MQuest_0101", "MandatoryQuest", "Two coffees",
              {{"NeedItem", "Coffee"}, {"NeedItemCount", "2"}, {"GainItem", "Heart"}, {"GainItemCount", "3"}}),
        quest("NQuest_0101", "NormalQuest", "Three green teas",
              {{"Time", "600"}, {"NeedItem", "Greentea_1"}, {"NeedItemCount", "3"}}),
        quest("NQuest_0201", "NormalQuest", "A quick coffee",
              {{"Time", "1"}, {"NeedItem", "Coffee"}, {"NeedItemCount", "1"}}),
        quest("NQuest_0301", "NormalQuest", "A spare request", {}),
        quest("RQuest_0101", "RepeatQuest", "Green tea again", {{"NeedItem", "Greentea_1"}, {"NeedItemCount", "1"}}),
        quest("DQuest_0001", "DailyQuest", "All five dailies", {{"GainItem", "Heart"}, {"GainItemCount", "5"}}),
        quest("DQuest_0002", "DailyQuest", "Serve three teas", {{"GainItem", "Heart"}, {"GainItemCount", "1"}}),
    });
}

class QuestPage : public quest_test::QuestScene {
protected:
    QuestPage() { m_season = "none"; }
    void SetUp() override {
        QuestScene::SetUp();
        UseQuestTable(Table());
        NewGame(false);
    }
    void NewGame(bool hallOpen) {
        FreshSave();
        Launch();
        Hall()->Set_Hall_Open(hallOpen);
        NoDay();
    }
    // The start drew a day from the table's dailies; each test sets its own.
    static void NoDay() {
        for (const char* code : {"DQuest_0001", "DQuest_0002"}) Put(code, "", -1, 0);
        Q().m_currentDailyQuestCode.clear();
        Q().m_finDailyQuestCode.clear();
        Q().m_dailyQuestQueue.clear();
    }
    static Area_Hall* Hall() {
        return engine::ComponentAs<Area_Hall>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Hall_First));
    }
    void OpenPage() {
        ASSERT_TRUE(H().Tap("Canvas/UI_Main/BtnNote"));
        H().Step();
        ASSERT_TRUE(H().Tap("Canvas/UI_Main/Note/Tabs/Tab_QUEST"));
        H().Step();
        ASSERT_TRUE(Active(kPage));
    }
    void ClosePage() {
        ASSERT_TRUE(H().Tap("Canvas/UI_Main/Note/ButtonBackBook"));
        H().Step();
    }
    QuestBookUI* Page() { return Get<QuestBookUI>(kPage); }
    // Row names top to bottom.
    std::vector<std::string> Rows() {
        std::vector<std::string> names;
        engine::Transform* rows = H().Find(kRows)->transform();
        for (int i = 0; i < rows->childCount(); ++i)
            if (engine::GameObject* row = rows->GetChild(i)->gameObject();
                !row->destroyPending() && row->activeSelf())
                names.push_back(row->name());
        return names;
    }
    static std::string Row(const std::string& code, const std::string& child = "") {
        return std::string(kRows) + "/Quest_" + code + (child.empty() ? "" : "/" + child);
    }
    std::string Detail(const std::string& child) { return TextAt(std::string(kDetail) + "/" + child); }
    std::string MainButton() { return Detail("Button/Label"); }
    static std::string Text(const std::string& code) { return Popups()->GetOutputContext(code); }
    static void Hold(const std::string& name, int n) {
        ItemManager* items = ItemManager::instance();
        const ItemManager::ItemInfoPtr info = items->Get_ItemInfo(name);
        ASSERT_NE(info, nullptr) << name;
        items->Remove_Item(info, info->m_iItemCount);
        if (n > 0) items->Add_Item(info, static_cast<uint32_t>(n));
    }
    // The day's daily quests, as the daily machinery leaves them.
    static void Dailies(const std::string& daily, const std::string& finalDaily, double secondsLeft = 3600.0) {
        const std::string stamp = TimeManager::instance()->Calculate_DestTime(static_cast<float>(secondsLeft));
        if (!daily.empty()) Put(daily, stamp, 6, 0);
        if (!finalDaily.empty()) Put(finalDaily, stamp, 7, 0);
        Q().m_currentDailyQuestCode = daily;
        Q().m_finDailyQuestCode = finalDaily;
    }
};

// The count of listed quests leaves out the dailies, since they do not use up any of the five
// places. Four names with 2 listed get three empties, so seven rows in all.
std::vector<std::string> WithEmpties(std::vector<std::string> top, size_t listed) {
    for (size_t i = listed; i < 5; ++i) top.push_back("Quest_Empty");
    return top;
}

TEST_F(QuestPage, EmptyPageShowsTheTutorialFigureAndFiveEmptyPlaces) {
    OpenPage();
    EXPECT_EQ(Rows(), WithEmpties({}, 0));
    EXPECT_EQ(Detail("Context"), Text("system_0063"));
    EXPECT_EQ(Detail("Title"), "");
    EXPECT_TRUE(Active(std::string(kDetail) + "/Cover"));
    auto* figure = Get<engine::SkeletonGraphic>(std::string(kDetail) + "/Owner");
    ASSERT_NE(figure, nullptr);
    // With no quest to show, the pane falls back to the tutorial figure and a stock text instead
    // of staying blank.
    EXPECT_EQ(figure->skeletonData(), ResourceManager::instance()->Get_CustomerSpine("tutoman"));
    // An empty place ignores taps.
    ASSERT_TRUE(H().Tap(std::string(kRows) + "/Quest_Empty"));
    EXPECT_EQ(Page()->CurrentQuestCode(), "");
}

TEST_F(QuestPage, DailiesOnTopThenListedQuestsThenEmptyPlaces) {
    struct Case {
        const char* name;
        double dailyLeft;  // seconds on the daily records' end stamps
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"both dailies running", 3600.0,
         WithEmpties({"Quest_DQuest_0002", "Quest_DQuest_0001", "Quest_MQuest_0101", "Quest_NQuest_0101"}, 2)},
        {"daily end stamps passed", -60.0, WithEmpties({"Quest_MQuest_0101", "Quest_NQuest_0101"}, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewGame(false);
        Q().Add_Quest("MQuest_0101");
        Q().Add_Quest("NQuest_0101");
        // Set before the page opens, so that the rows are built with the dailies already in the
        // manager and their stamps already running or passed.
        Dailies("DQuest_0002", "DQuest_0001", c.dailyLeft);
        OpenPage();
        EXPECT_EQ(Rows(), c.rows);
        // The daily quest is shown first, whether it has a row or not.
        EXPECT_EQ(Page()->CurrentQuestCode(), "DQuest_0002");
        EXPECT_EQ(Detail("Title"), "Serve three teas");
    }
    // In creation order the listed quests come first, the daily row last.
    std::vector<std::string> made;
    // This reads the page left open by the last case, whose daily stamps have passed: two listed
    // codes, then three empty places whose code is "".
    for (ButtonQuest* row : Page()->Rows()) made.push_back(row->Code());
    EXPECT_EQ(made, (std::vector<std::string>{"MQuest_0101", "NQuest_0101", "", "", ""}));
}

TEST_F(QuestPage, TappingRowsShowsTheirQuestsAndTheFinalDailyCountsTheDay) {
    Q().Add_Quest("MQuest_0101");
    Dailies("DQuest_0002", "DQuest_0001");
    // Two codes still queued out of five give the title's 3/5, the current daily being counted in.
    // Neither code has a row in Table(); it is the length of the queue that shows in the title.
    Q().m_dailyQuestQueue = {"DQuest_0003", "DQuest_0004"};
    OpenPage();
    ASSERT_TRUE(H().Tap(Row("DQuest_0001")));
    H().Step();
    EXPECT_EQ(Page()->CurrentQuestCode(), "DQuest_0001");
    EXPECT_EQ(Detail("Title"), "All five dailies(3/5)");
    // Table() gives this quest 5 Hearts, yet with the day at 3 of 5 its data reads 0. The ordinary
    // daily keeps its 1, as the last line of the test checks.
    EXPECT_EQ(Q().Get_QuestData("DQuest_0001")->Gainitemcount(), TableList{"0"});
    EXPECT_TRUE(Active(Row("DQuest_0001", "Outline")));
    ASSERT_TRUE(H().Tap(Row("MQuest_0101")));
    H().Step();
    EXPECT_EQ(Detail("Title"), "Two coffees");
    EXPECT_FALSE(Active(Row("DQuest_0001", "Outline")));
    EXPECT_TRUE(Active(Row("MQuest_0101", "Outline")));
    EXPECT_EQ(Q().Get_QuestData("DQuest_0002")->Gainitemcount(), TableList{"1"});
}

TEST_F(QuestPage, TheMainButtonOfAQuestNotClearToastsOrAsksToDrop) {
    struct Case {
        const char* code;
        const char* label;  // the main button's text code
        const char* popup;  // the question's title code; "" for none
    };
    // A mandatory quest cannot be dropped, so its button opens no question. Normal and repeat
    // quests share a label but ask with different titles.
    const Case cases[] = {
        {"MQuest_0101", "toast_0135", ""},
        {"NQuest_0101", "toast_0095", "simplepopup18_title"},
        {"RQuest_0101", "toast_0095", "simplepopup19_title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        NewGame(false);
        // Both items go to zero so that none of the three quests can be clear: they need 2 Coffee,
        // 3 Greentea_1 and 1 Greentea_1.
        Hold("Coffee", 0);
        Hold("Greentea_1", 0);
        Q().Add_Quest(c.code);
        Q().Add_Quest("NQuest_0301");  // a second quest: the slots must be renumbered
        OpenPage();
        ASSERT_TRUE(H().Tap(Row(c.code)));
        H().Wait(0.3);
        EXPECT_EQ(MainButton(), Text(c.label));
        ASSERT_TRUE(H().Tap(std::string(kDetail) + "/Button"));
        H().Step();
        // The popup must be up exactly when the case names a title, so the mandatory quest also
        // proves that nothing opened.
        EXPECT_EQ(Active(ui_test::kSimple), *c.popup != '\0');
        if (!*c.popup) continue;
        EXPECT_EQ(TextAt(std::string(ui_test::kSimple) + "/Title"), Text(c.popup));
        ASSERT_TRUE(H().Tap(std::string(ui_test::kSimple) + "/Left"));
        H().Step();
        EXPECT_FALSE(Q().IsCurrent(c.code));
        // A dropped record goes back to -1, no stamp and count 0. The spare quest, added second,
        // moves up to slot 0; without the renumbering a gap would stay in the saved slots.
        EXPECT_EQ(Saved(c.code).m_iNumber, -1);
        EXPECT_EQ(Saved(c.code).m_strTime, "");
        EXPECT_EQ(Saved(c.code).m_iCompleteCount, 0);
        EXPECT_EQ(Saved("NQuest_0301").m_iNumber, 0);
        EXPECT_EQ(Rows(), WithEmpties({"Quest_NQuest_0301"}, 1));
    }
}

TEST_F(QuestPage, AHandInLeavesTheEnginesListAtOnceAndOnlyWhileStillClear) {
    struct Case {
        const char* name;
        std::string tap;     // the main button or the row's own
        bool usedUpFirst;    // the coffees go after the page judged the quest clear
    };
    const std::string mainButton = std::string(kDetail) + "/Button";
    const std::string rowButton = Row("MQuest_0101", "Base/ClearDeco/HandIn");
    const Case cases[] = {
        {"main button", mainButton, false},
        {"row button", rowButton, false},
        {"main button, coffees gone", mainButton, true},
        {"row button, coffees gone", rowButton, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewGame(false);
        // Exactly the 2 coffees the quest needs, so it turns clear at the next poll.
        Hold("Coffee", 2);
        Q().Add_Quest("MQuest_0101");
        Q().Add_Quest("NQuest_0101");
        H().Wait(0.35);  // the engine's poll
        OpenPage();
        ASSERT_TRUE(H().Tap(Row("MQuest_0101")));
        H().Wait(0.25);
        ASSERT_EQ(MainButton(), Text("toast_0096"));
        // The row's own button sits under the clear decoration; asserting that it shows keeps the
        // row cases from tapping a hidden node.
        ASSERT_TRUE(Active(rowButton));
        // No frame runs between this and the tap, so the page still shows its earlier verdict. The
        // hand-in has to check the items again at the moment of the tap.
        if (c.usedUpFirst) Hold("Coffee", 0);
        ASSERT_TRUE(H().Tap(c.tap));
        // Checked before any Step, since the quest must leave the list within the tap itself; a
        // removal put off to the next frame would fail here. With the coffees gone the quest stays
        // current, hence the comparison with usedUpFirst.
        EXPECT_EQ(Q().IsCurrent("MQuest_0101"), c.usedUpFirst);
        if (c.usedUpFirst) continue;
        EXPECT_EQ(Q().m_currentQuestCodes, std::vector<std::string>{"NQuest_0101"});
        // A count above 0 is what tells a hand-in from a drop or a time-out, which both save 0;
        // the number is -1 in all of them.
        EXPECT_GT(Saved("MQuest_0101").m_iCompleteCount, 0);
        EXPECT_EQ(Saved("MQuest_0101").m_iNumber, -1);
        H().Step();
        EXPECT_TRUE(Active("Canvas/PopupManager/PopupNotice"));
        EXPECT_EQ(TextAt("Canvas/PopupManager/PopupNotice/Title"), Text("system_0166"));
        EXPECT_EQ(Rows(), WithEmpties({"Quest_NQuest_0101"}, 1));
        EXPECT_EQ(Page()->CurrentQuestCode(), "NQuest_0101");
    }
}

TEST_F(QuestPage, TheMainButtonWithoutARowForItsQuestDoesNothing) {
    // A clear daily quest whose end stamp passed: shown, but no row was made.
    Dailies("DQuest_0002", "", -60.0);
    // The record is written again with count 1, keeping the passed stamp Dailies gave it. The
    // clear flag is set as well, so that the page judges the quest clear.
    Put("DQuest_0002", Saved("DQuest_0002").m_strTime, 6, 1);
    Q().m_clearDatas["DQuest_0002"] = true;
    OpenPage();
    H().Wait(0.25);
    ASSERT_EQ(Page()->CurrentQuestCode(), "DQuest_0002");
    ASSERT_TRUE(Page()->IsClear());
    ASSERT_TRUE(H().Tap(std::string(kDetail) + "/Button"));
    H().Step();
    // Current code, number 6 and count 1 are as they were set up, so the tap handed nothing in.
    EXPECT_EQ(Q().m_currentDailyQuestCode, "DQuest_0002");
    EXPECT_EQ(Saved("DQuest_0002").m_iNumber, 6);
    EXPECT_EQ(Saved("DQuest_0002").m_iCompleteCount, 1);
}

TEST_F(QuestPage, ATimedOutQuestIsSavedAsNotDoneAndTheSlotsRenumbered) {
    // One coffee meets the need, and the quest added first takes slot 0, so its time-out forces
    // the other one to move.
    Hold("Coffee", 1);
    Q().Add_Quest("NQuest_0201");
    Q().Add_Quest("MQuest_0101");
    // Reported clear once, then the coffee went: not clear, the count raised.
    Q().Check_ClearQuest("NQuest_0201");
    Hold("Coffee", 0);
    // Long enough for the poll to notice the missing coffee, yet well inside the quest's 1 second.
    // The two asserts below make sure the count really was raised; otherwise the 0 expected after
    // the time-out would prove nothing.
    H().Wait(0.35);
    ASSERT_GT(Saved("NQuest_0201").m_iCompleteCount, 0);
    ASSERT_FALSE(Q().IsQuestClear("NQuest_0201"));
    OpenPage();
    // Together with the 0.35 seconds already spent this passes the 1 second limit while the page
    // is open.
    H().Wait(1.5);
    EXPECT_FALSE(Q().IsCurrent("NQuest_0201"));
    EXPECT_EQ(Saved("NQuest_0201").m_strTime, "");
    EXPECT_EQ(Saved("NQuest_0201").m_iNumber, -1);
    EXPECT_EQ(Saved("NQuest_0201").m_iCompleteCount, 0);
    EXPECT_EQ(Saved("MQuest_0101").m_iNumber, 0);
    EXPECT_EQ(Rows(), WithEmpties({"Quest_MQuest_0101"}, 1));
    EXPECT_TRUE(Active(ui_test::kToast));
}

TEST_F(QuestPage, WhileShownTheHallIsClosedAndHidingGivesBackItsFlag) {
    // Both values are needed: a page that simply opened the hall on hiding would pass with true
    // and fail with false.
    for (const bool openBefore : {true, false}) {
        SCOPED_TRACE(openBefore ? "hall open" : "hall closed by the sign board");
        NewGame(openBefore);
        OpenPage();
        EXPECT_FALSE(Hall()->HALL_OPEN());
        ClosePage();
        EXPECT_FALSE(Active(kPage));
        EXPECT_EQ(Hall()->HALL_OPEN(), openBefore);
    }
}

TEST_F(QuestPage, TimerTextCountsHoursMinutesAndSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    // 3725 is 1 * 3600 + 2 * 60 + 5. Fractions are cut, not rounded, so 59.9 stays at 59 seconds,
    // and zero or less gives no text.
    for (const Case c : {Case{3725.0f, "01:02:05"}, Case{59.9f, "00:00:59"}, Case{3600.0f, "01:00:00"},
                         Case{0.0f, ""}, Case{-5.0f, ""}})
        EXPECT_EQ(ButtonQuest::TimerText(c.seconds), c.text) << c.seconds;
}

}  // namespace
