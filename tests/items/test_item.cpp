// The item widget base on a small scene over the shipped item table: binding,
// counts through the registry, and the drag copy the input manager moves.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/harness.h"
#include "engine/text/datetime.h"
#include "game/items/item.h"
#include "game/items/item_data.h"
#include "game/items/item_manager.h"
#include "tests/support/test_support.h"

namespace {

// A code that is in the shipped table, while kMissing is one that is not.
constexpr int kHoney = 1202;
constexpr int kMissing = 999999;

// Row is the parent in which the drag copy appears beside Slot. The position is not zero, so a
// copy that failed to take it over would be noticed.
const char* kRow = R"({"objects": [
  {"name": "Row", "children": [
    {"name": "Slot", "position": [3, 4, 0], "components": [{"type": "Item"}]}]}
]})";

class ItemWidget : public ::testing::Test {
protected:
    void SetUp() override {
        engine::EngineOptions options = testing_support::GameOptions();
        m_harness = std::make_unique<engine::Harness>(options);
        m_harness->engine().LoadSceneFromJson("Main", engine::Json::parse(kRow));
        m_harness->Step();
    }
    void TearDown() override {
        m_harness.reset();
        engine::DeviceClock::Reset();
    }
    Item& Slot() { return *m_harness->Find("Row/Slot")->GetComponent<Item>(); }
    // Passing true includes inactive objects. The widget itself is in the list, so one copy makes
    // a size of 2.
    std::vector<Item*> Copies() { return m_harness->Find("Row")->GetComponentsInChildren<Item>(true); }
    std::unique_ptr<engine::Harness> m_harness;
};

// A failed Initialize also drops an earlier binding: after honey, a missing code leaves code 0 and
// no info instead of keeping honey.
TEST_F(ItemWidget, ACodeTheTableLacksLeavesTheWidgetUnbound) {
    struct Case {
        int before;  // 0: never bound
        int code;
    };
    const Case cases[] = {{0, 0}, {0, kMissing}, {kHoney, kMissing}, {kHoney, 0}};
    for (const Case& c : cases) {
        Item& slot = Slot();
        // The cases share one widget, so each begins by clearing what the last one bound.
        slot.Reset_ItemInfo();
        if (c.before) ASSERT_TRUE(slot.Initialize(c.before));
        EXPECT_FALSE(slot.Initialize(c.code)) << c.code;
        EXPECT_EQ(slot.ITEM_CODE(), 0) << c.before << " then " << c.code;
        EXPECT_EQ(slot.ITEM_INFO(), nullptr) << c.before << " then " << c.code;
        EXPECT_TRUE(m_harness->LogContains("Failed to Initialize Item:" + std::to_string(c.code)));
    }
}

TEST_F(ItemWidget, CountsGoThroughTheRegistryOnlyWhileBound) {
    Item& slot = Slot();
    EXPECT_FALSE(slot.Add_Item(3));
    EXPECT_TRUE(m_harness->LogContains("Failed to AddItem, There is no ItemInfo"));
    EXPECT_FALSE(slot.Remove_Item(1));

    ASSERT_TRUE(slot.Initialize(kHoney));
    // The number is copied out because the record is shared and changes with the widget: adding 3
    // and removing 1 must leave it 2 higher.
    const int before = ItemManager::instance()->Get_ItemInfo(kHoney)->m_iItemCount;
    EXPECT_TRUE(slot.Add_Item(3));
    EXPECT_TRUE(slot.Remove_Item(1));
    EXPECT_EQ(ItemManager::instance()->Get_ItemInfo(kHoney)->m_iItemCount, before + 2);
    // The widget holds the registry's own record, not a copy.
    EXPECT_EQ(slot.ITEM_INFO(), ItemManager::instance()->Get_ItemInfo(kHoney));
}

TEST_F(ItemWidget, TwoDragStartsLeaveOneBoundCopyBesideTheWidget) {
    ASSERT_TRUE(Slot().Initialize(kHoney));
    Slot().Set_Drag_Start();
    Item* second = Slot().Set_Drag_Start();
    // The second start replaces the first copy. A frame runs before counting, so the discarded one
    // is no longer in the tree.
    m_harness->Step();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Copies().size(), 2u);  // the widget and one copy
    EXPECT_EQ(second->transform()->parent(), Slot().transform()->parent());
    EXPECT_EQ(second->transform()->localPosition(), Slot().transform()->localPosition());
    EXPECT_EQ(second->ITEM_CODE(), kHoney);
    EXPECT_TRUE(Slot().CloneItem() == second);

    // The end takes the copy's item away; its object is the input manager's.
    Slot().Set_Drag_End();
    m_harness->Step();
    EXPECT_FALSE(Slot().CloneItem());
    EXPECT_EQ(Copies().size(), 1u);
    // Ending the drag removes the Item component from the copy and not the object, so Row still
    // has two children while one Item is left.
    EXPECT_EQ(m_harness->Find("Row")->transform()->childCount(), 2);
}

// Dragging a widget with no item still yields a copy, with code 0, and ending the drag twice is
// allowed.
TEST_F(ItemWidget, AnUnboundWidgetsCopyIsUnbound) {
    Item* copy = Slot().Set_Drag_Start();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ITEM_CODE(), 0);
    Slot().Set_Drag_End();
    Slot().Set_Drag_End();  // nothing left to end: no throw
    m_harness->Step();
}

TEST(ItemDataHolders, ADollDropsTheCupADrinkKeepsIt) {
    const ItemData_Tea tea(3002, 1901);
    const ItemData_Doll doll(5401, 1901);
    EXPECT_EQ(tea.ITEMCODE(), 3002);
    EXPECT_EQ(tea.CUPCODE(), 1901);
    EXPECT_EQ(doll.ITEMCODE(), 5401);
    const ItemData& asBase = doll;
    // A dynamic_cast on a pointer gives null when the object is not of that type. The doll accepts
    // a second code when built, but cannot be read as a tea, the type that has CUPCODE.
    EXPECT_EQ(dynamic_cast<const ItemData_Tea*>(&asBase), nullptr);
}

}  // namespace
