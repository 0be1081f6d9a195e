#pragma once
// The strip of areas. Stand-in: the flags, the area look-up and the move lock
// that start-up sets.
#include <vector>

#include "game/core/singleton.h"

class Area;

// TODO(ui): the strip itself (open areas, layout, Change_Area,
// swipes, the tab bar) comes with the area framework.
class AreaManager : public Singleton<AreaManager> {
    ENGINE_COMPONENT(AreaManager, engine::Component)
public:
    // Bit flags; the number of the set bit is the area's index in m_Area.
    enum class Area_Flag {
        Title = 1, Doll_Spnning = 2, Doll_Create = 4, Hall_First = 8,
        Hall_Sceond = 16, Kitchen = 32, Tea_Harvest = 64, Tea_Roasting = 128
    };
    static constexpr int m_iAreaCount = 8;

    // Number of the flag's lowest set bit; -1 for a flag <= 0.
    static int Get_AreaIndex(Area_Flag flag);
    // The area of that flag, or null when the scene does not set one.
    Area* Get_Area(Area_Flag flag) const;

    // While false no move between areas happens.
    bool MOVEABLE() const { return m_isMoveable; }
    void SetMOVEABLE(bool value) { m_isMoveable = value; }

    // Element i is the area of flag 1 << i; set on the scene object.
    std::vector<engine::Handle<Area>> m_Area;
    bool m_isMoveable = true;
};
