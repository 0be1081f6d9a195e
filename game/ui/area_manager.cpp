/*
 * Turns an area flag into a position in the area list and fetches that element: Kitchen, 32, has
 * bit 5 set and gives element 5.
 */
#include "game/ui/area_manager.h"

#include "game/ui/area.h"

ENGINE_REGISTER(AreaManager) {
    t.Field("m_Area", &AreaManager::m_Area);
    t.Field("m_isMoveable", &AreaManager::m_isMoveable);
}

int AreaManager::Get_AreaIndex(Area_Flag flag) {
    const int bits = static_cast<int>(flag);
    // Zero has no set bit to stop the loop below.
    if (bits <= 0) return -1;
    int index = 0;
    while (!(bits & (1 << index))) ++index;
    return index;
}

Area* AreaManager::Get_Area(Area_Flag flag) const {
    const int index = Get_AreaIndex(flag);
    if (index < 0 || index >= static_cast<int>(m_Area.size())) return nullptr;
    return m_Area[static_cast<size_t>(index)].get();
}
