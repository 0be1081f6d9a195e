// Leaves with a skeleton name on the shipped kitchen displays: shown with the
// ingredient skeleton's animation and their icon, poured and brewed; a leaf
// whose animation the skeleton lacks keeps its pose and still pours.
#include <gtest/gtest.h>

#include <functional>

#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/production/area_kitchen.h"
#include "game/production/item_display_slot.h"
#include "game/production/kitchen_display.h"
#include "game/production/ui_kitchen.h"
#include "game/ui/main/area_manager.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

// Saves a chosen shelf into a new game, enters the shipped kitchen and taps the display slots the
// way a player would. Open has to come first in a test, because the slot lookups and taps work on
// the scene it launches. Each test then follows one leaf from its slot into the cup and checks
// that the stock fell by one; the first also brews it and reads the result back from the saved
// tray.
constexpr int kCup0 = 1901, kWaterHot = 1001, kGreentea = 1101, kFreshtea = 1102, kGreenteaHot = 3002;

class KitchenLeaves : public ui_test::MainScene {
protected:
    // A new game showing `shelf` as the kitchen's first display; `before`
    // runs once the tables are read.
    void Open(const std::vector<int>& shelf, const std::function<void()>& before = {}) {
        FreshSave();
        Launch();
        // Runs after Launch, when the item rows can be looked up, and before the kitchen is
        // entered, so an edited row is in place by the time the slots show it.
        if (before) before();
        SaveManager::instance()->Save_DisplayHowTo(SaveManager::AREA::ITEM_RE);
        // Padded with 0 to 12 cells and saved before Change_Area, so that the kitchen opens on
        // this shelf.
        std::vector<int> row = shelf;
        row.resize(12, 0);
        ASSERT_TRUE(SaveManager::instance()->Save_KichenDisplayInfo(0, row));
        ItemManager::instance()->SetDollar(1000);
        ItemManager::instance()->Add_Item(kGreentea, 3);
        ItemManager::instance()->Add_Item(kFreshtea, 3);
        AreaManager::instance()->Change_Area(AreaManager::Area_Flag::Kitchen);
        H().Step(40);
        engine::FindObjectOfType<Area_Kitchen>()->Change_Display(0);
        H().Step();
    }
    static std::string SlotPath(int i) { return "AreaManager/Kitchen/Display/Slot" + std::to_string(i); }
    Item_DisplaySlot* Slot(int i) {
        engine::GameObject* object = H().Find(SlotPath(i));
        return object ? object->GetComponent<Item_DisplaySlot>() : nullptr;
    }
    // A failed ASSERT returns from this helper alone; the calling test is marked as failed but
    // runs on.
    void Tap(int i) {
        std::string why;
        ASSERT_TRUE(H().Tap(SlotPath(i), &why)) << i << ": " << why;
        H().Step();
    }
    static int Count(int code) { return ItemManager::instance()->Get_ItemInfo(code)->m_iItemCount; }
};

TEST_F(KitchenLeaves, ASkeletonNamedLeafIsShownPouredAndBrewed) {
    Open({kCup0, kWaterHot, kGreentea});
    Item_DisplaySlot* leaf = Slot(2);
    ASSERT_TRUE(leaf);
    engine::SkeletonAnimation* spine = leaf->m_spine.get();
    ASSERT_TRUE(spine);
    EXPECT_TRUE(spine->gameObject()->activeInHierarchy());
    EXPECT_EQ(spine->state().GetCurrentAnimationName(0), "tea_greentea");
    ASSERT_TRUE(leaf->m_spineIcon.get() && leaf->m_spineIcon.get()->sprite());
    // rfind limited to position 0 is a prefix test, so the sprite's name may carry a suffix.
    EXPECT_EQ(leaf->m_spineIcon.get()->sprite()->name.rfind("tea_greentea_icon", 0), 0u);

    Tap(0);
    Tap(1);
    Tap(2);
    // Open stocked 3, and one pour takes 1, which leaves 2.
    EXPECT_EQ(Count(kGreentea), 2);
    engine::FindObjectOfType<UI_Kitchen>(true)->OnButtonCooking();
    H().Step(5);
    const std::optional<std::vector<int>> tray = SaveManager::instance()->Get_InventoryInfo(0);
    ASSERT_TRUE(tray && tray->size() >= 2);
    EXPECT_EQ((*tray)[1], kGreenteaHot);
}

TEST_F(KitchenLeaves, ALeafWhoseAnimationIsMissingKeepsItsPoseAndPours) {
    Open({kCup0, kWaterHot, kFreshtea},
         [] { ItemManager::instance()->Get_ItemInfo(kFreshtea)->m_strSpineName = "no_such_leaf"; });
    Item_DisplaySlot* leaf = Slot(2);
    ASSERT_TRUE(leaf && leaf->m_spine.get());
    EXPECT_TRUE(leaf->m_spine.get()->gameObject()->activeInHierarchy());
    Tap(0);
    // Slot 1 is passed over: the leaf goes into the cup without water.
    Tap(2);
    EXPECT_TRUE(engine::FindObjectOfType<Area_Kitchen>()->Manufactory_Contain(kFreshtea));
    EXPECT_EQ(Count(kFreshtea), 2);
}

}  // namespace
