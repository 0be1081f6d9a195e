#pragma once
// What the garden's model asks of its screen. The slots and the area drive
// their overlays and the harvest screen through these two components, so the
// model builds and tests without the screen; the screen's classes derive from
// them (UI_Harvest_Slot from HarvestSlotView, UI_Harvest from HarvestScreenView).
// Every call defaults to doing nothing: a slot without an overlay, or an area
// without its screen, still keeps its state and saves.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/core/resource_manager.h"

class Harvest_Slot;

// A slot's overlay on the harvest screen: want bubble, glitter, add and reset buttons.
class HarvestSlotView : public engine::Component {
    ENGINE_COMPONENT(HarvestSlotView, engine::Component)
public:
    // A tap on the want bubble runs this (the slot's MouseClickEvt).
    virtual void Set_WantIcon_ClickEvent(std::function<void()> onTap) {}
    // The bubble with a timer only (full time, time left, timer shown).
    virtual void Set_IconWant(float fullTime, float timeLeft, bool isTimer) {}
    // The bubble with an icon of an atlas.
    virtual void Set_IconWant(const std::string& icon, ResourceManager::ATLAS atlas, float fullTime, float timeLeft,
                              bool isTimer) {}
    // The rest timer, shown at the add button's place.
    virtual void Rest_Set(float fullTime, float timeLeft, bool isTimer) {}
    // The bubble back at its home place after a rest.
    virtual void Rest_Restore() {}
    virtual void Container_Set(bool shown) {}
    virtual void Gliter_Set(bool shown) {}
    virtual void Reset_Set(bool shown) {}
    virtual void Add_Set(bool shown) {}
    // The empty look: add button, no bubble, no glitter.
    virtual void Set_Empty() {}
    // Re-reads the slot's time after a speed-up.
    virtual void Refresh() {}
    // The crop just taken: count copies of the bubble's picture fly to the
    // main screen's special-shop button.
    virtual void Fly_Items(int count) {}
};

// The harvest screen as the area sees it.
class HarvestScreenView : public engine::Component {
    ENGINE_COMPONENT(HarvestScreenView, engine::Component)
public:
    virtual void Initialize() {}
    // The overlays of one section (0 plant, 1 drying) meet their slots.
    virtual void Set_Slot(int sectionIndex, const std::vector<Harvest_Slot*>& slots) {}
    // Whether the tab of a shelf (0..3) is bought; without a screen every shelf is.
    virtual bool Is_ShelfActive(int section) const { return true; }
    virtual void Set_LampState() {}
    // The new-item mark under the adventure button.
    virtual void Set_AdventureNewIcon(bool shown) {}
};
