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
    enum class InteriorType { Wall = 0, Table, Coaster };
    // TODO(hall): the mode's own routine (camera, pieces' handles) comes with
    // the interior; here the flag and the first hall's decoration look.
    void Set_InteriorMode(bool open);
    // TODO(hall): shows the committed piece of that type again; nothing is
    // previewed yet, so only logged.
    void Cancle_InteriorDeco(InteriorType type);
    bool m_isInteriorMode = false;
};

// TODO(hall): the wall, table and coaster carousels of the decoration list
// come with the interior; here redrawing them is only logged.
class InteriorShop_Table : public engine::Component {
    ENGINE_COMPONENT(InteriorShop_Table, engine::Component)
public:
    void ResetDatas() { engine::Debug::Log("InteriorShop_Table: ResetDatas"); }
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
