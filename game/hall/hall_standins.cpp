#include "game/hall/hall_standins.h"

ENGINE_REGISTER(InteriorShop_Table) {}
