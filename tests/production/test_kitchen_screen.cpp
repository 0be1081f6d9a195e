// The kitchen screen on the shipped scene and tables: buying shelves,
// refrigerators and the ice machine, ice per brew and its wear, washing, the
// sink's light and the names toggle.
#include <gtest/gtest.h>

#include "game/core/provided.h"
#include "game/hall/inventory.h"
#include "game/items/item_data.h"
#include "game/items/item_manager.h"
#include "game/production/kitchen_display.h"
#include "game/production/kitchen_manufactory.h"
#include "game/production/kitchen_services.h"
#include "game/production/ui_kitchen.h"
#include "game/production/wash.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

// Drives the shipped kitchen screen through its own handlers and checks the result in the item
// counts, the money, the cup, the tray and the toasts. Start gives a test, or one row of a case
// table, a new save and a new launch, so nothing carries over from the row before. Show then
// activates the screen for the tests that work with the cup. The static helpers look their objects
// up again on each call, which keeps them valid after a relaunch.
class KitchenScreen : public ui_test::MainScene {
protected:
    void Start() {
        FreshSave();
        Launch();
    }
    static ItemManager* Items() { return ItemManager::instance(); }
    static ItemManager::ItemInfoPtr Info(const std::string& name) { return Items()->Get_ItemInfo(name); }
    static int Owned(const std::string& name) { return Info(name)->m_iItemCount; }
    static UI_Kitchen* Screen() { return engine::FindObjectOfType<UI_Kitchen>(true); }
    static Kitchen_Manufactory* Cup() { return Screen()->m_kitchen_Manufactory.get(); }
    static Kitchen_Display* Display() { return engine::FindObjectOfType<Kitchen_Display>(true); }
    std::string Toast() { return TextAt(std::string(ui_test::kToast) + "/Text"); }
    void Show() {
        Screen()->gameObject()->SetActive(true);
        H().Step();
    }
    // Adds to the dollars already held instead of setting them, then buys through the screen's own
    // handler, so the purchase code runs too.
    void BuyIceMachine() {
        Items()->SetDollar(Items()->Dollar() + 15000);
        Screen()->Buy_Refrigerator();
    }
};

// One purchase attempt: `dollars` picks the currency, dollars or hearts, and `enough` picks
// between the exact price and one unit less.
struct Purchase {
    const char* item;
    bool dollars;
    bool enough;
    bool refrigerated;  // the displays' refrigerator flag after the purchase
};

// A shelf never switches the refrigerated rule on, a refrigerator always does,
// whichever currency paid for it.
TEST_F(KitchenScreen, ShelvesAndRefrigeratorsAreBoughtInTheirCurrency) {
    const Purchase cases[] = {
        {"item_addtea1", true, true, false},           {"item_addtea1", true, false, false},
        {"item_addtea2", false, true, false},          {"item_addtea2", false, false, false},
        {"machine_refridgerator", true, true, true},   {"machine_refridgerator", true, false, false},
        {"machine_refridgerator2", false, true, true}, {"machine_refridgerator2", false, false, false},
    };
    for (const Purchase& c : cases) {
        Start();
        // The expected prices are written out here: 50000 and 120000 dollars for the first shelf
        // and refrigerator, 80 and 150 hearts for the second ones. A changed price in the shipped
        // table has to be changed here as well.
        const int price = c.dollars ? (std::string(c.item) == "item_addtea1" ? 50000 : 120000)
                                    : (std::string(c.item) == "item_addtea2" ? 80 : 150);
        // Tests both sides of the limit: with 50000 the first shelf is bought and 0 is left, with
        // 49999 it is refused and the 49999 stay.
        const int money = c.enough ? price : price - 1;
        if (c.dollars) Items()->SetDollar(money);
        else Items()->SetHeart(money);
        // The counter is compared as a difference, since the launch itself may already have raised
        // it.
        const int rebuilds = engine::FindObjectOfType<Area_Kitchen>(true)->m_iRecipeRebuilds;
        Screen()->m_itemName = c.item;
        Screen()->Buy_Item();
        EXPECT_EQ(Owned(c.item), c.enough ? 1 : 0) << c.item;
        EXPECT_EQ(c.dollars ? Items()->Dollar() : Items()->Heart(), c.enough ? 0 : money) << c.item;
        EXPECT_EQ(Display()->IsRefridgeBuy(), c.refrigerated) << c.item;
        if (!c.enough) {
            EXPECT_EQ(Toast(), Popups()->GetOutputContext(c.dollars ? "toast_0001" : "toast_0002"));
        }
        const int rebuilt = engine::FindObjectOfType<Area_Kitchen>(true)->m_iRecipeRebuilds - rebuilds;
        // A rebuild of the recipes is expected after a successful dollar purchase; a heart
        // purchase or a refused one must leave the counter alone.
        EXPECT_EQ(rebuilt > 0, c.enough && c.dollars) << c.item;
    }
}

