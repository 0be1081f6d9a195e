#include "game/hall/hall_standins.h"

#include "game/items/save_manager.h"

ENGINE_REGISTER(InteriorManager) { t.Field("m_isInteriorMode", &InteriorManager::m_isInteriorMode); }
ENGINE_REGISTER(TodayMenuController) { t.Field("m_remainTime", &TodayMenuController::m_remainTime); }

int InteriorManager::Get_InteriorCount(int itemCode) {
    int count = 0;
    for (const SaveManager::SaveInteriorInfo& piece : SaveManager::instance()->Get_All_SaveInteriorInfo())
        count += piece.m_isUse && piece.m_iItemCode == itemCode;
    engine::Debug::Log("InteriorManager: Get_InteriorCount " + std::to_string(itemCode) + " " +
                       std::to_string(count) + " (from the saved pieces)");
    return count;
}
