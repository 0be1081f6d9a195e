#include "game/dolls/ui_doll.h"

ENGINE_REGISTER(UI_Doll) {
    t.Field("m_dollMakeUI", &UI_Doll::m_dollMakeUI);
    t.Field("m_dollFixUI", &UI_Doll::m_dollFixUI);
}

namespace {
bool Shown(const engine::Handle<engine::GameObject>& h) {
    engine::GameObject* go = h.get();
    return go && go->activeInHierarchy();
}
}  // namespace

bool UI_Doll::IsTurnOff_UI() const {
    if (Shown(m_dollMakeUI) || Shown(m_dollFixUI)) return false;
    return !gameObject()->activeInHierarchy();
}

void UI_Doll::Hide_Panels() {
    engine::Debug::Log("UI_Doll: making and repair panels hidden");
    for (const auto* panel : {&m_dollMakeUI, &m_dollFixUI})
        if (engine::GameObject* go = panel->get()) go->SetActive(false);
}
