#include "game/tutorial/tutorial_manager.h"

#include <utility>

#include "game/tutorial/tutorial_ui.h"

ENGINE_REGISTER(TutorialManager) {
    t.Field("m_tutoUI", &TutorialManager::m_tutoUI);
    t.Field("m_isTuto", &TutorialManager::m_isTuto);
}

// TODO(tutorial): the stand-in has no steps to run, so it only remembers the
// request; the player is never held in a tutorial that cannot end, and
// IsTuto() stays false.
bool TutorialManager::Start_Tutorial(STATE state, bool isSpinnArea) {
    (void)isSpinnArea;
    if (m_isTuto) return false;
    if (state == STATE::spinning_help || state == STATE::dollrepair) {
        engine::Debug::Log("TutorialManager: tutorial " + std::to_string(static_cast<int>(state)) +
                           " has no steps yet; not started");
        return false;
    }
    m_started = state;
    engine::Debug::Log("TutorialManager: tutorial " + std::to_string(static_cast<int>(state)) +
                       " requested; no tutorial runs yet");
    return true;
}

std::optional<TutorialManager::STATE> TutorialManager::StateNamed(const std::string& name) {
    static const std::pair<const char*, STATE> kNames[] = {
        {"start", STATE::start},         {"spinning", STATE::spinning},     {"adventure", STATE::adventure},
        {"spinning_help", STATE::spinning_help}, {"dollrepair", STATE::dollrepair}};
    for (const auto& [stateName, state] : kNames)
        if (name == stateName) return state;
    return std::nullopt;
}
