#pragma once
// The doll workshop's area. Stand-in: an empty room on the strip, with the tray shown when it is selected.
#include <string>
#include <vector>

#include "game/ui/area.h"

// TODO(dolls): making, repairing and shelving dolls, and their panels, come with the dolls.
class Area_Doll : public Area {
    ENGINE_COMPONENT(Area_Doll, Area)
public:
    void Select_Area() override;
    // TODO(dolls): the shelves' data; here only the sign board restores its saved mode.
    void LoadData() override;
    // TODO(dolls): the shelf dolls for sale; none until the shelves exist.
    std::vector<std::string> Get_DollKey_inShelf() const { return {}; }
};
