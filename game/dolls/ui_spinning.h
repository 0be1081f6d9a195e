#pragma once
// The spinning wheel's panel, found by the screen hub among its children.
#include "engine/core/engine.h"

// TODO(dolls): the spinning screen comes with the yarn and dolls.
class UI_Spinning : public engine::Component {
    ENGINE_COMPONENT(UI_Spinning, engine::Component)
};