TEST_F(KitchenScreen, ADisabledRefrigeratorTabOffersTheNextRefrigerator) {
    Start();
    Screen()->Change_Display(3);
    EXPECT_EQ(Screen()->m_itemName, "machine_refridgerator");
    // The item is added directly, without Buy_Item, so the buttons are reset by hand before the
    // next tab is tried.
    Items()->Add_Item(Info("machine_refridgerator"), 1);
    Screen()->ShelfButtonReset();
    Screen()->Change_Display(4);
    EXPECT_EQ(Screen()->m_itemName, "machine_refridgerator2");
}

TEST_F(KitchenScreen, OneIcePerBrewWearsTheMachine) {
    Start();
    Show();
    BuyIceMachine();
    ASSERT_EQ(Owned("machine_ice"), 1);
    EXPECT_EQ(Info("machine_ice")->m_iEnduarance, 100);
    Items()->Add_Item(Info("Milk"), 3);
    // The cup goes in first, so that the ice has something to fall into.
    ASSERT_TRUE(Cup()->DisplaySlot_Clicked(Info("Cup1"), {}));
    UI_Kitchen_Refrigerator* ice = Screen()->Refrigerator();
    ASSERT_NE(ice, nullptr);
    ice->OnClick_Ice();
    ice->OnClick_Ice();  // a second tap in the same brew gives nothing
    EXPECT_TRUE(Cup()->Manufactory_Contain(Info("Ice")->m_iItemCode));
    // Wear is 10 per brew and not per tap: two taps take 100 to 90, and the one in the next brew
    // takes it to 80.
    EXPECT_EQ(Info("machine_ice")->m_iEnduarance, 90);
    // The cup reset re-arms the ice.
    Cup()->Reset_Manufactory();
    ASSERT_TRUE(Cup()->DisplaySlot_Clicked(Info("Cup0"), {}));
    ice->OnClick_Ice();
    EXPECT_EQ(Info("machine_ice")->m_iEnduarance, 80);
}

TEST_F(KitchenScreen, AFullCupTakesNoIceAndKeepsTheWear) {
    Start();
    Show();
    BuyIceMachine();
    Items()->Add_Item(Info("Milk"), 3);
    Items()->Add_Item(Info("Sugar"), 3);
    // The cup comes first, then two ingredients, which fill a Cup0. The ice below is then refused,
    // and a refused ice must not wear the machine.
    for (const char* name : {"Cup0", "Milk", "Sugar"}) ASSERT_TRUE(Cup()->DisplaySlot_Clicked(Info(name), {}));
    Screen()->Refrigerator()->OnClick_Ice();
    EXPECT_EQ(Info("machine_ice")->m_iEnduarance, 100);
    EXPECT_FALSE(Cup()->Manufactory_Contain(Info("Ice")->m_iItemCode));
}

TEST_F(KitchenScreen, AWornMachineIsRepairedForItsUsePricePerPoint) {
    Start();
    Show();
    BuyIceMachine();
    const int machine = Info("machine_ice")->m_iItemCode;
    // A fixed use price keeps the sum independent of the shipped table: with the machine at 40, 60
    // points are missing, and 60 * 5 = 300.
    Info("machine_ice")->m_iUsePrice = 5;
    Items()->Change_Enduarance_Max(machine, 40);
    EXPECT_EQ(UI_Kitchen_Refrigerator::WornRepairPrice(), 300);
    // Exactly the price, so the repair must succeed and leave 0.
    Items()->SetDollar(300);
    Screen()->Refrigerator()->Repair_Refrigerator2();
    EXPECT_EQ(Items()->Dollar(), 0);
    EXPECT_EQ(Info("machine_ice")->m_iEnduarance, 100);
}

