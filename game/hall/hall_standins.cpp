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

bool TodayMenuController::Can_Remove(int itemCode) {
    const bool can = m_menuCode != itemCode;
    engine::Debug::Log("TodayMenuController: Can_Remove " + std::to_string(itemCode) + (can ? " true" : " false"));
    return can;
}

void TodayMenuController::Save_Menu(int itemCode, float seconds) {
    engine::Debug::Log("TodayMenuController: Save_Menu " + std::to_string(itemCode) + " (not saved yet)");
    m_menuCode = itemCode;
    m_remainTime = seconds;
}
