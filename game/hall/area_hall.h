#pragma once
// The café hall's area. Stand-in: the open flag that the game manager sets.
#include "game/ui/area.h"

// TODO(hall): customers, seats, the arrival timer and the customer
// check that the open flag governs come with the hall.
class Area_Hall : public Area {
    ENGINE_COMPONENT(Area_Hall, Area)
public:
    // While true customers arrive and the hall checks them each frame.
    bool HALL_OPEN() const { return m_isHallOpen; }
    void Set_Hall_Open(bool open) { m_isHallOpen = open; }

    bool m_isHallOpen = true;
};
