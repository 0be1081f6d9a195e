#include "game/ui/ui_option.h"

ENGINE_REGISTER(UI_Option) { t.Field("m_HowTo", &UI_Option::m_HowTo); }
