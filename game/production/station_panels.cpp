#include "game/production/station_panels.h"

ENGINE_REGISTER(UI_Harvest) {}
ENGINE_REGISTER(UI_Roasting) {}
