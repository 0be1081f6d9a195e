#pragma once
// The doll workshop screen. Stand-in: the back-key question about its panels.
#include "engine/core/engine.h"

// TODO(dolls): doll making, repair, the shelves and their buttons come
// with the doll workshop. Here the workshop's own object stands for the
// shelf screen.
class UI_Doll : public engine::Component {
    ENGINE_COMPONENT(UI_Doll, engine::Component)
public:
    // False while the making or the repair panel is shown; otherwise true
    // exactly when the shelf screen is not shown.
    bool IsTurnOff_UI() const;
    // TODO(dolls): hides the making and repair panels (a bubble's tap), one debug line.
    void Hide_Panels();

    engine::Handle<engine::GameObject> m_dollMakeUI, m_dollFixUI;
};
