#pragma once
// The tutorial's scene objects. Stand-in: the list whose first element is the
// opening tutorial's object.
#include <vector>

#include "engine/core/engine.h"

// TODO(tutorial): the tutorial's pointer, chat and continue button come
// with the tutorial.
class Tutorial_UI : public engine::Component {
    ENGINE_COMPONENT(Tutorial_UI, engine::Component)
public:
    std::vector<engine::Handle<engine::GameObject>> m_tutoObjects;
};
