// Clear detection as the player meets it: items held or on the serving
// tray, owned machines, a decoration placed in the hall, dolls kept in the
// note book, and the quest tab's badge.
#include <gtest/gtest.h>

#include "game/core/provided.h"
#include "game/hall/interior_manager.h"
#include "game/items/save_manager.h"
#include "game/ui/main/ui_main_event_widget_manager.h"
#include "game/ui/popups/reward_services.h"
#include "tests/story/detect_scene_test.h"

namespace {

using Book = UIManager::BOOK_TYPE;

class Detection : public story_test::DetectScene {
protected:
    static size_t Notices() { return UIManager::instance()->UI_MAIN()->EventWidgets()->Widgets().size(); }
    static void EmptyTray(const std::string& tea) {
        while (Tray()->Remove_Inventory(Item(tea)->m_iItemCode)) {}
    }
};

TEST_F(Detection, ItemQuestsCountThePlayersItemsOrElseTheTrayAndNeverDollItems) {
    struct Case {
        const char *code, *item;
        int held, tray;
        bool clear;
    };
    const Case cases[] = {{"NQuest_0101", "Greentea_1", 1, 3, true},   // the tray alone is enough
                          {"NQuest_0101", "Greentea_1", 2, 2, false},  // never added together
                          {"NQuest_0101", "Greentea_1", 3, 0, true},
                          {"NQuest_0102", "Doll_1", 5, 0, false}};  // a doll item ("spine")
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " held " + std::to_string(c.held) + " tray " + std::to_string(c.tray));
        Quests().Add_Quest(c.code);
        Hold(c.item, c.held);
        if (c.tray > 0) OnTray(c.item, c.tray);
        const size_t before = Notices();
        Poll();
        EXPECT_EQ(Quests().IsQuestClear(c.code), c.clear);
        EXPECT_EQ(Notices(), before + (c.clear ? 1 : 0));
        Poll();  // staying clear shows nothing more
        EXPECT_EQ(Notices(), before + (c.clear ? 1 : 0));
        EmptyTray(c.item);
        Hold(c.item, 0);
        Poll();
        EXPECT_FALSE(Quests().IsQuestClear(c.code));
        Quests().Remove_Quest(c.code);
    }
}

TEST_F(Detection, OwningChecksFollowTheMachineButTheFasterTicketIsNeverTakenBack) {
    struct Case {
        const char *code, *item;
        bool clearWithout;  // after the item is gone again
    };
    const Case cases[] = {{"NQuest_0008", "machine_roast", false}, {"MQuest_0011", "item_faster", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Hold(c.item, 0);
        Quests().Add_Quest(c.code);
        Poll();
        EXPECT_FALSE(Quests().IsQuestClear(c.code));
        Hold(c.item, 1);
        Poll();
        EXPECT_TRUE(Quests().IsQuestClear(c.code));
        Hold(c.item, 0);
        Poll();
        EXPECT_EQ(Quests().IsQuestClear(c.code), c.clearWithout);
    }
}

TEST_F(Detection, TheNewLampCountsOnceTheInteriorModeIsClosed) {
    Quests().Add_Quest("MQuest_0006");
    InteriorManager* interior = InteriorManager::instance();
    interior->m_isInteriorMode = true;
    engine::GameObject* lamp = interior->Create_Interior(Item("deco_2")->m_iItemCode, {1.0f, 2.0f, 0.0f}, true);
    ASSERT_NE(lamp, nullptr);
    Poll();
    EXPECT_FALSE(Quests().IsQuestClear("MQuest_0006"));
    interior->m_isInteriorMode = false;
    Poll();
    EXPECT_TRUE(Quests().IsQuestClear("MQuest_0006"));
    // Taken out of the hall again: the quest is no longer clear.
    interior->Remove_Interior(lamp->GetComponent<Item_Interior>());
    Poll();
    EXPECT_FALSE(Quests().IsQuestClear("MQuest_0006"));
}

TEST_F(Detection, ThirdDollInTheNoteBeforeTheOfferMakesTheQuestClearAtActivation) {
    // As the acquisition card raises the counter of each doll kept in the note book.
    for (int dolls = 1; dolls <= 3; ++dolls)
        Provided<RewardStory>::Get().Increase_QuestCurrentCount("MQuest_0022", {dolls});
    EXPECT_FALSE(Quests().IsQuestClear("MQuest_0022"));
    const auto record = SaveManager::instance()->Get_QuestInfo("MQuest_0022");
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->m_iCurrentCount, std::vector<int>{3});
    const size_t before = Notices();
    Quests().Add_Quest("MQuest_0022");
    EXPECT_TRUE(Quests().IsQuestClear("MQuest_0022"));
    EXPECT_EQ(Notices(), before + 1);
}

TEST_F(Detection, ThePollLeavesTheBadgeAloneWhileNoQuestIsClear) {
    Hold("Greentea_1", 0);
    Hold("Coffee", 0);
    Quests().Add_Quest("NQuest_0101");
    Quests().Add_Quest("MQuest_0101");
    UIManager::instance()->SetActive_NewIcon_inNote(Book::QUEST, false, -1);
    for (int pass = 0; pass < 3; ++pass) Poll();
    EXPECT_FALSE(UIManager::instance()->IsNewActive_Note(Book::QUEST));
    Hold("Coffee", 2);
    Poll();
    EXPECT_TRUE(UIManager::instance()->IsNewActive_Note(Book::QUEST));
}

}  // namespace
