#pragma once
// The main screen. Stand-in: the panels whose being shown the back key asks about.
#include "engine/core/engine.h"

// TODO(ui): the main screen's buttons, money display, menus and the
// operations that open and close these panels come with the main screen.
class UI_Main : public engine::Component {
    ENGINE_COMPONENT(UI_Main, engine::Component)
public:
    // Showing one of these objects opens that screen; hiding it closes it.
    engine::Handle<engine::GameObject> m_noteUI, m_optionUI, m_adventureUI, m_yarnbowlUI;
};
