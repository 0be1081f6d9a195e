// The bag as the player meets it in scene "Main": opened from the store, its
// tabs listing what the shop tables and the player's counts allow, slots
// hidden after a use, the "+" entry leading to the right shop, and the back
// key closing it only when nothing lies over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/items/item_manager.h"
#include "game/shop/inventory_scroll.h"
#include "game/shop/store_items.h"
#include "game/shop/store_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

constexpr const char* kBag = "Canvas/Bag";
constexpr const char* kSlots = "Canvas/Bag/Grid/Viewport/Slots";

class BagTest : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
        Launch();
    }
    // Looked up at each call, because the test of the back key launches the game again and a kept
    // pointer would belong to the earlier scene.
    InventoryScroll* Bag() { return Get<InventoryScroll>(kBag); }
    void OpenBag() {
        StoreManager::instance()->Open_Bag();
        H().Step();
    }
    // Count and "ever acquired" set on the registry's own record.
    static void Own(const std::string& name, int count, bool acquired) {
        ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(name);
        ASSERT_TRUE(item) << name;
        // Count and acquired are set separately because the listing rules tell them apart: 0 with
        // true is an item used up, 0 with false is one the player never had.
        item->m_iItemCount = count;
        item->m_isBuying = acquired;
    }
    // The name has to exist in the registry, as the result is used without a check.
    static int Code(const std::string& name) { return ItemManager::instance()->Get_ItemInfo(name)->m_iItemCode; }
    // Asks the bag's list of item codes, whereas SlotShown asks the grid. The two can differ, as
    // an item may be listed and still have no slot.
    bool Listed(int code) {
        const auto& codes = Bag()->m_currentItemsCodes;
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    }
    bool SlotShown(int code) {
        engine::GameObject* slot = H().Find(std::string(kSlots) + "/Slot_" + std::to_string(code));
        // False both for a slot that was never made and for one that is hidden; the tests do not
        // tell these apart.
        return slot && slot->activeSelf();
    }
};

// The bag opens on the tea materials with the tab for everything first. Of the main screen the
// money box stays and the option button goes, which other tests here use as a sign that the bag is
// still up.
TEST_F(BagTest, OpensOnTeaMaterialsWithItsTabsAndOnlyTheMoneyBox) {
    OpenBag();
    EXPECT_TRUE(Active(kBag));
    EXPECT_EQ(TextAt("Canvas/Bag/Title"), "Bag");
    EXPECT_EQ(Bag()->CATEGORY(), "tea_mat");
    EXPECT_EQ(Bag()->m_subCategoryList.front(), "all");
    EXPECT_TRUE(Active("Canvas/Bag/SubTabs/Sub_all"));
    EXPECT_TRUE(Active("Canvas/UI_Main/MoneyBox"));
    EXPECT_FALSE(Active("Canvas/UI_Main/OptionButton"));
    // The heart tea is always listed, so the grid is never empty here.
    EXPECT_TRUE(SlotShown(Code("HeartTea")));

    H().Tap("Canvas/Bag/Categories/Category_Item");
    H().Step();
    EXPECT_EQ(Bag()->CATEGORY(), "Item");
    EXPECT_TRUE(Active("Canvas/Bag/SubTabs/Sub_ticket"));
    // The tabs follow the category, so after the switch this one must not exist at all, not merely
    // be hidden.
    EXPECT_EQ(H().Find("Canvas/Bag/SubTabs/Sub_dilution"), nullptr);
}

struct ListingCase {
    const char* category;
    const char* sub;
    const char* item;
    int count;
    bool acquired;
    // Whether the code is in the bag's list, while slot says whether the grid shows it.
    bool listed;
    bool slot;
};

