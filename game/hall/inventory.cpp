#include "game/hall/inventory.h"

// TODO(hall): placeholder bodies; the tray's own behaviour replaces them.
ENGINE_REGISTER(Item_InventorySlot) {}
ENGINE_REGISTER(Inventory) {}

namespace {
void Record(const std::string& call) { engine::Debug::Log("Inventory: " + call + " (no tray slots yet)"); }
}  // namespace

std::string Item_InventorySlot::DollKey() const { return "Inventory_" + std::to_string(m_iIndex); }
bool Item_InventorySlot::Set_InventorySlot(const ItemData&, ItemManager::CATEGORY) { return false; }
void Item_InventorySlot::Set_InventorySlot(const SaveManager::SaveDollInfo&) {}
void Item_InventorySlot::Set_Empty() {}
bool Item_InventorySlot::Is_Empty() const { return true; }
void Item_InventorySlot::Select(bool isSelect) { m_isSelect = isSelect; }
void Item_InventorySlot::OnClick() {}
Item* Item_InventorySlot::Set_Drag_Start() { return nullptr; }
void Item_InventorySlot::Set_Drag_End() {}
void Item_InventorySlot::Clear_Doll() {}
void Item_InventorySlot::Remove_Doll_inInventory() {}
bool Item_InventorySlot::IsExistInArea(engine::Vector3) const { return false; }
void Item_InventorySlot::Serve_Customer() {}
std::string Item_InventorySlot::Get_CupName() const { return {}; }
std::string Item_InventorySlot::Get_TeaName() const { return {}; }
void Item_InventorySlot::Awake() {}
void Item_InventorySlot::Start() {}
void Item_InventorySlot::Update() {}

bool Inventory::Inventory_Add(const ItemData& item, ItemManager::CATEGORY category) {
    Record("Inventory_Add " + std::to_string(item.ITEMCODE()) + " " + ItemManager::CategoryName(category));
    return false;
}
bool Inventory::Inventory_Add(const SaveManager::SaveDollInfo&) { return false; }
bool Inventory::Inventory_Full() const { return false; }
bool Inventory::IsDollInArea(engine::Vector3) const { return false; }
void Inventory::Select_Item(std::optional<int>, bool) {}
void Inventory::Select_Empty() { Record("Select_Empty"); }
void Inventory::ItemSlotSelect_End() {}
Item_InventorySlot* Inventory::Select_ItemSlot() const { return nullptr; }
std::optional<int> Inventory::Select_ItemCode() const { return std::nullopt; }
bool Inventory::Remove_Inventory(int) { return false; }
int Inventory::Get_InventoryItemCount(int) const { return 0; }
Item_InventorySlot* Inventory::Slot(int index) const {
    return index >= 0 && index < m_iInventorySize ? m_inventory[static_cast<size_t>(index)].get() : nullptr;
}
void Inventory::Awake() {}
void Inventory::Start() {}
