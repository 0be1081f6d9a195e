#include "game/online/season_pass_manager.h"

ENGINE_REGISTER(SeasonPassManager) {
    t.Field("m_seasonPass", &SeasonPassManager::m_seasonPass);
    t.Field("m_currentSeasonCode", &SeasonPassManager::m_currentSeasonCode);
}
