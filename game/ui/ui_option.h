#pragma once
// The option screen. Stand-in: its how-to viewer, which the back key asks
// about, and the post and account pages the main screen's menu opens.
#include <string>

#include "engine/core/engine.h"

// TODO(ui): pages, volume sliders, language, account, post box and
// the how-to viewer's paging come with the option screen. The two page
// openers here show the screen and remember the page (one debug line each).
class UI_Option : public engine::Component {
    ENGINE_COMPONENT(UI_Option, engine::Component)
public:
    void OnClick_Post();
    void OnClick_GoToAccountOption();
    const std::string& Page() const { return m_page; }

    engine::Handle<engine::GameObject> m_HowTo;

private:
    void OpenPage(const std::string& page);
    std::string m_page;
};
