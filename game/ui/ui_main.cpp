/*
 * Shows and hides the main screen's buttons, panels and money box through handles to scene
 * objects. Callers switch them in groups, and the hall's interior mode can overrule one group.
 */
#include "game/ui/ui_main.h"

#include "game/core/provided.h"
#include "game/ui/ui_main_money.h"
#include "game/ui/ui_services.h"

ENGINE_REGISTER(UI_Main) {
    t.Field("m_noteUI", &UI_Main::m_noteUI);
    t.Field("m_optionUI", &UI_Main::m_optionUI);
    t.Field("m_adventureUI", &UI_Main::m_adventureUI);
    t.Field("m_yarnbowlUI", &UI_Main::m_yarnbowlUI);
    t.Field("m_btnSpecial", &UI_Main::m_btnSpecial);
    t.Field("m_btnNote", &UI_Main::m_btnNote);
    t.Field("m_btnCamera", &UI_Main::m_btnCamera);
    t.Field("m_btnOption", &UI_Main::m_btnOption);
    t.Field("m_main_Money", &UI_Main::m_main_Money);
    t.Field("m_canOpenInterior", &UI_Main::m_canOpenInterior);
}

namespace {
void Show(const engine::Handle<engine::GameObject>& h, bool shown) {
    // An empty handle is skipped, so a scene may leave out one of these objects.
    if (engine::GameObject* go = h.get()) go->SetActive(shown);
}
}  // namespace

UI_Main_Money* UI_Main::Money() {
    // The search runs again on later calls until a money box is found, then the handle is reused.
    if (!m_main_Money) m_main_Money = GetComponentInChildren<UI_Main_Money>(true);
    return m_main_Money.get();
}

void UI_Main::Set_MainUI(bool activeMoney, bool activeOther) {
    // Interior mode is read only at this call: Set_MainUI(true, true) during it shows the money
    // box but hides both buttons, and they stay hidden until the next call.
    const bool other = activeOther && !Provided<HallService>::Get().IsInteriorMode();
    Show(m_btnOption, other);
    Show(m_btnCamera, other);
    if (UI_Main_Money* money = Money()) money->gameObject()->SetActive(activeMoney);
}

void UI_Main::Set_StoryMode_UI(bool on) {
    Show(m_btnSpecial, on);
    Show(m_btnNote, on);
}

void UI_Main::TurnOff_Note() { Show(m_noteUI, false); }
void UI_Main::TurnOff_Option() { Show(m_optionUI, false); }
void UI_Main::TurnOff_Adventure() { Show(m_adventureUI, false); }
