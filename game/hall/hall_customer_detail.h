#pragma once
// Helpers shared by the files of the hall seat (hall_customer*.cpp) and by
// nothing else. None fails: an item name the item table lacks reads as code -1,
// and the visit services answer with their defaults while unbound.
#include <algorithm>
#include <initializer_list>
#include <string>

#include "game/core/provided.h"
#include "game/hall/hall_customer_services.h"
#include "game/items/item_manager.h"

namespace hall_customer_detail {

inline bool IsOneOf(const std::string& name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

inline VisitServices& Visit() { return Provided<VisitServices>::Get(); }

inline int ItemCode(const std::string& variableName) {
    auto info = ItemManager::instance()->Get_ItemInfo(variableName);
    return info ? info->m_iItemCode : -1;
}

}  // namespace hall_customer_detail
