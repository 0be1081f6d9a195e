#pragma once
// The title area's panel. Stand-in: the back-key question about its popup.
#include "engine/core/engine.h"

// TODO(ui): the add and reset buttons of today's menu come with the
// area framework; TODO(hall): UI_TodayMenuPopup, whose own answer
// (false while its how-to page is shown) replaces the plain shown test here.
class UI_Title : public engine::Component {
    ENGINE_COMPONENT(UI_Title, engine::Component)
public:
    // True when there is no today's-menu popup or it is not shown.
    bool IsTurnOff_UI() const;

    engine::Handle<engine::GameObject> m_todayMenuPopup;
};