// Tea materials stay once they have been acquired, even at a count of 0, while the other
// categories need a count: Greentea_Leaf at 0 is listed and Pot_S_8 at 0 is not.
TEST_F(BagTest, ListingRules) {
    const ListingCase cases[] = {
        {"tea_mat", "all", "Greentea_Leaf", 0, true, true, true},  // used up, still listed
        {"tea_mat", "all", "Greentea_Leaf", 0, false, false, false},
        {"tea_mat", "tea", "Greentea_Leaf", 0, true, true, true},
        {"harvest", "tea", "Greentea_Leaf", 0, true, true, true},  // the "tea" tab's rule whatever the category
        {"tea_mat", "all", "HeartTea", 0, false, true, true},
        {"harvest", "all", "Pot_S_8", 0, true, false, false},
        {"harvest", "pot", "Pot_S_8", 2, true, true, true},
        {"doll", "all", "Cotton", 3, true, true, true},
        {"Item", "all", "item_hint", 2, true, true, true},
        {"Item", "ticket", "item_hint", 2, true, true, true},
        {"Item", "all", "item_todaymenu", 0, true, false, false},
        {"Item", "share", "item_share1", 1, true, false, false},  // not among the sub-info "Item" items
        {"Item", "all", "kit_startertea", 1, true, true, false},  // counted, but no slot
    };
    OpenBag();
    for (const ListingCase& c : cases) {
        SCOPED_TRACE(std::string(c.category) + "/" + c.sub + " " + c.item);
        // Set before the category changes, since it is the change that builds the list anew from
        // the records.
        Own(c.item, c.count, c.acquired);
        Bag()->ChangeCategory(c.category);
        Bag()->ChangeSubCategory(c.category, c.sub);
        EXPECT_EQ(Listed(Code(c.item)), c.listed);
        EXPECT_EQ(SlotShown(Code(c.item)), c.slot);
        // Back to an item never owned, so that it does not turn up in the lists of later cases.
        Own(c.item, 0, false);
    }
}

TEST_F(BagTest, AHiddenItemAloneStillBringsThePanelOut) {
    // Clears what a new game starts with. The exact comparison below needs kit_startertea to be
    // the only item with a count.
    for (const ItemManager::ItemInfoPtr& item : ItemManager::instance()->Items()) item->m_iItemCount = 0;
    Own("kit_startertea", 1, true);
    OpenBag();
    Bag()->ChangeCategory("Item");
    EXPECT_EQ(Bag()->m_currentItemsCodes, std::vector<int>{Code("kit_startertea")});
    // The panel goes by the list of codes and not by visible slots: one listed item without a slot
    // brings it out, and an empty list puts it away.
    EXPECT_TRUE(Bag()->m_isOpen);
    Own("kit_startertea", 0, true);
    Bag()->ChangeCategory("Item");
    EXPECT_FALSE(Bag()->m_isOpen);
}

// Goes through what a use leaves behind. A tea material at 0 keeps its slot, while a harvest item
// at 0 loses it and the panel has to find another item or close.
TEST_F(BagTest, ResetDatasHidesWhatRanOutButKeepsTeaMaterials) {
    Own("Greentea_Leaf", 1, true);
    Own("Pot_S_8", 1, true);
    Own("Dirt1", 1, true);
    OpenBag();
    Bag()->ChangeCategory("tea_mat");
    Own("Greentea_Leaf", 0, true);
    Bag()->popup()->Reset();
    EXPECT_TRUE(SlotShown(Code("Greentea_Leaf")));

    Bag()->ChangeCategory("harvest");
    ASSERT_TRUE(SlotShown(Code("Pot_S_8")));
    // Puts the pot in the panel, so that the item which runs out next is the one being shown and
    // the reset has to move on to another.
    Bag()->popup()->DisplayInfo_Inven(Code("Pot_S_8"));
    Own("Pot_S_8", 0, true);
    Bag()->popup()->Reset();
    EXPECT_FALSE(SlotShown(Code("Pot_S_8")));
    // The panel moves on to the slot that is left, then goes in with none.
    EXPECT_EQ(Bag()->popup()->ItemCode(), Code("Dirt1"));
    EXPECT_TRUE(Bag()->m_isOpen);
    Own("Dirt1", 0, true);
    Bag()->popup()->Reset();
    // With no slot left there is no first code, which is reported as -1.
    EXPECT_EQ(Bag()->Get_FirstSlotCode(), -1);
    EXPECT_FALSE(Bag()->m_isOpen);
}

TEST_F(BagTest, TappingASlotShowsItInThePanelAndMarksOnlyIt) {
    Own("Cotton", 4, true);
    Own("paper_head_1", 1, true);
    OpenBag();
    H().Tap("Canvas/Bag/Categories/Category_doll");
    H().Step();
    const std::string cotton = std::string(kSlots) + "/Slot_" + std::to_string(Code("Cotton"));
    const std::string paper = std::string(kSlots) + "/Slot_" + std::to_string(Code("paper_head_1"));
    // The paper is tapped first so that it holds the mark; the tap on the cotton then has to take
    // it away as well as set its own.
    H().Tap(paper);
    H().Tap(cotton);
    EXPECT_EQ(TextAt("Canvas/Bag/ItemPanel/Name"), ItemManager::instance()->Get_ItemInfo("Cotton")->m_strKorName);
    EXPECT_TRUE(Active(cotton + "/Select"));
    EXPECT_FALSE(Active(paper + "/Select"));
    EXPECT_EQ(TextAt(cotton + "/Count"), "4");
}

