// The screen hub in scene "Main": its panels, the money display, the
// opening's panel, closing everything, and the shop's and note book's badges.
#include <gtest/gtest.h>

#include "game/dolls/ui_doll.h"
#include "game/hall/hall_bill.h"
#include "game/hall/hall_bill_popup.h"
#include "game/hall/hall_coster.h"
#include "game/hall/interior_manager.h"
#include "game/hall/ui_hall.h"
#include "game/items/item_manager.h"
#include "game/production/station_panels.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/book/ui_book.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

using SHOP = ItemManager::SHOP_TYPE;
using BOOK = UI_Book::BOOK_TYPE;

// Fixture for the hub's tests on the main scene. Launch comes first in each test because Ui()
// dereferences the singleton without a check. The tests then call the hub directly and read the
// result from the scene objects under "Canvas", so they cover both the stored state and what is
// shown.
class Hub : public ui_test::MainScene {
protected:
    UIManager& Ui() { return *UIManager::instance(); }
    // Takes the button's object name. The badge is the button's child "NewIcon", so a renamed
    // child would break each badge check here.
    bool Badge(const std::string& button) { return Active("Canvas/UI_Main/" + button + "/NewIcon"); }
};

TEST_F(Hub, FindsEveryPanelAndRunsTheHallPanelsCreationEarly) {
    Launch();
    EXPECT_NE(Ui().UI_MAIN(), nullptr);
    EXPECT_NE(Ui().UI_OPTION(), nullptr);
    EXPECT_NE(Ui().UI_Title(), nullptr);
    EXPECT_NE(Ui().Get_Panel<UI_Kitchen>(), nullptr);
    EXPECT_NE(Ui().Get_Panel<UI_Harvest>(), nullptr);
    EXPECT_NE(Ui().Get_Panel<UI_Roasting>(), nullptr);
    EXPECT_NE(Ui().Get_Panel<UI_Doll>(), nullptr);
    // The typed lookup and the named accessor must return the same object, so that callers may use
    // either.
    EXPECT_EQ(Ui().Get_Panel<UI_Kitchen>(), Ui().UI_KITCHEN());
    EXPECT_NE(Ui().UI_SPINNING(), nullptr);
    EXPECT_NE(Ui().UI_TUTO(), nullptr);
    EXPECT_NE(Ui().MoneyLocation(), nullptr);
    EXPECT_FALSE(Ui().UI_MAIN()->CanOpenInterior());
    // The hall panel is hidden: the hub's run has already found its balloons and popup.
    auto* hall = Ui().Get_Panel<UI_Hall>();
    // An ASSERT, because the lines below dereference the pointer.
    ASSERT_NE(hall, nullptr);
    EXPECT_FALSE(hall->gameObject()->activeSelf());
    EXPECT_NE(hall->m_bill.get(), nullptr);
    EXPECT_NE(hall->Bill_Popup(), nullptr);
}

TEST_F(Hub, TheMoneyDisplayShowsEveryCurrencyChange) {
    Launch();
    EXPECT_EQ(TextAt("Canvas/UI_Main/MoneyBox/Dollar"), "200.00");
    // Money is held in whole hundredths: 123456 is shown as 1,234.56. Hearts are a plain count, so
    // 7 is shown as 7.
    ItemManager::instance()->SetDollar(123456);
    ItemManager::instance()->SetHeart(7);
    EXPECT_EQ(TextAt("Canvas/UI_Main/MoneyBox/Dollar"), "1,234.56");
    EXPECT_EQ(TextAt("Canvas/UI_Main/MoneyBox/Heart"), "7");
}

TEST_F(Hub, TheOpeningsPanelIsActiveWhileShownAndTheBlockerReplaysIt) {
    Launch();
    EXPECT_FALSE(Ui().IsTutorialActive());
    H().Find("Canvas/UI_Tuto")->SetActive(true);
    EXPECT_TRUE(Ui().IsTutorialActive());
    // With the opening's panel shown, one click on the popup manager's right box must count as
    // exactly one replay.
    Popups()->OnClick_RightBox();
    EXPECT_EQ(Ui().Get_Panel<Tutorial>()->m_iReplayCount, 1);
}

