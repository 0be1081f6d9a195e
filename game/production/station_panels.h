#pragma once
// The tea stations' panels, found by the screen hub among its children.
#include "engine/core/engine.h"
#include "game/production/ui_kitchen.h"

// TODO(production): the garden and roasting screens come with tea
// production; of the garden's only its item picker, which a shop hides.
class UI_Harvest : public engine::Component {
    ENGINE_COMPONENT(UI_Harvest, engine::Component)
public:
    engine::Handle<engine::GameObject> m_select;
    // TODO(production): redraws the shelf tabs after a shelf is bought; logged only.
    void ShelfButtonReset();
};
class UI_Roasting : public engine::Component {
    ENGINE_COMPONENT(UI_Roasting, engine::Component)
public:
    // TODO(production): shows the roaster again after it is bought; logged only.
    void Refresh_Init();
};
