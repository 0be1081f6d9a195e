// The coaster of a seat: the dirty cup collected onto the tray and paid, a
// full tray that refuses it, and a dirty seat restored from the save.
#include <gtest/gtest.h>

#include <string>

#include "game/core/time_manager.h"
#include "game/hall/hall_coster.h"
#include "game/hall/inventory.h"
#include "game/items/item_data.h"
#include "game/items/item_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "tests/hall/hall_scene_test.h"

namespace {

using hall_test::State;

// The tests look at seat 0 from two sides: its Hall_Customer with m_coster holds the state, and
// the objects under kCoaster are what the player sees. kCoaster has to name the coaster of the
// same seat that Seat(0) returns.
class CoasterScene : public hall_test::HallScene {
protected:
    static constexpr const char* kCoaster = "AreaManager/Hall_First/Hall/Coasters/Coaster0";
    // The name must be one the item data knows, since the info is dereferenced straight away.
    static int Code(const std::string& name) { return ItemManager::instance()->Get_ItemInfo(name)->m_iItemCode; }
    static ItemManager* Items() { return ItemManager::instance(); }
    static Inventory* Tray() {
        UI_Main* main = UIManager::instance()->UI_MAIN();
        // The result is null until the main UI and its inventory object exist, so call this after
        // a launch.
        return main && main->m_inventory ? main->m_inventory->GetComponent<Inventory>() : nullptr;
    }
    // Seat 0's customer drank a green tea in Cup0 and left the price.
    static Hall_Customer* LeftDirty(int price) {
        Hall_Customer* seat = Seat(0);
        seat->gameObject()->SetActive(true);
        // The cup, drink and price are set before the change to Dirty, because right after that
        // call the tests expect the coaster to show them and hold the price.
        seat->m_iCupCode = Code("Cup0");
        seat->m_iTeaCode = Code("Greentea_1");
        seat->m_iMenuPrice = price;
        seat->Change_State(State::Dirty);
        return seat;
    }
    bool Shown(const char* part) {
        engine::GameObject* go = H().Find(std::string(kCoaster) + "/Served/" + part);
        // A part that is missing counts as hidden. Just the part's own flag is read, so a part
        // under a hidden parent can still be reported as shown.
        return go && go->activeSelf();
    }
};

TEST_F(CoasterScene, CollectingPaysAndPutsTheCupOnTheTray) {
    LaunchSettled();
    struct Case {
        int price;
    } cases[] = {{1320}, {0}};  // 0: a present drink still gives back its cup
    for (const Case& c : cases) {
        Hall_Customer* seat = LeftDirty(c.price);
        Hall_Coster* coaster = seat->m_coster.get();
        ASSERT_NE(coaster, nullptr);
        EXPECT_TRUE(Shown("Beverage"));
        EXPECT_TRUE(Shown("Money"));
        EXPECT_TRUE(Shown("Beverage/Dirt"));
        // The balance is read just before collecting, so the difference is this cup alone: 1320 in
        // the first round, 0 in the second, where Collect() still returns true.
        const int dollars = Items()->Dollar();
        ASSERT_TRUE(coaster->Collect()) << c.price;
        EXPECT_EQ(Items()->Dollar(), dollars + c.price);
        EXPECT_EQ(seat->GetCurrentState(), State::Empty);
        EXPECT_EQ(SaveManager::instance()->Get_SaveCustomerInfo(0).m_strState, "Empty");
        EXPECT_FALSE(Shown("Beverage"));
        EXPECT_EQ(Tray()->Get_InventoryItemCount(Code("Tea_dishes")), 1);
        EXPECT_FALSE(coaster->Collect()) << "nothing is left to collect";
        EXPECT_EQ(Items()->Dollar(), dollars + c.price);
        // The tray is cleared for the next round, which again expects exactly one item of dishes.
        Tray()->Remove_Inventory(Code("Tea_dishes"));
    }
}

TEST_F(CoasterScene, FullTrayRefusesTheCupAndNothingIsPaid) {
    LaunchSettled();
    Inventory* tray = Tray();
    ASSERT_NE(tray, nullptr);
    // One tea per slot, each add asserted, so the tray is known to be full before the cup is left.
    for (int i = 0; i < Inventory::m_iInventorySize; ++i)
        ASSERT_TRUE(tray->Inventory_Add(ItemData_Tea(Code("Greentea_1"), Code("Cup0")), ItemManager::CATEGORY::Tea));
    Hall_Customer* seat = LeftDirty(1200);
    const int dollars = Items()->Dollar();
    // A refusal has to leave balance, state, picture and price untouched, or the second attempt
    // below would have nothing to pay out.
    EXPECT_FALSE(seat->m_coster->Collect());
    EXPECT_EQ(Items()->Dollar(), dollars);
    EXPECT_EQ(seat->GetCurrentState(), State::Dirty);
    EXPECT_TRUE(Shown("Beverage"));
    EXPECT_EQ(seat->m_coster->m_iTeaPrice, 1200);
    // A slot freed: the same coaster pays now.
    tray->Remove_Inventory(Code("Greentea_1"));
    EXPECT_TRUE(seat->m_coster->Collect());
    EXPECT_EQ(Items()->Dollar(), dollars + 1200);
}

TEST_F(CoasterScene, TapPaysADirtySeatRestoredFromTheSave) {
    LaunchSettled();
    LeftDirty(990);
    Launch();
    H().Wait(1.2);
    // The seat is fetched again because the second Launch() builds a new scene; the price of 990
    // can reach it through the save alone.
    Hall_Customer* seat = Seat(0);
    ASSERT_EQ(seat->GetCurrentState(), State::Dirty);
    EXPECT_TRUE(Shown("Beverage/Dirt"));
    EXPECT_EQ(seat->m_coster->m_iTeaPrice, 990);
    const int dollars = Items()->Dollar();
    ASSERT_TRUE(H().Tap(kCoaster));
    H().Step();
    EXPECT_EQ(Items()->Dollar(), dollars + 990);
    EXPECT_EQ(seat->GetCurrentState(), State::Empty);
}

TEST_F(CoasterScene, ADollAloneIsNothingToCollect) {
    LaunchSettled();
    Hall_Customer* seat = Seat(0);
    seat->gameObject()->SetActive(true);
    seat->Change_State(State::WAIT);
    SaveManager::SaveDollInfo doll;
    doll.m_strSlotKey = "11";
    // The doll goes on the coaster of a seat that is still waiting, with no drink set, so
    // Collect() must return false and leave the doll in place.
    seat->m_coster->Set_Coster(doll);
    EXPECT_TRUE(Shown("Doll"));
    EXPECT_FALSE(seat->m_coster->Collect());
    EXPECT_TRUE(seat->m_coster->Has_Doll());
}

}  // namespace
