#pragma once
// The main screen: the heads-up layer over every area. Stand-in: the money
// box, the shop, note, option and camera buttons, and the panels whose being
// shown the back key asks about, with the operations the screen hub and the
// popup layer call.
#include "engine/core/engine.h"

class UI_Main_Money;

// TODO(ui): the serving tray, the mascot, the "more" menu, the notice bubbles,
// Change_Button and the buttons' own taps come with the main screen.
class UI_Main : public engine::Component {
    ENGINE_COMPONENT(UI_Main, engine::Component)
public:
    // First flag: the money box; second flag: the option and camera buttons,
    // which stay hidden while the hall is being decorated.
    void Set_MainUI(bool activeMoney, bool activeOther);
    // Shows or hides the shop and note buttons together (TODO(hall): and the
    // serving tray).
    void Set_StoryMode_UI(bool on);
    void TurnOff_Note();
    void TurnOff_Option();
    void TurnOff_Adventure();
    // The money box; looked up among the children (hidden ones included) when not set.
    UI_Main_Money* Money();

    bool CanOpenInterior() const { return m_canOpenInterior; }
    void SetCanOpenInterior(bool value) { m_canOpenInterior = value; }

    // Showing one of these objects opens that screen; hiding it closes it.
    engine::Handle<engine::GameObject> m_noteUI, m_optionUI, m_adventureUI, m_yarnbowlUI;
    // The shop button carries the shop's "new" badge, the note button the note's.
    engine::Handle<engine::GameObject> m_btnSpecial, m_btnNote, m_btnCamera, m_btnOption;
    engine::Handle<UI_Main_Money> m_main_Money;
    bool m_canOpenInterior = false;
};
