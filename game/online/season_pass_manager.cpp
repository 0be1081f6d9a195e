#include "game/online/season_pass_manager.h"

#include "game/core/provided.h"
#include "game/ui/main_services.h"

ENGINE_REGISTER(SeasonPassManager) {
    t.Field("m_seasonPass", &SeasonPassManager::m_seasonPass);
    t.Field("m_currentSeasonCode", &SeasonPassManager::m_currentSeasonCode);
}

void SeasonPassManager::Display_SeasonPass() {
    if (Provided<TutorialHooks>::Get().IsTuto() || m_currentSeasonCode.empty()) return;
    if (engine::GameObject* screen = m_seasonPass.get()) screen->SetActive(true);
}
