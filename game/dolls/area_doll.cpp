#include "game/dolls/area_doll.h"

ENGINE_REGISTER(Area_Doll) {}

void Area_Doll::Select_Area() {
    Area::Select_Area();
    Show_Tray(true);
}
