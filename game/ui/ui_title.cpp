/*
 * Tells whether the today's-menu popup is out of view, hidden parents included.
 */
#include "game/ui/ui_title.h"

ENGINE_REGISTER(UI_Title) { t.Field("m_todayMenuPopup", &UI_Title::m_todayMenuPopup); }

bool UI_Title::IsTurnOff_UI() const {
    engine::GameObject* popup = m_todayMenuPopup.get();
    return !popup || !popup->activeInHierarchy();
}
