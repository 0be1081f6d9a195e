#pragma once
// The option screen. Stand-in: its how-to viewer, which the back key asks about.
#include "engine/core/engine.h"

// TODO(ui): pages, volume sliders, language, account, post box and
// the how-to viewer's paging come with the option screen.
class UI_Option : public engine::Component {
    ENGINE_COMPONENT(UI_Option, engine::Component)
public:
    engine::Handle<engine::GameObject> m_HowTo;
};
