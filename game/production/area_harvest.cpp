#include "game/production/area_harvest.h"

ENGINE_REGISTER(Area_Harvest) {}

void Area_Harvest::Select_Area() {
    Area::Select_Area();
    Show_Tray(true);
}
