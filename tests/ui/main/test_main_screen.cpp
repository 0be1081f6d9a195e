// The main screen as a player meets it: the money box, the shop button by
// area (also while the hall is being decorated), the note book's first tab,
// the "more" menu during a tutorial, SAVE without a login, INTERIOR's three
// paths, and the screens it opens closing on the back key.
#include <gtest/gtest.h>

#include "game/hall/interior_manager.h"
#include "game/items/save_manager.h"
#include "game/shop/store_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/book/ui_book.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_main_more.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/options/ui_option.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

using Flag = AreaManager::Area_Flag;
using SHOP = ItemManager::SHOP_TYPE;
using BOOK = UI_Book::BOOK_TYPE;

// Uses the main screen through taps and the back key and checks which screens, shops, badges and
// texts result. The fixture makes a fresh save and launches, and the helpers build object paths,
// set the interior and tutorial flags and bring the screen back to a state where the next tap
// lands. Most results are read from the scene or the store manager, while calls to the tutorial
// are seen through the log. Table tests reuse one scene for their rows, so each row clears what
// the row before it left open or lit.
constexpr const char* kMain = "Canvas/UI_Main/";
std::string P(const std::string& rest) { return kMain + rest; }
// Entry("STORE") gives Canvas/UI_Main/BtnSpecial/MoreRoot/More_STORE, so the menu hangs beneath
// the shop button.
std::string Entry(const char* type) { return P("BtnSpecial/MoreRoot/More_") + type; }

class MainScreen : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
        Launch();
    }
    UI_Main& Main() { return *UIManager::instance()->UI_MAIN(); }
    StoreManager& Store() { return *StoreManager::instance(); }
    void SetInterior(bool on) { InteriorManager::instance()->m_isInteriorMode = on; }
    void SetTutorial(bool on) { TutorialManager::instance()->m_isTuto = on; }
    // The entries can be tapped only while the menu is open. A failed assertion in here leaves
    // this helper but not the calling test, which goes on with the failure recorded.
    void OpenMenu() {
        ASSERT_TRUE(H().Tap(P("BtnMore")));
        ASSERT_TRUE(Active(P("BtnSpecial/MoreRoot")));
    }
    // Closes whatever shop screen is open, so the next tap starts clean.
    void CloseShop() {
        // In interior mode the shop is left by cancelling the decoration, otherwise by a plain
        // close. It may also be called with no shop open, as the first row of the shop table does.
        if (InteriorManager::instance()->m_isInteriorMode)
            Store().Cancle_InteriorDeco();
        else
            Store().Close_Shop();
    }
};

TEST_F(MainScreen, MoneyBoxShowsDollarsExactlyAndHeartsPlain) {
    struct Case {
        // Dollars are held as whole hundredths, so 123456 reads 1,234.56 without rounding. Hearts
        // are whole numbers and get no thousands separator.
        int hundredths, hearts;
        const char *dollars, *heartText;
    };
    for (const Case& c : {Case{0, 0, "0.00", "0"}, Case{123456, 1234, "1,234.56", "1234"}}) {
        ItemManager::instance()->SetDollar(c.hundredths);
        ItemManager::instance()->SetHeart(c.hearts);
        // No frame is stepped after the setters, so the texts must change as part of the setting
        // itself.
        EXPECT_EQ(TextAt(P("MoneyBox/Dollar")), c.dollars);
        EXPECT_EQ(TextAt(P("MoneyBox/Heart")), c.heartText);
    }
    ASSERT_TRUE(H().Tap(P("MoneyBox")));
    EXPECT_EQ(Store().OpenShopType(), SHOP::currency);
}

