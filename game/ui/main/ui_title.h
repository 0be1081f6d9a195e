#pragma once
// The title area's panel: the add and reset buttons of today's menu, and the
// back key's question whether its popup is closed. Either button may be
// missing from the scene; the other is still switched.
#include "engine/core/engine.h"

class UI_Title : public engine::Component {
    ENGINE_COMPONENT(UI_Title, engine::Component)
public:
    // No menu running: the add button shows; otherwise the reset button.
    void Refresh();
    // True when there is no today's-menu popup or neither it nor its how-to
    // page is shown (the popup answers for itself through the hall).
    bool IsTurnOff_UI() const;

    engine::Handle<engine::GameObject> m_addButton;
    engine::Handle<engine::GameObject> m_resetButton;
    engine::Handle<engine::GameObject> m_todayMenuPopup;

public:  // life cycle
    void OnEnable() override;
};
