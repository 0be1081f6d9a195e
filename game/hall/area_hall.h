#pragma once
// The café hall's area, for both halls. Stand-in: the open flag that the game
// manager and the idle timer set, and the tray shown when the hall is selected.
#include "game/ui/area.h"

// TODO(hall): customers, seats, the arrival timer, the customer check that
// the open flag governs, and the hall's own selection steps come with the hall.
class Area_Hall : public Area {
    ENGINE_COMPONENT(Area_Hall, Area)
public:
    // While true customers arrive and the hall checks them each frame.
    bool HALL_OPEN() const { return m_isHallOpen; }
    void Set_Hall_Open(bool open) { m_isHallOpen = open; }
    void Select_Area() override;

    bool m_isHallOpen = true;
};