TEST_F(Hub, TurningTheUiOffClosesPopupsAndScreens) {
    Launch();
    // The screens are switched on directly, so the test does not depend on how a player opens
    // them. Canvas/Shop is on as the parent of its Material page; afterwards only the page is
    // checked.
    for (const char* screen :
         {"Canvas/Shop", "Canvas/Shop/Material", "Canvas/UI_Main/Note", "Canvas/UI_Main/Option", "Canvas/UI_Main/Adventure"})
        H().Find(screen)->SetActive(true);
    // The popup brings the blocker with it, and both must be gone after TurnOff_UI.
    Popups()->Initiate_SimplePopup("simplepopup70", nullptr, nullptr, ResourceManager::ATLAS::Icon, "", 0, "");
    Ui().TurnOff_UI();
    for (const char* screen : {"Canvas/Shop/Material", "Canvas/UI_Main/Note", "Canvas/UI_Main/Option",
                               "Canvas/UI_Main/Adventure", ui_test::kSimple, ui_test::kBlocker})
        EXPECT_FALSE(Active(screen)) << screen;

    // The argument says whether the main buttons and the money box are shown, not whether a story
    // is running: false hides them and true brings them back.
    Ui().Set_StoryMode_UI(false);
    EXPECT_FALSE(Active("Canvas/UI_Main/MoneyBox"));
    EXPECT_FALSE(Active("Canvas/UI_Main/BtnSpecial"));
    Ui().Set_StoryMode_UI(true);
    EXPECT_TRUE(Active("Canvas/UI_Main/BtnNote"));
}

TEST_F(Hub, ShopBadgesAndTheirCodes) {
    Launch();
    Ui().SetActive_NewIcon_inStore(SHOP::material, true, 1201);
    // The same code again adds nothing: the list holds 1201 once.
    Ui().SetActive_NewIcon_inStore(SHOP::material, true, 1201);
    EXPECT_EQ(Ui().GetItemCodes(), std::vector<int>{1201});
    EXPECT_TRUE(Badge("BtnSpecial"));

    // With a code listed the badge shows the type's flag; with none it clears the flag.
    Ui().TurnOn_NewIcon_inStore(SHOP::interior);
    // The list still holds 1201, but the interior type was never flagged, so its flag is false and
    // the badge goes out.
    EXPECT_FALSE(Badge("BtnSpecial"));
    Ui().TurnOn_NewIcon_inStore(SHOP::material);
    EXPECT_TRUE(Badge("BtnSpecial"));
    Ui().Remove_GetStoreItemList(1201);
    Ui().TurnOn_NewIcon_inStore(SHOP::material);
    // Material was flagged until now. The empty list makes the call clear the flag as well as the
    // badge.
    EXPECT_FALSE(Ui().ShopFlag(SHOP::material));
    EXPECT_FALSE(Badge("BtnSpecial"));

    Ui().SetActive_NewIcon_inStore(SHOP::special, true, 5);  // no badge for the special shop
    EXPECT_TRUE(Ui().GetItemCodes().empty());
}

TEST_F(Hub, ClearingASubCategoryTestsEveryOtherOfTwoNeighbours) {
    Launch();
    // 1201 and 1202 are "add", 1203 too; 1101 is "tea".
    for (int code : {1201, 1202, 1101, 1203, 1204}) Ui().SetActive_NewIcon_inStore(SHOP::material, true, code);
    Ui().Clear_GetItemCodeList("add");
    // 1201 goes, 1202 moves into its place untested, 1101 stays, 1203 goes, 1204 is skipped.
    EXPECT_EQ(Ui().GetItemCodes(), (std::vector<int>{1202, 1101, 1204}));
}

TEST_F(Hub, NoteBadgesKeepTheNoteButtonsBadgeWhileAnyTabHasNews) {
    Launch();
    const std::string tabs = "Canvas/UI_Main/Note/Tabs/";
    // The tab badges lie inside the note screen, so it is opened before they are checked.
    H().Find("Canvas/UI_Main/Note")->SetActive(true);
    Ui().SetActive_NewIcon_inNote(BOOK::QUEST, true, 0);
    Ui().SetActive_NewIcon_inNote(BOOK::DOLL, true, 5401);
    EXPECT_TRUE(Active(tabs + "Tab_DOLL/NewIcon"));
    Ui().SetActive_NewIcon_inNote(BOOK::DOLL, false, 0);
    EXPECT_FALSE(Active(tabs + "Tab_DOLL/NewIcon"));
    // The quest tab still has news, so clearing the doll tab leaves the button's badge on. It goes
    // out below, once the quest tab is cleared too.
    EXPECT_TRUE(Badge("BtnNote"));
    EXPECT_TRUE(Ui().IsNewActive_Note(BOOK::QUEST));
    Ui().SetActive_NewIcon_inNote(BOOK::QUEST, false, 5401);
    EXPECT_FALSE(Badge("BtnNote"));
    // Codes other than 0 are added whether the badge is switched on or off, and repeats are kept.
    // The two calls with 5401 give two entries, the two with 0 give none.
    EXPECT_EQ(Ui().NewItemCodes(), (std::vector<int>{5401, 5401}));
    Ui().Clear_NewItemCodeList();
    EXPECT_TRUE(Ui().NewItemCodes().empty());
}

}  // namespace
