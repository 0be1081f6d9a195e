#pragma once
// The tea stations' panels, found by the screen hub among its children.
#include "engine/core/engine.h"
#include "game/production/ui_harvest.h"
#include "game/production/ui_kitchen.h"

// TODO(production): the roasting screen comes with tea production.
class UI_Roasting : public engine::Component {
    ENGINE_COMPONENT(UI_Roasting, engine::Component)
public:
    // TODO(production): shows the roaster again after it is bought; logged only.
    void Refresh_Init();
};