struct PlusCase {
    const char* category;
    const char* opened;
    const char* shopCategory;
    const char* screen;
};

// Each row names the log line, the shop category and the screen that the tap should lead to. Item
// goes to the currency shop, while harvest and tea_mat go to the material shop and hand over their
// own category.
TEST_F(BagTest, PlusOpensTheShopOfTheCategory) {
    const PlusCase cases[] = {
        {"Item", "StoreManager: Open_Shop currency", "", "Canvas/Shop/Orderlist"},
        {"harvest", "StoreManager: Open_Shop material", "harvest", "Canvas/Shop/Material"},
        {"tea_mat", "StoreManager: Open_Shop material", "tea_mat", "Canvas/Shop/Material"},
    };
    OpenBag();
    for (const PlusCase& c : cases) {
        SCOPED_TRACE(c.category);
        // Both material rows expect the same log line, so the log is emptied first to keep the
        // earlier one from counting.
        engine::Debug::Clear();
        H().Tap(std::string("Canvas/Bag/Categories/Category_") + c.category);
        H().Step();
        ASSERT_TRUE(H().Tap(std::string(kSlots) + "/AddIcon_Inven"));
        EXPECT_TRUE(LogContains(c.opened));
        EXPECT_EQ(StoreManager::instance()->Category(), c.shopCategory);
        EXPECT_TRUE(Active(c.screen));
        // Closing the shop goes back to the bag, not to the main screen.
        StoreManager::instance()->Close_Shop();
        H().Step();
        EXPECT_TRUE(Active(kBag));
        EXPECT_FALSE(Active("Canvas/UI_Main/OptionButton"));
    }
}

struct BackCase {
    const char* what;
    // Puts a screen over the open bag; the lambdas capture nothing and so fit a plain function
    // pointer.
    void (*cover)(BagTest&);
    bool closes;
};

TEST_F(BagTest, BackKeyClosesTheBagOnlyWhenNothingLiesOverIt) {
    const BackCase cases[] = {
        {"nothing", [](BagTest&) {}, true},
        {"the shop", [](BagTest&) { StoreManager::instance()->Open_Shop(ItemManager::SHOP_TYPE::material); }, false},
        {"the note book", [](BagTest&) { UIManager::instance()->UI_MAIN()->m_noteUI->SetActive(true); }, false},
        {"the option screen", [](BagTest&) { UIManager::instance()->UI_MAIN()->m_optionUI->SetActive(true); }, false},
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Restarts the game for each case, so a cover left open by one is gone before the next.
        FreshSave();
        Launch();
        OpenBag();
        c.cover(*this);
        H().Step();
        H().PressBack();
        H().Step(2);
        // A press with something on top must leave the bag open, and only the uncovered bag
        // closes.
        EXPECT_EQ(Active(kBag), !c.closes);
        // The press is taken: the quit question never follows a closed bag.
        if (c.closes) {
            EXPECT_FALSE(Active(ui_test::kSimple));
            EXPECT_TRUE(Active("Canvas/UI_Main/OptionButton"));
            EXPECT_FALSE(StoreManager::instance()->IsOpenForDisplay());
        }
    }
}

// Despite its name, the call opens the bag on the tea materials and keeps the index it was given.
// Closing the bag has to clear both the flag and the index, 2 back to 0, so that a later opening
// is not taken for a display request.
TEST_F(BagTest, KitchenDisplayRequestLastsUntilTheBagCloses) {
    StoreManager::instance()->Open_Shop_forKitchenDisplay(2);
    H().Step();
    EXPECT_TRUE(Active(kBag));
    EXPECT_EQ(Bag()->CATEGORY(), "tea_mat");
    EXPECT_TRUE(StoreManager::instance()->IsOpenForDisplay());
    EXPECT_EQ(StoreManager::instance()->DisplayIndex(), 2);
    StoreManager::instance()->Close_Bag();
    H().Step();
    EXPECT_FALSE(Active(kBag));
    EXPECT_FALSE(StoreManager::instance()->IsOpenForDisplay());
    EXPECT_EQ(StoreManager::instance()->DisplayIndex(), 0);
}

}  // namespace
