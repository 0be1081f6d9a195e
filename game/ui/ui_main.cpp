#include "game/ui/ui_main.h"

ENGINE_REGISTER(UI_Main) {
    t.Field("m_noteUI", &UI_Main::m_noteUI);
    t.Field("m_optionUI", &UI_Main::m_optionUI);
    t.Field("m_adventureUI", &UI_Main::m_adventureUI);
    t.Field("m_yarnbowlUI", &UI_Main::m_yarnbowlUI);
}
