#pragma once
// Closeness of values made of components (vectors, colours, rectangles,
// pixels): every component within the tolerance, by the rule EXPECT_NEAR
// uses (|actual - expected| <= tolerance in double; NaN is never near).
//
//   EXPECT_TRUE(Near(bone->position(), {0, 3, 0}, 1e-4f)) << "body";
//
// The expected value takes its type from the actual one, so a braced list
// works. A failure shows both values whole, on the caller's line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <iomanip>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/math/math.h"
#include "engine/math/rect.h"
#include "engine/render/painter.h"

namespace testing_support {

inline std::vector<double> ComponentsOf(engine::Vector2 v) { return {v.x, v.y}; }
inline std::vector<double> ComponentsOf(engine::Vector3 v) { return {v.x, v.y, v.z}; }
inline std::vector<double> ComponentsOf(engine::Color c) { return {c.r, c.g, c.b, c.a}; }
inline std::vector<double> ComponentsOf(const engine::Rect& r) { return {r.x, r.y, r.width, r.height}; }
inline std::vector<double> ComponentsOf(engine::Rgba8 p) {
    return {double(p.r), double(p.g), double(p.b), double(p.a)};
}

template <class T>
::testing::AssertionResult Near(const T& actual, const std::type_identity_t<T>& expected, double tolerance) {
    const std::vector<double> a = ComponentsOf(actual), e = ComponentsOf(expected);
    bool near = true;
    for (std::size_t i = 0; i < a.size(); ++i) near = near && std::fabs(a[i] - e[i]) <= tolerance;
    if (near) return ::testing::AssertionSuccess();
    auto show = [](const std::vector<double>& v) {
        std::ostringstream out;
        out << std::setprecision(9) << "(";
        for (std::size_t i = 0; i < v.size(); ++i) out << (i ? ", " : "") << v[i];
        return out.str() + ")";
    };
    return ::testing::AssertionFailure() << "got " << show(a) << " want " << show(e) << " within " << tolerance;
}

}  // namespace testing_support
