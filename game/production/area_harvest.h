#pragma once
// The harvest garden's area. Stand-in: an empty room on the strip, with the tray shown when it is selected.
#include "game/ui/main/area.h"

// TODO(production): planting, care and drying, and the garden's saved state, come with tea production.
class Area_Harvest : public Area {
    ENGINE_COMPONENT(Area_Harvest, Area)
public:
    void Select_Area() override;
};
