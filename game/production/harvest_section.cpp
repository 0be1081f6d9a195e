/*
 * Passes calls made by slot index on to the slot objects of one shelf, and shows or hides the
 * shelf object together with the section. Slot() is the common gate: an index outside 0..6 gives
 * null, as an empty handle does, and the callers then do nothing.
 */
#include "game/production/harvest_section.h"

#include "game/production/area_harvest.h"

ENGINE_REGISTER(Harvest_Section) {
    t.Field("m_slots", &Harvest_Section::m_slots);
    t.Field("m_shelf", &Harvest_Section::m_shelf);
}
ENGINE_REGISTER(Harvest_Section_Plant) {}
ENGINE_REGISTER(Harvest_Section_Dry) {}

void Harvest_Section::Awake() {
    Area* area = AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Tea_Harvest);
    if (auto* garden = engine::ComponentAs<Area_Harvest>(area)) m_harvest = garden;
}

void Harvest_Section::OnEnable() {
    if (m_shelf) m_shelf->SetActive(true);
}

void Harvest_Section::OnDisable() {
    if (m_shelf) m_shelf->SetActive(false);
}

Harvest_Slot* Harvest_Section::Slot(int index) const {
    return index >= 0 && index < m_iSlotPlantCount ? m_slots[index].get() : nullptr;
}

bool Harvest_Section::Set_Item(int index, int itemCode) {
    Harvest_Slot* slot = Slot(index);
    return slot && slot->Set_Item(itemCode);
}

void Harvest_Section::Reset_Item(int index) {
    if (Harvest_Slot* slot = Slot(index)) slot->Reset_Item();
}

// No value means there is no slot object, which is different from a slot in condition NORMAL.
std::optional<Harvest_Slot::CONDITION> Harvest_Section::Get_Condition(int index) const {
    Harvest_Slot* slot = Slot(index);
    return slot ? std::optional(slot->Condition()) : std::nullopt;
}

std::vector<Harvest_Slot*> Harvest_Section::Get_Slots() const {
    std::vector<Harvest_Slot*> slots;
    // Missing slots stay in the list as null, so position k is still slot k; callers have to check
    // each entry.
    for (const auto& slot : m_slots) slots.push_back(slot.get());
    return slots;
}

void Harvest_Section::Set_Slot(int shelf, const std::vector<HarvestSlotView*>& overlays) {
    // With six overlays, slot index 6 gets null.
    for (int k = 0; k < m_iSlotPlantCount; ++k)
        if (Harvest_Slot* slot = Slot(k)) slot->Set_Slot(shelf, k, k < static_cast<int>(overlays.size()) ? overlays[k] : nullptr);
}

void Harvest_Section::Select_Slot(int section) {
    // Looks the area up again if it was not found when Awake ran.
    if (!m_harvest) Awake();
    if (Area_Harvest* garden = m_harvest.get()) garden->Load_ItemInfo(section);
}
