/*
 * Registers the list of tutorial objects under its field name.
 */
#include "game/tutorial/tutorial_ui.h"

ENGINE_REGISTER(Tutorial_UI) { t.Field("m_tutoObjects", &Tutorial_UI::m_tutoObjects); }
