#pragma once
// The doll workshop's area. Stand-in: an empty room on the strip, with the tray shown when it is selected.
#include "game/ui/area.h"

// TODO(dolls): making, repairing and shelving dolls, and their panels, come with the dolls.
class Area_Doll : public Area {
    ENGINE_COMPONENT(Area_Doll, Area)
public:
    void Select_Area() override;
};
