#include "game/tutorial/tutorial_manager.h"

#include "game/tutorial/tutorial_ui.h"

ENGINE_REGISTER(TutorialManager) {
    t.Field("m_tutoUI", &TutorialManager::m_tutoUI);
    t.Field("m_isTuto", &TutorialManager::m_isTuto);
}

bool TutorialManager::Start_Tutorial(STATE state, bool isSpinnArea) {
    (void)isSpinnArea;
    if (m_isTuto) return false;
    m_isTuto = true;
    m_started = state;
    engine::Debug::Log("TutorialManager: tutorial " + std::to_string(static_cast<int>(state)) + " started");
    return true;
}
