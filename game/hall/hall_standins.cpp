#include "game/hall/hall_standins.h"

ENGINE_REGISTER(SignBoard) { t.Field("m_currentTime", &SignBoard::m_currentTime); }
ENGINE_REGISTER(UI_Hall) { t.Field("m_iInitiateCount", &UI_Hall::m_iInitiateCount, false); }
ENGINE_REGISTER(InteriorManager) { t.Field("m_isInteriorMode", &InteriorManager::m_isInteriorMode); }