TEST_F(MainScreen, ShopButtonOpensTheShopOfTheAreaItFollows) {
    struct Case {
        Flag area;
        // An empty value means that the button opens no shop in that area. An empty category can
        // also go with an open shop, as in the spinning room.
        std::optional<SHOP> shop;
        const char* category;
    };
    const Case cases[] = {{Flag::Title, std::nullopt, ""},
                          {Flag::Tea_Roasting, std::nullopt, ""},
                          {Flag::Doll_Spnning, SHOP::material, ""},
                          {Flag::Doll_Create, SHOP::material, "doll"},
                          {Flag::Kitchen, SHOP::material, "tea_mat"},
                          {Flag::Tea_Harvest, SHOP::material, "harvest"},
                          {Flag::Hall_First, SHOP::interior, "interior"},
                          {Flag::Hall_Sceond, SHOP::interior, "interior"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(AreaManager::FlagName(c.area));
        CloseShop();
        // Sets the button's area directly without moving the strip, so the table does not depend
        // on which areas are open.
        Main().Change_Button(c.area);
        // Lights the badge before each tap, so finding it dark afterwards shows that this tap
        // cleared it.
        UIManager::instance()->SetActive_NewIcon_inStore(SHOP::material, true, 0);
        ASSERT_TRUE(H().Tap(P("BtnSpecial")));
        EXPECT_FALSE(Active(P("BtnSpecial/NewIcon")));  // cleared even where nothing opens
        EXPECT_EQ(Store().OpenShopType(), c.shop);
        EXPECT_EQ(Store().Category(), c.category);
    }
}

TEST_F(MainScreen, ChangeButtonDuringInteriorModeKeepsTheAreaChosenBefore) {
    Main().Change_Button(Flag::Kitchen);
    SetInterior(true);
    Main().Change_Button(Flag::Hall_First);
    // The call for the hall came while decorating and must not replace the kitchen.
    EXPECT_EQ(Main().RememberedArea(), Flag::Kitchen);
    // While decorating the shop button itself is refused.
    ASSERT_TRUE(H().Tap(P("BtnSpecial")));
    EXPECT_FALSE(Store().OpenShopType());
    SetInterior(false);
    ASSERT_TRUE(H().Tap(P("BtnSpecial")));
    // The kitchen's category proves that the remembered area is used once decorating ends; the
    // hall would have given interior.
    EXPECT_EQ(Store().Category(), "tea_mat");
}

TEST_F(MainScreen, NoteOpensAtTheFirstTabWithNewsInItsOrder) {
    struct Case {
        // Taken together the rows fix the order doll, item, customer, quest: each row adds a tab
        // that must win over the ones before it. With no news the book opens at quest.
        std::vector<BOOK> news;
        BOOK tab;
    };
    const Case cases[] = {{{}, BOOK::QUEST},
                          {{BOOK::QUEST, BOOK::CUSTOMER}, BOOK::CUSTOMER},
                          {{BOOK::CUSTOMER, BOOK::ITEM}, BOOK::ITEM},
                          {{BOOK::ITEM, BOOK::DOLL, BOOK::QUEST}, BOOK::DOLL}};
    auto* book = Get<UI_Book>(P("Note"));
    ASSERT_NE(book, nullptr);
    for (const Case& c : cases) {
        // Clears the four badges first, because the previous row may have left news in tabs that
        // were not opened.
        for (BOOK type : {BOOK::ITEM, BOOK::DOLL, BOOK::CUSTOMER, BOOK::QUEST})
            UIManager::instance()->SetActive_NewIcon_inNote(type, false, 0);
        for (BOOK type : c.news) UIManager::instance()->SetActive_NewIcon_inNote(type, true, 0);
        ASSERT_TRUE(H().Tap(P("BtnNote")));
        EXPECT_TRUE(Active(P("Note")));
        // The book clears the opened tab only; news left in another tab keep the button's badge.
        EXPECT_EQ(Active(P("BtnNote/NewIcon")), c.news.size() > 1) << c.news.size();
        EXPECT_EQ(book->Category(), c.tab) << c.news.size();
        // The book has to be closed again, so that the next row's tap opens it afresh and picks a
        // tab anew.
        H().PressBack();  // the note book closes as a screen
        EXPECT_FALSE(Active(P("Note")));
    }
}

TEST_F(MainScreen, DuringATutorialOnlyTheStoreEntryReactsAndTellsTheTutorial) {
    SetTutorial(true);
    ASSERT_TRUE(H().Tap(P("BtnNote")));
    EXPECT_FALSE(Active(P("Note")));
    // The book stays shut, so the log is where the test sees that the tutorial was told of the
    // tap.
    EXPECT_TRUE(LogContains("TutorialManager: OnClick_Note"));
    OpenMenu();
    EXPECT_TRUE(LogContains("TutorialManager: OnClick_Menu"));
    for (const char* refused : {"BAG", "POST", "SAVE", "INFO", "YARNBOWL", "INTERIOR", "SEASONPASS"}) {
        // The tap itself lands, and the menu must remain open; a refused entry that closed it
        // would also keep the next one from being tapped.
        ASSERT_TRUE(H().Tap(Entry(refused))) << refused;
        EXPECT_TRUE(Active(P("BtnSpecial/MoreRoot"))) << refused;
    }
    // The menu staying open does not prove that nothing opened behind it, so two of the refused
    // screens are checked as well.
    EXPECT_FALSE(Active(P("Yarnbowl")));
    EXPECT_FALSE(Active(P("Option")));
    ASSERT_TRUE(H().Tap(Entry("STORE")));
    EXPECT_EQ(Store().OpenShopType(), SHOP::material);
    EXPECT_TRUE(LogContains("TutorialManager: OnClick_Shop"));
    EXPECT_FALSE(Active(P("BtnSpecial/MoreRoot")));
}

TEST_F(MainScreen, StoreIsTheSecondEntryBeneathTheShopButton) {
    // The search includes inactive objects, because the menu is closed and its entries are hidden.
    auto entries = H().Find(P("BtnSpecial"))->GetComponentsInChildren<UI_Main_MoreButton>(true);
    ASSERT_GE(entries.size(), 2u);
    // Index 1 is the second entry in scene order, so moving an entry in the hierarchy breaks this
    // even if its type is unchanged. The size check above keeps the access in range.
    EXPECT_EQ(entries[1]->m_type, UI_Main_More::TYPE::STORE);
    EXPECT_EQ(entries.size(), 10u);
}

TEST_F(MainScreen, SaveWithoutALoginOpensTheAccountPageWithAToast) {
    OpenMenu();
    ASSERT_TRUE(H().Tap(Entry("SAVE")));
    EXPECT_TRUE(Active(P("Option")));
    EXPECT_EQ(Get<UI_Option>(P("Option"))->Page(), "account");
    EXPECT_TRUE(Active(ui_test::kToast));
    // No cloud save may be started without a login, and its absence from the log is the proof.
    EXPECT_FALSE(LogContains("Cloud_Save"));
    EXPECT_FALSE(Active(P("BtnSpecial/MoreRoot")));
    // The option screen closes on the back key like any screen.
    H().PressBack();
    EXPECT_FALSE(Active(P("Option")));
}

// The three paths run in one scene and in this order, because the middle one needs a save in which
// the reset has not been recorded yet.
TEST_F(MainScreen, InteriorEntryTakesOneOfThreePaths) {
    engine::GameObject* hall = H().Find("Canvas/UI_Hall");
    ASSERT_NE(hall, nullptr);
    // The hall screen is not shown: a toast, nothing opens.
    hall->SetActive(false);
    OpenMenu();
    ASSERT_TRUE(H().Tap(Entry("INTERIOR")));
    EXPECT_TRUE(Active(ui_test::kToast));
    EXPECT_FALSE(Store().OpenShopType());
    // Never reset before: the question first; its right answer opens the shop.
    hall->SetActive(true);
    OpenMenu();
    ASSERT_TRUE(H().Tap(Entry("INTERIOR")));
    EXPECT_TRUE(Active(ui_test::kSimple));
    // The menu stays open behind the question and closes once the answer leads to the shop.
    EXPECT_TRUE(Active(P("BtnSpecial/MoreRoot")));
    ASSERT_TRUE(H().Tap(std::string(ui_test::kSimple) + "/Right"));
    EXPECT_EQ(Store().OpenShopType(), SHOP::interior);
    EXPECT_EQ(Store().Category(), "interior");
    EXPECT_FALSE(Active(P("BtnSpecial/MoreRoot")));
    // Reset once: straight to the shop.
    CloseShop();
    // Writes the mark by hand, so the last path does not depend on what the answer above may have
    // saved.
    SaveManager::instance()->Save_GeneralInfo("InteriorReset", "True");
    OpenMenu();
    ASSERT_TRUE(H().Tap(Entry("INTERIOR")));
    EXPECT_FALSE(Active(ui_test::kSimple));
    EXPECT_EQ(Store().OpenShopType(), SHOP::interior);
}

TEST_F(MainScreen, ShopScreenClosesOnTheBackKeyAndShowsTheMainScreenAgain) {
    Main().Change_Button(Flag::Kitchen);
    ASSERT_TRUE(H().Tap(P("BtnSpecial")));
    // The option button stands for the whole main screen here: hidden while the shop covers it and
    // back once the shop has closed.
    EXPECT_FALSE(Active(P("OptionButton")));
    H().PressBack();
    EXPECT_FALSE(Store().OpenShopType());
    EXPECT_TRUE(Active(P("OptionButton")));
    EXPECT_FALSE(Active(ui_test::kSimple));  // the release went to the shop, not to the quit question
}

TEST_F(MainScreen, MascotWithoutAnAnimationKeepsItsPoseAndLogsOnce) {
    auto* mascot = Get<engine::SkeletonGraphic>(P("MainDeco"));
    ASSERT_NE(mascot, nullptr);
    // With the normal skeleton a move does change the animation, which shows that the later calls
    // fail to move it because of the skeleton and not because they do nothing.
    Main().MainDeco_Move(2);
    EXPECT_EQ(mascot->state().GetCurrentAnimationName(0), "go_left");
    mascot->SetSkeletonData("questman");  // has "idle" only
    // The forced initialisation rebuilds the animation state from the new skeleton; the name read
    // next is the pose that has to last.
    mascot->Initialize(true);
    const std::string before = mascot->state().GetCurrentAnimationName(0);
    Main().MainDeco_Move(1);
    // Two different moves lack their animation, yet they share a single message, so repeated moves
    // do not fill the log.
    Main().MainDeco_Move(2);
    EXPECT_EQ(mascot->state().GetCurrentAnimationName(0), before);
    EXPECT_EQ(LogCount("the mascot keeps its pose"), 1);
}

}  // namespace
