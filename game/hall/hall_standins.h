#pragma once
// The hall's parts that the screens read before the hall's interior and menu
// parts exist: the interior mode and today's menu. Each stand-in writes one
// debug line per call and answers as an empty hall would.
#include <optional>

#include "engine/core/engine.h"
#include "game/core/singleton.h"
#include "game/items/item_data.h"
#include "game/items/item_manager.h"

// TODO(hall): placing, moving and saving interior pieces come with the
// interior; here only the mode flag the screens test.
class InteriorManager : public Singleton<InteriorManager> {
    ENGINE_COMPONENT(InteriorManager, engine::Component)
public:
    // Shows or hides the placed pieces' hall look; only logged here.
    void Refresh(bool shown) { engine::Debug::Log(std::string("InteriorManager: Refresh ") + (shown ? "true" : "false")); }
    // TODO(hall): the placed pieces of an item, counted from the saved
    // "InteriorInfo" records in use until the interior keeps its own list.
    int Get_InteriorCount(int itemCode);
    bool m_isInteriorMode = false;
};

// TODO(hall): today's menu, its timer and popup come with the hall; no menu
// runs until then.
class TodayMenuController : public Singleton<TodayMenuController> {
    ENGINE_COMPONENT(TodayMenuController, engine::Component)
public:
    // Seconds of today's menu left; 0 or less when no menu runs.
    float m_remainTime = 0.0f;
    // Item code of today's drink; 0 or less when no menu runs.
    int m_menuCode = 0;

    // TODO(hall): whether an ingredient may go while today's menu runs; here
    // only today's drink itself is held back.
    bool Can_Remove(int itemCode);
    // TODO(hall): starts (or, with code 0, ends) today's menu; here only the
    // fields change, nothing is saved.
    void Save_Menu(int itemCode, float seconds);
};
