// The doll shelf screen on scene "Main": the two orders of free shelf keys,
// the dolls a hall customer may buy, moves within a shelf, dolls between the
// shelf and the serving tray, the locker count and buying an extra shelf.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/provided.h"
#include "game/dolls/area_doll.h"
#include "game/dolls/doll_object.h"
#include "game/dolls/item_doll.h"
#include "game/dolls/ui_doll.h"
#include "game/dolls/ui_doll_shelf.h"
#include "game/hall/inventory.h"
#include "game/hall/tray_services.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/widgets/button_shelf.h"
#include "tests/dolls/shelf_paths.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

using namespace shelf_paths;

// Set 1 ("bunny") or set 6 papers, all threads "thread_27".
void SaveDoll(const std::string& key, int set, int hp, bool locked = false, const std::string& name = "") {
    // The set number goes straight into the item names, so it must be a set with all five papers
    // under its own number. The hp may be -1, which the shelf keeps as a valid value and sells.
    const std::string s = std::to_string(set);
    const std::vector<int> parts = {Code("paper_head_" + s), Code("paper_body_" + s), Code("paper_ear_" + s),
                                    Code("paper_leg_" + s), Code("paper_tail_" + s)};
    const std::vector<int> threads(5, Code("thread_27"));
    ASSERT_TRUE(SaveManager::instance()->Save_DollInfo(key, name, parts, threads, hp, locked));
}

// Tells dolls apart by their head paper as they move between keys. A missing record and one
// without parts both give 0, so 0 means the cell is free.
int HeadCode(const std::string& key) {
    const auto doll = SaveManager::instance()->Get_SaveDollInfo(key);
    return doll && !doll->m_iPartsCodes.empty() ? doll->m_iPartsCodes[0] : 0;
}

// The tests save dolls directly and then either go through the screen's widgets or ask the shelf
// and the area. Both the shelf and the serving tray keep their dolls in the one save, under
// different keys, so HeadCode can follow a doll across them.
class DollShelfScreen : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
        Launch();
    }
    UI_Doll* Workshop() { return UIManager::instance()->Get_Panel<UI_Doll>(); }
    UI_DollShelf* Shelf() { return Get<UI_DollShelf>(kShelf); }
    Area_Doll* Area() {
        return engine::ComponentAs<Area_Doll>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Doll_Create));
    }
    Inventory* Tray() { return Get<Inventory>(kTray); }
    // As the player does: the workshop, then its shelf button.
    void OpenShelf() {
        Workshop()->gameObject()->SetActive(true);
        H().Step();
        // Opened by its button rather than switched on, so whatever the button sets up for the
        // shelf also happens here.
        ASSERT_TRUE(H().Tap("Canvas/UI_Doll/ButtonShelf"));
        H().Step();
        ASSERT_TRUE(Active(kShelf));
    }
    // The storage index follows the saves, as after the test command.
    void Reload() {
        // Needed after saving dolls or changing extra shelves without opening the screen, since
        // neither goes through the index or the shelf panel. The index is read first, then the
        // shelf is reset.
        if (DollShelf* index = DollShelf::OfWorkshop()) index->Load_Data();
        Workshop()->Reset_Shelf();
    }
};

TEST_F(DollShelfScreen, FreeKeysFollowTheMakingAndTheReturnOrders) {
    // A key is the shelf number followed by the cell, 1 to 9. Making starts at the right end of a
    // row: 13, then 12, and 16 once the first row is full. Returning counts upwards: 11, then 14.
    // When all open shelves are full both give an empty string, and each extra shelf adds nine
    // keys, from 23 or 21 on.
    struct Case {
        int extra1, extra2;
        std::vector<std::string> filled;
        std::string making, returning;
    } cases[] = {
        {0, 0, {}, "13", "11"},
        {0, 0, {"13"}, "12", "11"},
        {0, 0, {"11", "12", "13"}, "16", "14"},
        {0, 0, {"11", "12", "13", "14", "15", "16", "17", "18", "19"}, "", ""},
        {1, 0, {"11", "12", "13", "14", "15", "16", "17", "18", "19"}, "23", "21"},
        {1,
         1,
         {"11", "12", "13", "14", "15", "16", "17", "18", "19", "21", "22", "23", "24", "25", "26", "27", "28", "29"},
         "33",
         "31"},
    };
    for (const Case& c : cases) {
        FreshSave();
        Launch();
        // The extras are set before Reload, because the number of usable shelves is part of what
        // the rows check.
        Own("item_adddoll1", c.extra1);
        Own("item_adddoll2", c.extra2);
        for (const std::string& key : c.filled) SaveDoll(key, 1, -1);
        Reload();
        const std::string label = std::to_string(c.extra1) + "+" + std::to_string(c.extra2) + " with " +
                                  std::to_string(c.filled.size()) + " filled";
        EXPECT_EQ(Shelf()->Get_ShelfKey(), c.making) << label;
        const std::vector<std::string> free = Area()->Get_Keys();
        EXPECT_EQ(free.empty() ? "" : free.front(), c.returning) << label;
        EXPECT_EQ(Shelf()->USE_SlotNum(), 1 + c.extra1 + c.extra2) << label;
    }
}

