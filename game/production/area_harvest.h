#pragma once
// The harvest garden's area. Stand-in: an empty room on the strip, with the tray shown when it is selected.
#include "game/ui/main/area.h"

// TODO(production): planting, care and drying, and the garden's saved state, come with tea production.
class Area_Harvest : public Area {
    ENGINE_COMPONENT(Area_Harvest, Area)
public:
    // The garden's shelves; shelf number = section + 1.
    enum class Section { PLANT_1 = 0, PLANT_2, PLANT_3, DRY, End };
    // TODO(production): shows that shelf and reloads its slots; logged only.
    void Change_Section(Section section);
    void Select_Area() override;
    // TODO(production): whether a plant slot holds the item; no slot is
    // planted yet, so false (one debug line).
    bool Is_Contain(int itemCode) const;
};
