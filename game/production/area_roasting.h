#pragma once
// The roasting room's area. Stand-in: an empty room on the strip.
#include "game/ui/area.h"

// TODO(production): the roaster and its saved state come with tea production.
class Area_Roasting : public Area {
    ENGINE_COMPONENT(Area_Roasting, Area)
};