TEST_F(DollShelfScreen, HallCustomersGetOnlyUnlockedSellableDolls) {
    // The hp limit lies between 15 and 16, and -1 passes although it is lower than both. A lock or
    // a not-for-sale mark keeps out even a doll whose hp would pass, as keys 12 and 17 show.
    struct Case {
        const char* key;
        int hp;
        bool locked, markedNotForSale, buyable;
    } cases[] = {
        {"11", -1, false, false, true},  {"12", -1, true, false, false}, {"13", 0, false, false, false},
        {"14", 15, false, false, false}, {"15", 16, false, false, true}, {"16", 100, false, false, true},
        {"17", -1, false, true, false},
    };
    for (const Case& c : cases) SaveDoll(c.key, 1, c.hp, c.locked);
    Reload();
    // The mark is not part of what SaveDoll writes, so it is given to the workshop once the index
    // knows the dolls.
    for (const Case& c : cases)
        if (c.markedNotForSale) Workshop()->Set_DollCanSell(c.key, false);
    const std::vector<std::string> keys = Area()->Get_DollKey_inShelf();
    for (const Case& c : cases) EXPECT_EQ(std::find(keys.begin(), keys.end(), c.key) != keys.end(), c.buyable) << c.key;
    // A locked doll is never drawn at random either.
    for (int i = 0; i < 20; ++i) EXPECT_NE(Area()->Get_RandomDollKey_inShelf(), "12");
}

// The value -1 is allowed, but -7 is not and becomes 0 in the save itself, not just in the index.
// The doll stays on the shelf and is listed among the special ones.
TEST_F(DollShelfScreen, DamagedHpIsKeptAsZeroWhenTheIndexIsRebuilt) {
    SaveDoll("11", 1, -7);
    Reload();
    EXPECT_EQ(SaveManager::instance()->Get_SaveDollInfo("11")->m_hp, 0);
    const std::vector<std::string> special = Area()->Get_SpecialDollKey_inShelf();
    EXPECT_EQ(special, std::vector<std::string>{"11"});
}

TEST_F(DollShelfScreen, SelectedDollMovesToATappedFreeCellAndSwapsWithAFilledOne) {
    SaveDoll("11", 1, -1);
    SaveDoll("13", 6, -1);
    OpenShelf();
    // Both heads are read before any move. The dolls come from different sets, so the codes differ
    // and a swap can be seen.
    const int bunny = HeadCode("11"), other = HeadCode("13");

    // The first tap only selects: the doll's cell is marked and a free cell offers itself as a
    // target. The tap on that free cell then moves the doll and ends the selection.
    ASSERT_TRUE(H().Tap(Cell(1)));
    EXPECT_TRUE(Active(Cell(1) + "/Select"));
    EXPECT_TRUE(Active(Cell(2) + "/Add"));
    ASSERT_TRUE(H().Tap(Cell(2)));
    EXPECT_EQ(HeadCode("12"), bunny);
    EXPECT_EQ(HeadCode("11"), 0);
    EXPECT_FALSE(Shelf()->CurrentInfo());

    // Dragged onto a filled cell, the two swap.
    ASSERT_TRUE(H().Drag(Cell(2), Cell(3)));
    H().Step();
    EXPECT_EQ(HeadCode("13"), bunny);
    EXPECT_EQ(HeadCode("12"), other);
}

