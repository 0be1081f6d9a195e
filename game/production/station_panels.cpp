/*
 * Registers the roasting panel, whose refresh only writes a log line.
 */
#include "game/production/station_panels.h"

ENGINE_REGISTER(UI_Roasting) {}

void UI_Roasting::Refresh_Init() { engine::Debug::Log("UI_Roasting: Refresh_Init (no roaster screen yet)"); }
