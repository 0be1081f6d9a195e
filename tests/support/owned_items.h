#pragma once
// The item look-ups the screen tests share: an item by variable name, its
// code, how many are owned, and setting that count through the item manager
// (so the save sees it as a player's purchase would). A name the table
// lacks is a test's own mistake and fails at the look-up.
#include <cstdint>
#include <string>

#include "game/items/item_manager.h"

namespace owned_items {

inline ItemManager* Items() { return ItemManager::instance(); }
inline ItemManager::ItemInfoPtr Info(const std::string& name) { return Items()->Get_ItemInfo(name); }
inline int Code(const std::string& name) { return Info(name)->m_iItemCode; }
inline int Owned(const std::string& name) { return Info(name)->m_iItemCount; }
inline void SetOwned(const std::string& name, int count) {
    Items()->Remove_Item(Code(name));
    if (count > 0) Items()->Add_Item(Code(name), static_cast<uint32_t>(count));
}

}  // namespace owned_items
