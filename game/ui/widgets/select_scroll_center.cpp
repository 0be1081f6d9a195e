/*
 * Takes the viewport's world corners once at start, so later moves are not followed; without a
 * viewport the default corners stay.
 */
#include "game/ui/widgets/select_scroll_center.h"

ENGINE_REGISTER(SelectScrollCenter) {
    t.Field("m_viewportRect", &SelectScrollCenter::m_viewportRect);
    t.Field("m_corner", &SelectScrollCenter::m_corner);
}

void SelectScrollCenter::Start() {
    engine::RectTransform* viewport = m_viewportRect.get();
    if (!viewport) return;
    const auto corners = viewport->worldCorners();
    m_corner.assign(corners.begin(), corners.end());
}