TEST_F(DollShelfScreen, ShelfDollDraggedOntoTheTrayLeavesTheShelf) {
    SaveDoll("11", 1, -1, false, "Momo");
    OpenShelf();
    // The tray has to be showing before the drag, otherwise there is no slot on screen to drop on.
    Tray()->gameObject()->SetActive(true);
    H().Step();
    const int bunny = HeadCode("11");
    ASSERT_TRUE(H().Drag(Cell(1), std::string(kTray) + "/Slot0"));
    H().Step();
    EXPECT_EQ(HeadCode("11"), 0);
    // Slot0 of the tray is saved under the key "Inventory_0".
    EXPECT_EQ(HeadCode("Inventory_0"), bunny);
    EXPECT_FALSE(Active(Cell(1) + "/Doll"));
}

TEST_F(DollShelfScreen, TrayDollOnALockedShelfDollReturnsALockerAndSwaps) {
    // Starting from no lockers, the count of 1 at the end can only be the one given back for the
    // locked doll.
    Own("item_dolllocker", 0);
    SaveDoll("11", 6, -1, true, "Shelved");
    OpenShelf();
    SaveManager::SaveDollInfo tray;
    tray.m_strSlotKey = "Inventory_0";
    tray.m_strDollName = "Carried";
    tray.m_iPartsCodes = {Code("paper_head_1"), Code("paper_body_1"), Code("paper_ear_1"), Code("paper_leg_1"),
                          Code("paper_tail_1")};
    tray.m_iThreadCodes = std::vector<int>(5, Code("thread_27"));
    tray.m_hp = -1;
    // The carried doll is put in the tray before the drop, so that the swap has a tray place to
    // send the shelf doll to.
    ASSERT_TRUE(Tray()->Inventory_Add(tray));
    const int shelved = HeadCode("11");

    engine::RectTransform* cell = engine::RectTransformOf(H().Find(Cell(1)));
    ASSERT_TRUE(cell);
    engine::Vector3 c[4];
    cell->GetWorldCorners(c);
    // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre of the cell, the
    // point where the doll is dropped.
    const engine::Vector3 centre = (c[0] + c[2]) * 0.5f;
    ASSERT_TRUE(Provided<TrayTargets>::Get().ReplaceDoll(tray, centre, 0));

    EXPECT_EQ(Count("item_dolllocker"), 1);
    const auto landed = SaveManager::instance()->Get_SaveDollInfo("11");
    EXPECT_EQ(landed->m_strDollName, "Carried");
    const auto carried = SaveManager::instance()->Get_SaveDollInfo("Inventory_0");
    ASSERT_TRUE(carried);
    EXPECT_EQ(carried->m_iPartsCodes[0], shelved);
    EXPECT_EQ(carried->m_strDollName, "Shelved");
    // The lock does not travel with the doll: it arrives in the tray unlocked, and its locker has
    // gone back to the stock.
    EXPECT_FALSE(carried->m_isLock);
    // A drop beside every cell changes nothing.
    EXPECT_FALSE(Provided<TrayTargets>::Get().ReplaceDoll(tray, {-5000.0f, -5000.0f, 0.0f}, 0));
}

TEST_F(DollShelfScreen, LockerCountAddsLockedDollsToOwnedLockers) {
    // Two lockers in stock and three locked dolls make the 5, and the -3 counts those in use. The
    // doll at 21 must be included, or the label would read 4(-2).
    Own("item_dolllocker", 2);
    SaveDoll("11", 1, -1, true);
    SaveDoll("12", 1, -1, true);
    SaveDoll("13", 1, -1, false);
    SaveDoll("21", 1, -1, true);  // on a shelf not yet bought: still a locked doll
    OpenShelf();
    EXPECT_EQ(TextAt(std::string(kShelf) + "/LockCount"), "5(-3)");

    // The lock switch spends and returns a locker.
    ASSERT_TRUE(H().Tap(Cell(3)));
    ASSERT_TRUE(H().Tap(Cell(3) + "/Lock"));
    EXPECT_TRUE(SaveManager::instance()->Get_SaveDollInfo("13")->m_isLock);
    EXPECT_EQ(Count("item_dolllocker"), 1);
    // Locking moves one locker from stock to use, 1 + 4, so the total stays 5 while the part in
    // use grows.
    EXPECT_EQ(TextAt(std::string(kShelf) + "/LockCount"), "5(-4)");
}

