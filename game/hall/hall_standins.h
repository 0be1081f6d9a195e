#pragma once
// The hall's parts that the screens read before the hall's interior shop
// parts exist: the decoration carousels. Each stand-in writes one
// debug line per call and answers as an empty hall would.
#include <optional>

#include "engine/core/engine.h"
#include "game/core/singleton.h"
#include "game/items/item_data.h"
#include "game/items/item_manager.h"
#include "game/hall/interior_manager.h"

// TODO(hall): the wall, table and coaster carousels of the decoration list
// come with the interior; here redrawing them is only logged.
class InteriorShop_Table : public engine::Component {
    ENGINE_COMPONENT(InteriorShop_Table, engine::Component)
public:
    void ResetDatas() { engine::Debug::Log("InteriorShop_Table: ResetDatas"); }
};
