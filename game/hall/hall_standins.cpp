#include "game/hall/hall_standins.h"

ENGINE_REGISTER(InteriorManager) { t.Field("m_isInteriorMode", &InteriorManager::m_isInteriorMode); }
ENGINE_REGISTER(TodayMenuController) { t.Field("m_remainTime", &TodayMenuController::m_remainTime); }
