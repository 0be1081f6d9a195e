#pragma once
// The tea stations' panels, found by the screen hub among its children.
#include "engine/core/engine.h"
#include "game/production/ui_harvest.h"
#include "game/production/ui_kitchen.h"
#include "game/production/ui_roasting.h"
