#pragma once
// The hall's parts that the screens read before the hall's interior parts
// exist: the interior mode. Each stand-in writes one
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
