#pragma once
// One shelf's seven slot objects on screen: the plant section serves shelves
// 1-3 in turn (slot 7 of it is a tray), the drying section the rack (shelf 4).
// A missing slot object is skipped everywhere.
#include <array>

#include "engine/core/engine.h"
#include "game/production/harvest_slot.h"

class Area_Harvest;

class Harvest_Section : public engine::Component {
    ENGINE_COMPONENT(Harvest_Section, engine::Component)
public:
    static constexpr int m_iSlotPlantCount = 7;

    bool Set_Item(int index, int itemCode);
    void Reset_Item(int index);
    std::optional<Harvest_Slot::CONDITION> Get_Condition(int index) const;
    Harvest_Slot* Slot(int index) const;
    std::vector<Harvest_Slot*> Get_Slots() const;
    void Set_Slot(int shelf, const std::vector<HarvestSlotView*>& overlays);
    // Shows section (0..3): the area's catch-up, then this section's slots loaded.
    void Select_Slot(int section);

    std::array<engine::Handle<Harvest_Slot>, m_iSlotPlantCount> m_slots;
    engine::Handle<engine::GameObject> m_shelf;
    engine::Handle<Area_Harvest> m_harvest;

public:  // life cycle
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

class Harvest_Section_Plant : public Harvest_Section {
    ENGINE_COMPONENT(Harvest_Section_Plant, Harvest_Section)
};
class Harvest_Section_Dry : public Harvest_Section {
    ENGINE_COMPONENT(Harvest_Section_Dry, Harvest_Section)
};
