#include "game/production/area_roasting.h"

ENGINE_REGISTER(Area_Roasting) {}
