#include "game/hall/area_hall.h"

ENGINE_REGISTER(Area_Hall) { t.Field("m_isHallOpen", &Area_Hall::m_isHallOpen); }
