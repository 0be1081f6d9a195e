#pragma once
// The roasting room's area. Stand-in: an empty room on the strip.
#include "game/ui/main/area.h"

// TODO(production): the roaster and its saved state come with tea production.
class Area_Roasting : public Area {
    ENGINE_COMPONENT(Area_Roasting, Area)
public:
    // TODO(production): the roaster sets these; a roast by hand is running
    // while m_isAuto is false and m_time above 0.
    bool m_isAuto = true;
    float m_time = 0.0f;
};
