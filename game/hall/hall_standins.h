#pragma once
// The hall's parts that the screens read before the hall exists: the sign
// board's fast-mode time, the hall panel, the interior mode, the serving tray
// and today's menu.
#include <optional>

#include "engine/core/engine.h"
#include "game/core/singleton.h"
#include "game/items/item_data.h"
#include "game/items/item_manager.h"

// TODO(hall): the sign board's modes, the rewarded-ad fast mode and its timer
// come with the hall.
class SignBoard : public engine::Component {
    ENGINE_COMPONENT(SignBoard, engine::Component)
public:
    // Seconds left of the rewarded-ad fast mode.
    float m_currentTime = 0.0f;
};

// TODO(hall): the bill, the bill popup and the fever effects come with the
// hall. The creation step only counts its runs (the hub runs it once more).
class UI_Hall : public engine::Component {
    ENGINE_COMPONENT(UI_Hall, engine::Component)
public:
    void Awake() override { ++m_iInitiateCount; }
    int m_iInitiateCount = 0;
};

// TODO(hall): placing, moving and saving interior pieces come with the
// interior; here only the mode flag the screens test.
class InteriorManager : public Singleton<InteriorManager> {
    ENGINE_COMPONENT(InteriorManager, engine::Component)
public:
    bool m_isInteriorMode = false;
};

// TODO(hall): the tray's slots (Item_InventorySlot), their cups, selection
// and saving come with the hall. Until then the tray holds nothing: adding
// is refused as for a full tray, nothing is ever selected, and each call
// writes one debug line.
class Inventory : public engine::Component {
    ENGINE_COMPONENT(Inventory, engine::Component)
public:
    bool Inventory_Add(const ItemData& item, ItemManager::CATEGORY category);
    bool Inventory_Full();
    void Select_Empty();
    std::optional<int> Select_ItemCode();
    engine::Component* Select_ItemSlot();
};

// TODO(hall): today's menu, its timer and popup come with the hall; no menu
// runs until then.
class TodayMenuController : public Singleton<TodayMenuController> {
    ENGINE_COMPONENT(TodayMenuController, engine::Component)
public:
    // Seconds of today's menu left; 0 or less when no menu runs.
    float m_remainTime = 0.0f;
};
