#pragma once
// Where the shelf tests find the shelf screen, its cells and the serving
// tray; an item's code and count by variable name, and owning an exact count
// (a name the table lacks fails the test and gives 0).
#include <gtest/gtest.h>

#include <string>

#include "game/items/item_manager.h"

namespace shelf_paths {

inline constexpr const char* kShelf = "Canvas/UI_Doll/UI_DollShelf";
inline constexpr const char* kTray = "Canvas/UI_Main/Inventory";

inline std::string Cell(int slot) { return std::string(kShelf) + "/Cells/Cell" + std::to_string(slot); }

inline int Code(const std::string& name) {
    ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(name);
    EXPECT_TRUE(info) << name;
    return info ? info->m_iItemCode : 0;
}

inline int Count(const std::string& name) {
    ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(name);
    return info ? info->m_iItemCount : 0;
}

inline void Own(const std::string& name, int count) {
    ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(name);
    ASSERT_TRUE(info) << name;
    ItemManager::instance()->Remove_Item(info->m_iItemCode);
    if (count > 0) ItemManager::instance()->Add_Item(info, count);
}

}  // namespace shelf_paths