TEST_F(KitchenScreen, TheWashButtonThrowsAwayTheTrayDrinkOrElseTheCup) {
    // `trayDrink` means that the drink on the tray is selected; it lies there in every case. An
    // empty `toast` skips the toast check and does not demand that none appears.
    struct Case {
        bool trayDrink, cupShown;
        bool trayEmptied, cupEmptied;
        const char* toast;
    };
    // A selected tray drink goes first and spares the cup. Without a selection the cup is emptied,
    // even while it is hidden, and in that case a toast is expected too.
    const Case cases[] = {
        {true, true, true, false, ""},
        {false, true, false, true, ""},
        {false, false, false, true, "toast_0158"},
    };
    for (const Case& c : cases) {
        Start();
        Show();
        UI_Main* main = UIManager::instance()->UI_MAIN();
        const int water = Info("Water_1")->m_iItemCode;
        ASSERT_TRUE(main->Inventory_Add(ItemData_Tea(water, Info("Cup0")->m_iItemCode), ItemManager::CATEGORY::Tea));
        if (c.trayDrink) main->m_inventory->GetComponent<Inventory>()->Select_Item(0, true);
        ASSERT_TRUE(Cup()->DisplaySlot_Clicked(Info("Cup0"), {}));
        // Hidden only after the cup has been placed, so there is still something to throw away.
        if (!c.cupShown) Cup()->gameObject()->SetActive(false);
        engine::FindObjectOfType<UI_Kitchen_Wash>(true)->OnClick();
        Inventory* tray = main->m_inventory->GetComponent<Inventory>();
        EXPECT_EQ(tray->Get_InventoryItemCount(water), c.trayEmptied ? 0 : 1);
        EXPECT_EQ(Cup()->HasCup(), !c.cupEmptied);
        if (*c.toast) {
            EXPECT_EQ(Toast(), Popups()->GetOutputContext(c.toast));
        }
    }
}

TEST_F(KitchenScreen, TheSinkStaysLitWhileHeldAndGoesOutTwoFramesAfter) {
    Start();
    Wash* sink = engine::FindObjectOfType<Wash>(true);
    ASSERT_NE(sink, nullptr);
    // Set_Wash(true) is repeated before every step because the light has to be renewed; the two
    // steps after the loop come without a call and put it out.
    for (int i = 0; i < 5; ++i) {
        sink->Set_Wash(true);
        H().Step();
        EXPECT_TRUE(sink->IsLit()) << i;
    }
    H().Step();
    H().Step();
    EXPECT_FALSE(sink->IsLit());
}

TEST_F(KitchenScreen, TheBrewButtonPutsTheDrinkOnTheTrayUnlessTheTrayIsFull) {
    Start();
    Show();
    UI_Main* main = UIManager::instance()->UI_MAIN();
    Inventory* tray = main->m_inventory->GetComponent<Inventory>();
    const int water = Info("Water_1")->m_iItemCode;
    // An empty cup brews nothing and the panel stays as it was.
    Screen()->OnButtonCooking();
    EXPECT_EQ(tray->Get_InventoryItemCount(water), 0);
    // A full tray refuses the drink before anything is matched.
    for (int i = 0; i < Inventory::m_iInventorySize; ++i)
        ASSERT_TRUE(main->Inventory_Add(ItemData_Tea(water, Info("Cup0")->m_iItemCode), ItemManager::CATEGORY::Tea));
    // Cup0 with hot water alone is the recipe for Water_1, the drink that already fills the tray.
    for (const char* name : {"Cup0", "Water_Hot"}) ASSERT_TRUE(Cup()->DisplaySlot_Clicked(Info(name), {}));
    Screen()->OnButtonCooking();
    EXPECT_EQ(Toast(), Popups()->GetOutputContext("toast_0008"));
    EXPECT_TRUE(Cup()->IsActive());
    // The hot water is still in the cup after the refusal; the cup itself does not count as a used
    // slot.
    EXPECT_EQ(Cup()->Get_UseSlot_Count(), 1);
    // Room on the tray: the drink goes on, and the daily quest hears of it twice.
    tray->Select_Item(0, true);
    tray->Select_Empty();
    KitchenHooks& hooks = Provided<KitchenHooks>::Get();
    // Cleared just before the brew, so that the list compared below holds this brew's calls alone.
    hooks.m_calls.clear();
    Screen()->OnButtonCooking();
    // One drink was thrown away and one was brewed, so the count is back at the full size.
    EXPECT_EQ(tray->Get_InventoryItemCount(water), Inventory::m_iInventorySize);
    EXPECT_FALSE(Cup()->HasCup());
    EXPECT_EQ(hooks.m_calls, (std::vector<std::string>(2, "Increase_RequireCount_Daily Water_1 1")));
}

TEST_F(KitchenScreen, TheNamesSettingSurvivesARestart) {
    Start();
    Show();
    EXPECT_TRUE(Screen()->IsDisplayText());
    Screen()->OnClick_TextButton();
    EXPECT_FALSE(Screen()->IsDisplayText());
    // Launched again without FreshSave: the save stays, so the setting must come from it.
    Launch();
    Show();
    EXPECT_FALSE(Screen()->IsDisplayText());
}

}  // namespace
