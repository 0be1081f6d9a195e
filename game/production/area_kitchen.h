#pragma once
// The kitchen's area. Stand-in: the recipe rebuild that the item registry
// asks for after it has taken the ice away, and the tray shown when selected.
#include "game/ui/area.h"

// TODO(production): the recipe table, the orderable drinks, the brewing cup,
// the ingredient displays, the ice machine and washing come with the
// kitchen. Initialize_Recipe here only counts the rebuilds asked for.
class Area_Kitchen : public Area {
    ENGINE_COMPONENT(Area_Kitchen, Area)
public:
    // TODO(production): rebuilds the recipes from "JsonRecipeData.json" and
    // the list of drinks customers may order (materials ever acquired only).
    void Initialize_Recipe() { ++m_iRecipeRebuilds; }
    // TODO(production): the kitchen's panel and displays; here only the tray.
    void Select_Area() override;

    int m_iRecipeRebuilds = 0;
};
