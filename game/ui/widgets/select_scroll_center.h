#pragma once
// A layout aid for the scene: it keeps the four corners of a list's viewport
// so the list's centre line can be checked. It has no effect on play.
#include <vector>

#include "engine/ui/ui.h"

class SelectScrollCenter : public engine::Component {
    ENGINE_COMPONENT(SelectScrollCenter, engine::Component)
public:
    void Start() override;

    engine::Handle<engine::RectTransform> m_viewportRect;
    std::vector<engine::Vector3> m_corner = std::vector<engine::Vector3>(4);
};
