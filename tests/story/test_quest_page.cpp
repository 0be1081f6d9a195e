// The note book's quest page as the player uses it: a row per active quest
// that follows the engine's own list, the hand-in that takes the needed items
// from the player's items only and grants the rewards, and the drop.
#include <gtest/gtest.h>

#include "game/hall/bill_chat_box.h"
#include "game/hall/hall_bill.h"
#include "game/items/save_manager.h"
#include "game/story/quest_book_ui.h"
#include "tests/story/detect_scene_test.h"

namespace {

constexpr const char* kPage = "Canvas/UI_Main/Note/QuestPage";

std::string RowPath(const std::string& code, const std::string& child = "") {
    return std::string(kPage) + "/Quest_" + code + (child.empty() ? "" : "/" + child);
}

class QuestPage : public story_test::DetectScene {
protected:
    void OpenPage() {
        ASSERT_TRUE(H().Tap("Canvas/UI_Main/BtnNote"));
        H().Step();
        ASSERT_TRUE(H().Tap("Canvas/UI_Main/Note/Tabs/Tab_QUEST"));
        H().Step();
        ASSERT_TRUE(Active(kPage));
    }
    // Names of the page's rows in shown order.
    std::vector<std::string> Rows() {
        std::vector<std::string> names;
        engine::Transform* page = H().Find(kPage)->transform();
        for (int i = 0; i < page->childCount(); ++i)
            if (engine::GameObject* row = page->GetChild(i)->gameObject(); !row->destroyPending())
                names.push_back(row->name());
        return names;
    }
    bool Shown(const std::string& path) {
        engine::GameObject* go = H().Find(path);
        return go && go->activeInHierarchy();
    }
    static SaveManager::QuestSaveInfo Record(const std::string& code) {
        return SaveManager::instance()->Get_QuestInfo(code).value_or(SaveManager::QuestSaveInfo{});
    }
};

TEST_F(QuestPage, RowsFollowTheActiveListWithTheirTextsTimeAndButtons) {
    Hold("Greentea_1", 0);
    Hold("Coffee", 2);
    Quests().Add_Quest("NQuest_0101");
    Quests().Add_Quest("MQuest_0101");
    OpenPage();
    Poll();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Quest_NQuest_0101", "Quest_MQuest_0101"}));
    EXPECT_EQ(TextAt(RowPath("NQuest_0101", "Name")), "Three green teas");
    EXPECT_EQ(TextAt(RowPath("NQuest_0101", "Text")), "Three green teas - context");
    EXPECT_NE(TextAt(RowPath("NQuest_0101", "Time")), "");  // a 600 s deadline
    EXPECT_EQ(TextAt(RowPath("MQuest_0101", "Time")), "");
    struct Case {
        const char* code;
        bool clear, drop;
    };
    // A side quest that is not clear may be dropped; a clear quest is handed in.
    for (const Case c : {Case{"NQuest_0101", false, true}, Case{"MQuest_0101", true, false}}) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Shown(RowPath(c.code, "Clear")), c.clear);
        EXPECT_EQ(Shown(RowPath(c.code, "HandIn")), c.clear);
        EXPECT_EQ(Shown(RowPath(c.code, "Drop")), c.drop);
    }
    // Changes made elsewhere show while the page is open.
    Quests().Remove_Quest("NQuest_0101");
    Quests().Add_Quest("MQuest_0006");
    H().Step();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Quest_MQuest_0101", "Quest_MQuest_0006"}));
}

TEST_F(QuestPage, HandInTakesTheNeedFromThePlayersItemsOnlyAndGrantsTheRewards) {
    struct Case {
        int held, tray;
        int heldAfter;  // the tray keeps its drinks in every case
    };
    const Case cases[] = {{3, 0, 0}, {5, 3, 2}, {1, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("held " + std::to_string(c.held) + " tray " + std::to_string(c.tray));
        NewGame();
        Hold("Greentea_1", c.held);
        if (c.tray > 0) OnTray("Greentea_1", c.tray);
        const int dollars = ItemManager::instance()->Dollar();
        const int tickets = Held("item_faster");
        Quests().Add_Quest("NQuest_0101");
        OpenPage();
        Poll();
        ASSERT_TRUE(H().Tap(RowPath("NQuest_0101", "HandIn")));
        H().Step();
        EXPECT_EQ(Held("Greentea_1"), c.heldAfter);
        EXPECT_EQ(Tray()->Get_InventoryItemCount(Item("Greentea_1")->m_iItemCode), c.tray);
        EXPECT_EQ(ItemManager::instance()->Dollar(), dollars + 500);
        EXPECT_EQ(Held("item_faster"), tickets + 1);  // "abc" reads 1
        EXPECT_FALSE(Quests().IsCurrent("NQuest_0101"));
        EXPECT_GT(Record("NQuest_0101").m_iCompleteCount, 0);
        EXPECT_EQ(Rows(), std::vector<std::string>{});
    }
}

TEST_F(QuestPage, DropSavesTheQuestAsNotDoneWithoutDeadlineOrSlot) {
    Hold("Greentea_1", 0);
    Quests().Add_Quest("MQuest_0101");
    Quests().Add_Quest("NQuest_0101");
    // Reported clear once, then the teas were used up: the count stays raised.
    Quests().Check_ClearQuest("NQuest_0101");
    OpenPage();
    Poll();
    ASSERT_GT(Record("NQuest_0101").m_iCompleteCount, 0);
    ASSERT_TRUE(H().Tap(RowPath("NQuest_0101", "Drop")));
    H().Step();
    const SaveManager::QuestSaveInfo dropped = Record("NQuest_0101");
    EXPECT_EQ(dropped.m_strTime, "");
    EXPECT_EQ(dropped.m_iNumber, -1);
    EXPECT_EQ(dropped.m_iCompleteCount, 0);
    EXPECT_EQ(Quests().m_currentQuestCodes, std::vector<std::string>{"MQuest_0101"});
    EXPECT_EQ(Record("MQuest_0101").m_iNumber, 0);
    EXPECT_EQ(Rows(), std::vector<std::string>{"Quest_MQuest_0101"});
}

TEST_F(QuestPage, TheHallsQuestBalloonShowsTheQuestsRequest) {
    AreaManager::instance()->Change_Area(AreaManager::Area_Flag::Hall_First);
    H().Step(2);
    auto* bill = Get<Hall_Bill>("Canvas/UI_Hall/Bill");
    ASSERT_NE(bill, nullptr);
    bill->Init_ChatBox_Quest("NQuest_0101", 0, {0.0f, 1200.0f, 0.0f}, 0);
    std::vector<std::string> said;
    for (const auto& entry : bill->m_chatBoxList)
        if (engine::GameObject* box = entry.get(); box && !box->destroyPending())
            if (auto* chat = box->GetComponent<BillChatBox>()) said.push_back(chat->GetContext());
    EXPECT_EQ(said, std::vector<std::string>{"Three green teas - context"});
}

}  // namespace
