#include "game/hall/area_hall.h"

ENGINE_REGISTER(Area_Hall) { t.Field("m_isHallOpen", &Area_Hall::m_isHallOpen); }

void Area_Hall::Select_Area() {
    Area::Select_Area();
    Show_Tray(true);
}