TEST_F(DollShelfScreen, BuyingTheFirstExtraShelf) {
    struct Case {
        // The shelf costs exactly 100000: having just that much is enough and leaves 0, while one
        // dollar less is refused and nothing is taken.
        int dollars;
        bool bought;
    } cases[] = {{100000, true}, {99999, false}};
    for (const Case& c : cases) {
        FreshSave();
        Launch();
        Own("item_adddoll1", 0);
        ItemManager::instance()->SetDollar(c.dollars);
        OpenShelf();
        ButtonShelf* second = Get<ButtonShelf>(std::string(kShelf) + "/Tabs/Shelf2");
        ASSERT_TRUE(second);
        EXPECT_FALSE(second->m_isActive);

        // Tapping a shelf that is not owned asks first; the purchase happens only on the
        // right-hand button of the dialog.
        ASSERT_TRUE(H().Tap(std::string(kShelf) + "/Tabs/Shelf2"));
        ASSERT_TRUE(Active(ui_test::kSimple));
        ASSERT_TRUE(H().Tap(std::string(ui_test::kSimple) + "/Right"));
        H().Step();

        EXPECT_EQ(Count("item_adddoll1"), c.bought ? 1 : 0) << c.dollars;
        EXPECT_EQ(ItemManager::instance()->Dollar(), c.bought ? 0 : c.dollars);
        EXPECT_EQ(second->m_isActive, c.bought);
        // Buying does not switch to the new shelf; the first one stays in view.
        EXPECT_EQ(Shelf()->CurrentShelfNum(), 1);
        if (!c.bought) {
            EXPECT_EQ(TextAt(std::string(ui_test::kToast) + "/Text"), "Not enough dollars.");
        }
    }
}

TEST_F(DollShelfScreen, AreasStayPutWhileTheShelfShows) {
    OpenShelf();
    // The areas are held still from the opening of the shelf until it closes, and closing must
    // release them or the player could not move on.
    EXPECT_FALSE(AreaManager::instance()->MOVEABLE());
    ASSERT_TRUE(H().Tap(std::string(kShelf) + "/Close"));
    EXPECT_TRUE(AreaManager::instance()->MOVEABLE());
    EXPECT_TRUE(Workshop()->IsTurnOff_UI());
}

// ---- the shelf tab on its own -------------------------------------------------------

TEST_F(DollShelfScreen, ShelfTabsOfARowChooseOneAtATime) {
    OpenShelf();
    Own("item_adddoll1", 1);
    Own("item_adddoll2", 1);
    // The extra shelves were added after the screen opened, so the tabs must be refreshed before
    // they can be chosen.
    Workshop()->Reset_Shelf();
    ButtonShelf* tabs[] = {Shelf()->Tab(1), Shelf()->Tab(2), Shelf()->Tab(3)};
    for (ButtonShelf* t : tabs) ASSERT_TRUE(t);
    EXPECT_EQ(tabs[0]->mode(), ButtonShelf::CHOOSE);
    ASSERT_TRUE(H().Tap(std::string(kShelf) + "/Tabs/Shelf3"));
    EXPECT_EQ(tabs[0]->mode(), ButtonShelf::UNCHOOSE);
    EXPECT_EQ(tabs[2]->mode(), ButtonShelf::CHOOSE);
    EXPECT_EQ(Shelf()->CurrentShelfNum(), 3);

    // Set up as not owned, the tab shows its add icon, and clicking it leaves it disabled instead
    // of choosing it.
    tabs[1]->Init(false, false);
    EXPECT_TRUE(Active(std::string(kShelf) + "/Tabs/Shelf2/AddIcon"));
    tabs[1]->OnClick();
    EXPECT_EQ(tabs[1]->mode(), ButtonShelf::DISABLE);
    tabs[0]->Init(true, true);
    // Two clicks in a row leave the first tab unchosen and do not disturb the third, which keeps
    // the choice.
    tabs[0]->OnClick();
    tabs[0]->OnClick();
    EXPECT_EQ(tabs[0]->mode(), ButtonShelf::UNCHOOSE);
    EXPECT_EQ(tabs[2]->mode(), ButtonShelf::CHOOSE);
    // A mode number such as 7 leaves the tab as it was.
    tabs[2]->Mode(7);
    EXPECT_EQ(tabs[2]->mode(), ButtonShelf::CHOOSE);
}

}  // namespace
