#pragma once
// Base of the toast and the item popup. Its two answers do nothing; neither
// popup overrides them (their buttons have handlers of their own).
#include "engine/core/engine.h"

class Popup : public engine::Component {
    ENGINE_COMPONENT(Popup, engine::Component)
public:
    virtual void OnRight_Clicked() {}
    virtual void OnLeft_Clicked() {}
};
