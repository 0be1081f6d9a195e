/*
 * Switches the title area's two buttons by the time left on today's menu and answers whether its
 * popup is closed. Both answers come from TitleServices; OnEnable refreshes the buttons.
 */
#include "game/ui/main/ui_title.h"

#include "game/core/provided.h"
#include "game/ui/main/area_title.h"
#include "game/ui/widgets/object_shown.h"

ENGINE_REGISTER(UI_Title) {
    t.Field("m_addButton", &UI_Title::m_addButton);
    t.Field("m_resetButton", &UI_Title::m_resetButton);
    t.Field("m_todayMenuPopup", &UI_Title::m_todayMenuPopup);
}

namespace {
constexpr const char* kTodayMenuPopupName = "TodayMenu";
}  // namespace

void UI_Title::OnEnable() {
    Refresh();
    // A popup set in the scene is kept; the search by child name only fills an empty handle.
    if (!m_todayMenuPopup)
        if (engine::Transform* popup = transform()->Find(kTodayMenuPopupName)) m_todayMenuPopup = popup->gameObject();
}

void UI_Title::Refresh() {
    // Zero counts as not running: 0.0 shows the add button, 0.5 the reset button.
    const bool running = Provided<TitleServices>::Get().TodayMenuRemainingTime() > 0.0f;
    SetShown(m_addButton, !running);
    SetShown(m_resetButton, running);
}

bool UI_Title::IsTurnOff_UI() const {
    return Provided<TitleServices>::Get().IsTodayMenuClosed(m_todayMenuPopup.get());
}
