#include "game/production/station_panels.h"

ENGINE_REGISTER(UI_Harvest) { t.Field("m_select", &UI_Harvest::m_select); }
ENGINE_REGISTER(UI_Roasting) {}

void UI_Harvest::ShelfButtonReset() { engine::Debug::Log("UI_Harvest: ShelfButtonReset (no shelf tabs yet)"); }

void UI_Roasting::Refresh_Init() { engine::Debug::Log("UI_Roasting: Refresh_Init (no roaster screen yet)"); }
