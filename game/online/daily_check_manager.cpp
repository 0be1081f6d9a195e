/*
 * Opens the daily check-in only while m_canDisplay is true; the flag starts false and is
 * registered as a field.
 */
#include "game/online/daily_check_manager.h"

ENGINE_REGISTER(DailyCheckManager) { t.Field("m_canDisplay", &DailyCheckManager::m_canDisplay); }

void DailyCheckManager::Display_DailyCheckPopup() {
    if (!m_canDisplay) return;
    engine::Debug::Log("DailyCheckManager: Display_DailyCheckPopup (no check-in popup yet)");
}
