/*
 * Keeps today's drink code and its remaining seconds in memory: Save_Menu overwrites both
 * together, and Can_Remove then refuses that one item code and allows every other.
 */
#include "game/hall/hall_standins.h"


ENGINE_REGISTER(TodayMenuController) { t.Field("m_remainTime", &TodayMenuController::m_remainTime); }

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
