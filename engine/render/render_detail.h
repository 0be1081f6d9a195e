#pragma once
// Helpers shared by the scene renderer and the drawing system, private to
// engine/render.
#include "engine/math/math.h"
#include "engine/render/painter.h"
#include "engine/world/world.h"

namespace engine::render_detail {

// Maps view pixels (screen or render-target pixels, origin bottom-left) to
// the painter's canvas.
struct ViewMap {
    Vector2 k{1.0f, 1.0f};
    Vector2 operator()(Vector2 p) const { return {p.x * k.x, p.y * k.y}; }
    CanvasRect operator()(const Rect& r) const { return {r.x * k.x, r.y * k.y, r.width * k.x, r.height * k.y}; }
};

inline ViewMap MapBetween(Vector2 view, Vector2 canvas) {
    ViewMap m;
    if (view.x > 0 && view.y > 0) m.k = {canvas.x / view.x, canvas.y / view.y};
    return m;
}

inline Vector2 ScreenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

}  // namespace engine::render_detail
