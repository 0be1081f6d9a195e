/*
 * Turns questions about a slot or the garden area into calls on the model and gives a fixed
 * fallback when the target is absent. Calls on the area look it up afresh through Area(), so no
 * pointer is kept between calls. Calls on a slot work on the pointer handed in and cast it to
 * reach what only a plant slot or a tray offers.
 */
#include "game/production/ui_harvest_garden.h"

#include "game/production/harvest_slot_dry.h"
#include "game/production/harvest_slot_plant.h"
#include "game/production/ui_harvest_slot.h"

namespace garden {

Area_Harvest* Area() {
    AreaManager* areas = AreaManager::instance();
    return areas ? engine::ComponentAs<Area_Harvest>(areas->Get_Area(AreaManager::Area_Flag::Tea_Harvest)) : nullptr;
}

Mode SlotMode(const Slot* slot) { return slot ? slot->Get_Mode() : Mode::NONE; }

std::optional<float> LastTime(Slot* slot) {
    // An empty end stamp gives no value instead of 0, so a caller can tell a slot without a timer
    // from one whose time has just run out.
    if (!slot || slot->EndStamp().empty()) return std::nullopt;
    return slot->Get_LastTime();
}

std::string PotSize(const Slot* slot) {
    // The cast yields null both for a null slot and for one of another kind, so a single test
    // covers both.
    const auto* pot = dynamic_cast<const Harvest_Slot_Plant*>(slot);
    return pot ? pot->Get_PotSize() : std::string();
}

std::optional<PotContents> Pot(const Slot* slot) {
    const auto* pot = dynamic_cast<const Harvest_Slot_Plant*>(slot);
    if (!pot) return std::nullopt;
    return PotContents{pot->POT().value_or(0), pot->DIRT().value_or(0), pot->ITEM_CODE().value_or(0),
                       pot->Condition() == Condition::REST};
}

int TrayItem(const Slot* slot) { return slot ? slot->ITEM_CODE().value_or(0) : 0; }

void RestAd(Slot* slot) {
    if (auto* pot = dynamic_cast<Harvest_Slot_Plant*>(slot)) pot->OnClick_RestAd();
}

void HealAd(Slot* slot) {
    if (auto* tray = dynamic_cast<Harvest_Slot_Dry*>(slot)) tray->OnClick_HealAD();
}

Condition SlotCondition(int index) {
    Area_Harvest* area = Area();
    return area ? area->Get_Slot_Condition(index).value_or(Condition::NORMAL) : Condition::NORMAL;
}

bool AddItem(int index, int itemCode) {
    Area_Harvest* area = Area();
    return area && area->Add_Item(index, itemCode);
}

void ResetItem(int index) {
    if (Area_Harvest* area = Area()) area->Reset_Item(index);
}

void ChangeSection(Section section) {
    if (Area_Harvest* area = Area()) area->Change_Section(section);
}

void SetSlotUI(int shelf, const std::vector<UI_Harvest_Slot*>& overlays) {
    Area_Harvest* area = Area();
    if (!area) return;
    // A vector of derived pointers does not convert to a vector of base pointers, so a new one is
    // built from the range, in the same order.
    area->Set_Slot_UI(shelf, std::vector<HarvestSlotView*>(overlays.begin(), overlays.end()));
}

float TimeBuffLeft() {
    Area_Harvest* area = Area();
    return area ? area->Get_LastTimeBuff_Time() : -1.0f;
}

float SupplyBuffLeft() {
    Area_Harvest* area = Area();
    return area ? area->Get_LastSupplyBuff_Time() : -1.0f;
}

bool AddTimeBuff() {
    Area_Harvest* area = Area();
    return area && area->Add_TimeBuff();
}

bool AddSupplyBuff() {
    Area_Harvest* area = Area();
    return area && area->Add_SupplyBuff();
}

}  // namespace garden
