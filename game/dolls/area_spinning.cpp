#include "game/dolls/area_spinning.h"

ENGINE_REGISTER(Area_Spinning) {}

void Area_Spinning::Select_Area() {
    Area::Select_Area();
    Show_Tray(true);
}
