#pragma once
// The harvest garden's area. Stand-in: an empty room on the strip, with the tray shown when it is selected.
#include "game/ui/main/area.h"

// TODO(production): planting, care and drying, and the garden's saved state, come with tea production.
class Area_Harvest : public Area {
    ENGINE_COMPONENT(Area_Harvest, Area)
public:
    void Select_Area() override;
    // TODO(production): whether a plant slot holds the item; no slot is
    // planted yet, so false (one debug line).
    bool Is_Contain(int itemCode) const;
};
