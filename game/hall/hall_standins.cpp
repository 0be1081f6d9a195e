#include "game/hall/hall_standins.h"

ENGINE_REGISTER(InteriorManager) { t.Field("m_isInteriorMode", &InteriorManager::m_isInteriorMode); }
ENGINE_REGISTER(Inventory) {}
ENGINE_REGISTER(TodayMenuController) { t.Field("m_remainTime", &TodayMenuController::m_remainTime); }

namespace {
void Record(const std::string& call) { engine::Debug::Log("Inventory: " + call + " (no tray slots yet)"); }
}  // namespace

bool Inventory::Inventory_Add(const ItemData& item, ItemManager::CATEGORY category) {
    Record("Inventory_Add " + std::to_string(item.ITEMCODE()) + " " + ItemManager::CategoryName(category));
    return false;
}
bool Inventory::Inventory_Full() {
    Record("Inventory_Full");
    return false;
}
void Inventory::Select_Empty() { Record("Select_Empty"); }
std::optional<int> Inventory::Select_ItemCode() {
    Record("Select_ItemCode");
    return std::nullopt;
}
engine::Component* Inventory::Select_ItemSlot() {
    Record("Select_ItemSlot");
    return nullptr;
}
