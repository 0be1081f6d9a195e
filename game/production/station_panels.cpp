#include "game/production/station_panels.h"

ENGINE_REGISTER(UI_Harvest) { t.Field("m_select", &UI_Harvest::m_select); }
ENGINE_REGISTER(UI_Roasting) {}
