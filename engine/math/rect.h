/*
 * Stores a corner and a size, and derives the far edges, the centre and the containment test from
 * them on each call.
 */
#pragma once
#include "engine/math/math.h"

namespace engine {

// An axis-aligned rectangle; x, y is the lower-left corner.
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    constexpr bool operator==(const Rect&) const = default;
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    // With a negative width this falls below xMin, and no point can then meet both x tests in
    // Contains.
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 size() const { return {width, height}; }
    // Bounds included.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

}  // namespace engine
