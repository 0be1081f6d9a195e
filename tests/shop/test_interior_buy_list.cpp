// The interior buy list, driven as a player does: walls, tables and coasters
// previewed in the carousels, the buy list opened from its button, rows
// chosen and bought. Totals, the choose-everything rule, a shortfall that
// buys nothing, and a bought choice that is kept after a restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hall/interior_manager.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/shop/interior_buy_list.h"
#include "game/shop/store_manager.h"
#include "game/ui/popups/get_toast_effect.h"
#include "tests/hall/hall_scene_test.h"

namespace {

using Type = InteriorManager::InteriorType;
// Takes previewed interior choices through the buy list and checks the totals, the money paid, the
// items granted and the choices saved. Each test launches a settled hall, enters the decoration
// mode with Furnish and then opens the list; price changes come between the launch and the
// opening. Tests name items by their text names, and Code turns these into the numeric codes that
// the managers, the save and the row objects use. Money is compared as a difference or as shown
// text, so most checks do not depend on a new game's starting balance.
constexpr const char* kList = "Canvas/Shop/Interior/BuyList";

class BuyListScene : public hall_test::HallScene {
protected:
    static int Code(const std::string& name) { return ItemManager::instance()->Get_ItemInfo(name)->m_iItemCode; }
    static InteriorManager* Interior() { return InteriorManager::instance(); }
    static ItemManager* Items() { return ItemManager::instance(); }
    static void SetPrice(const std::string& name, const char* type, const char* price) {
        // The row belongs to the store manager and is changed in place, so the new price holds for
        // whatever reads it later. Prices are text in the smallest unit: "1234" dollars show as
        // 12.34.
        auto row = StoreManager::instance()->Get_InteriorShopData(Code(name));
        ASSERT_NE(row, nullptr) << name;
        row->Pricetype(std::string(type));
        row->Price(std::string(price));
    }
    // The decoration mode with these choices previewed in the hall.
    void Furnish(std::initializer_list<std::pair<Type, const char*>> choices) {
        SaveManager::instance()->Save_DisplayHowTo(SaveManager::AREA::INTERIOR);  // no how-to over the screen
        StoreManager::instance()->Open_Shop("interior_deco");
        // Entering the mode takes time, and the ASSERT stops the helper before choices are changed
        // outside it.
        H().Wait(1.0);
        ASSERT_TRUE(Interior()->MODE());
        for (const auto& [type, name] : choices) Interior()->Change_InteriorDeco(type, Code(name));
    }
    void OpenList() {
        ASSERT_TRUE(H().Tap("Canvas/Shop/Interior/BuyListButton"));
        H().Step();
    }
    InteriorBuyList* List() { return Get<InteriorBuyList>(kList); }
    Item_BuyListSlot* Row(const std::string& name) {
        // Rows are named after the item's code. A missing row gives null instead of a failure, so
        // tests can also check that an item is not listed.
        engine::GameObject* go = H().Find(std::string(kList) + "/Rows/Row_" + std::to_string(Code(name)));
        return go ? go->GetComponent<Item_BuyListSlot>() : nullptr;
    }
    std::string Dollars() { return TextAt(std::string(kList) + "/Dollars"); }
    std::string Hearts() { return TextAt(std::string(kList) + "/Hearts"); }
    bool ToastShows(const char* code) {
        engine::GameObject* toast = H().Find(ui_test::kToast);
        // Finding the object is not enough: a toast that is no longer shown may still hold its
        // last text.
        if (!toast || !toast->activeInHierarchy()) return false;
        const std::string text = Popups()->GetOutputContext(code);
        for (engine::Text* t : toast->GetComponentsInChildren<engine::Text>(true))
            if (t->text() == text) return true;
        return false;
    }
    // The amounts of the money effects shown so far, as their texts.
    std::vector<std::string> Effects() {
        std::vector<std::string> shown;
        // The sign has its own text object and is put before the amount, as in "-150.00"; an
        // effect without an amount text is left out. The tests expect one effect or none, so the
        // order of the search does not matter.
        for (GetToastEffect* effect : engine::FindObjectsOfType<GetToastEffect>())
            if (engine::Text* t = effect->m_amountText.get())
                shown.push_back((effect->m_signText ? effect->m_signText->text() : "") + t->text());
        return shown;
    }
};

TEST_F(BuyListScene, TotalsFollowTheChosenRows) {
    LaunchSettled();
    // The two currencies are scaled differently: 1234 dollars are hundredths and show as 12.34,
    // while 5 hearts are whole and show as 5.00.
    SetPrice("wall_2", "dollar", "1234");
    SetPrice("thumbnail_table_2", "heart", "5");
    Furnish({{Type::Wall, "wall_2"}, {Type::Table, "thumbnail_table_2"}});
    OpenList();
    ASSERT_TRUE(Active(kList));
    ASSERT_NE(Row("wall_2"), nullptr);
    ASSERT_NE(Row("thumbnail_table_2"), nullptr);
    EXPECT_EQ(Row("coaster_1"), nullptr) << "an owned choice has no row";
    EXPECT_EQ(Dollars(), "12.34");
    EXPECT_EQ(Hearts(), "5.00");
    EXPECT_EQ(List()->Totals()->GetCount(), 2);
    EXPECT_EQ(Interior()->m_iCurrentWall, Code("wall_1")) << "an unowned choice is shown back as the committed one";

    // With choose-everything on, a tapped row ends unchosen and the toggle off.
    List()->OnClick_ChooseEverything();
    ASSERT_TRUE(List()->m_chooseEverythingToggle->isOn());
    Row("wall_2")->OnClick();
    EXPECT_FALSE(Row("wall_2")->IsCheck());
    EXPECT_TRUE(Row("thumbnail_table_2")->IsCheck());
    EXPECT_FALSE(List()->m_chooseEverythingToggle->isOn());
    EXPECT_EQ(Dollars(), "0.00");
    EXPECT_EQ(Hearts(), "5.00");

    // Nothing chosen: the button goes grey and buying does nothing.
    engine::Image* outline = H().Find(std::string(kList) + "/Buy")->GetComponent<engine::Image>();
    // Taken while the table's row is still chosen, so it is the colour of a button that can buy.
    const engine::Color green = outline->color();
    Row("thumbnail_table_2")->OnClick();
    EXPECT_EQ(List()->Totals()->GetCount(), 0);
    EXPECT_NE(outline->color(), green);
    const int dollars = Items()->Dollar();
    // With no row chosen the call must neither close the list nor touch the money.
    List()->OnClick_Buy();
    EXPECT_TRUE(Active(kList));
    EXPECT_EQ(Items()->Dollar(), dollars);
}

TEST_F(BuyListScene, BoughtChoicesAreCommittedAndKeptAfterARestart) {
    LaunchSettled();
    const int dollars = Items()->Dollar();
    Furnish({{Type::Wall, "wall_2"}, {Type::Coaster, "coaster_2"}});
    OpenList();
    EXPECT_EQ(Dollars(), "150.00");
    List()->OnClick_Buy();
    H().Wait(1.0);
    EXPECT_FALSE(Interior()->MODE());
    // The 150.00 shown in the list is 15000 in the balance's hundredths.
    EXPECT_EQ(Items()->Dollar(), dollars - 15000);
    EXPECT_EQ(Items()->Get_ItemInfo("wall_2")->m_iItemCount, 1);
    // The saved choices are in the order wall, table, coaster. No table was previewed, so its
    // place keeps the one from the start.
    EXPECT_EQ(SaveManager::instance()->Get_StaticInteiorInfo(),
              (std::vector<int>{Code("wall_2"), Code("thumbnail_table_1"), Code("coaster_2")}));
    EXPECT_EQ(Effects(), (std::vector<std::string>{"-150.00"}));
    EXPECT_TRUE(ToastShows("toast_0072"));

    // Launched again without a fresh save, so the wall and coaster can only come from what the
    // purchase saved.
    Launch();
    H().Step();
    EXPECT_EQ(Interior()->m_iCurrentWall, Code("wall_2"));
    EXPECT_EQ(Interior()->m_iCurrentCoaster, Code("coaster_2"));
}

TEST_F(BuyListScene, AShortfallBuysNothing) {
    LaunchSettled();
    Furnish({{Type::Wall, "wall_5"}});  // 15 hearts; a new game has none
    OpenList();
    EXPECT_EQ(Hearts(), "15.00");
    List()->OnClick_Buy();
    EXPECT_TRUE(Active(ui_test::kSimple));
    EXPECT_EQ(Items()->Get_ItemInfo("wall_5")->m_iItemCount, 0);
    // Index 0 is the wall: the preview of wall_5 must not reach the save when the purchase fails.
    EXPECT_EQ(SaveManager::instance()->Get_StaticInteiorInfo()[0], Code("wall_1"));
    EXPECT_TRUE(Active(kList)) << "the list stays for another choice";
    EXPECT_TRUE(Effects().empty());
}

TEST_F(BuyListScene, ARowThatCostsNothingIsNeitherPaidNorReportedAsBought) {
    LaunchSettled();
    SetPrice("thumbnail_table_2", "dollar", "12x");  // no number: counts 0, logged
    Furnish({{Type::Table, "thumbnail_table_2"}});
    OpenList();
    // An unreadable price does not remove the row; it stays in the list and adds nothing to the
    // total.
    ASSERT_NE(Row("thumbnail_table_2"), nullptr);
    EXPECT_TRUE(LogContains("is no number"));
    EXPECT_EQ(Dollars(), "0.00");
    const int dollars = Items()->Dollar();
    List()->OnClick_Buy();
    EXPECT_EQ(Items()->Dollar(), dollars);
    // The item is not granted either, so a broken price can't turn into a free item.
    EXPECT_EQ(Items()->Get_ItemInfo("thumbnail_table_2")->m_iItemCount, 0);
    EXPECT_FALSE(ToastShows("toast_0072"));
    EXPECT_TRUE(Effects().empty());
}

TEST_F(BuyListScene, ACopyOwnedToItsMaximumIsNotPaidForAndLeavesTheHall) {
    LaunchSettled();
    // Enters the mode without a preview, so the copy made below is the only thing to buy.
    Furnish({});
    // "frame_1" is owned once, at its maximum, and already hangs in the hall.
    engine::GameObject* copy = Interior()->Create_Interior(Code("frame_1"), {0, 0, 0}, false);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(Interior()->List_Interior_Installing().size(), 1u);
    OpenList();
    ASSERT_NE(Row("frame_1"), nullptr);
    // The total still counts the row at 40.00. That the item is at its maximum matters only on
    // buying, where the balance stays as it was.
    EXPECT_EQ(Dollars(), "40.00");
    const int dollars = Items()->Dollar();
    List()->OnClick_Buy();
    H().Wait(1.0);
    EXPECT_EQ(Items()->Dollar(), dollars);
    EXPECT_TRUE(Effects().empty());
    EXPECT_FALSE(ToastShows("toast_0072"));
    // The one left is the frame that hung there before; leaving the mode must remove only the new
    // copy.
    EXPECT_EQ(Interior()->Get_InteriorCount(Code("frame_1")), 1) << "the unpaid copy left the hall";
}

TEST_F(BuyListScene, NothingToBuyCommitsAndLeavesTheMode) {
    LaunchSettled();
    // This is the table a new game already owns, so the list has no row to show.
    Furnish({{Type::Table, "thumbnail_table_1"}});
    OpenList();
    // Nothing is tapped in the list: opening it without rows is enough to commit and leave, and
    // the wait gives that time to finish.
    H().Wait(1.0);
    EXPECT_FALSE(Active(kList));
    EXPECT_FALSE(Interior()->MODE());
    EXPECT_EQ(SaveManager::instance()->Get_GeneralInfo("InteriorReset"), "False");
}

}  // namespace
