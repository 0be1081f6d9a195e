#include "game/production/area_kitchen.h"

ENGINE_REGISTER(Area_Kitchen) { t.Field("m_iRecipeRebuilds", &Area_Kitchen::m_iRecipeRebuilds, false); }

void Area_Kitchen::Select_Area() {
    Area::Select_Area();
    Show_Tray(true);
}
