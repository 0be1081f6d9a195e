#pragma once
// The spinning wheel's area. Stand-in: an empty room on the strip, with the tray shown when it is selected.
#include "game/ui/main/area.h"

// TODO(dolls): the wheel, its panel and its saved state come with the dolls.
class Area_Spinning : public Area {
    ENGINE_COMPONENT(Area_Spinning, Area)
public:
    void Select_Area() override;
};
