#pragma once
// Where the shelf tests find the shelf screen, its cells and the serving
// tray, and an item's code by variable name (a name the table lacks fails
// the test and gives 0).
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

}  // namespace shelf_paths
