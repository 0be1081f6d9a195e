/*
 * Sends both page buttons through OpenPage, which shows the screen itself and keeps the last
 * page's name.
 */
#include "game/ui/ui_option.h"

ENGINE_REGISTER(UI_Option) { t.Field("m_HowTo", &UI_Option::m_HowTo); }

void UI_Option::OnClick_Post() { OpenPage("post"); }
void UI_Option::OnClick_GoToAccountOption() { OpenPage("account"); }

void UI_Option::OpenPage(const std::string& page) {
    gameObject()->SetActive(true);
    m_page = page;
    engine::Debug::Log("UI_Option: page " + page);
}
