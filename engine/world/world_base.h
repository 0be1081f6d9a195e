#pragma once
// Shared helpers of the world layer: units, rays, bounds and named
// enumerations in scene fields.
//
// World units: 100 pixels to a unit. The reference screen of 1080 x 1920
// pixels is 10.8 x 19.2 units, seen by an orthographic camera of size 9.6
// (half the view height) standing at (0, 0, -10) and looking along +z.
// Larger z is farther from that camera.
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <string>

#include "engine/core/fields.h"
#include "engine/math/math.h"

namespace engine {

namespace world {
inline constexpr float kPixelsPerUnit = 100.0f;
inline constexpr float kReferenceWidth = 1080.0f;
inline constexpr float kReferenceHeight = 1920.0f;
inline constexpr float kDefaultOrthographicSize = 9.6f;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

inline bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Unit length, or zero for a zero or non-finite vector.
Vector3 Normalized(Vector3 v);
}  // namespace world

struct Ray {
    Vector3 origin;
    Vector3 direction{0.0f, 0.0f, 1.0f};  // unit length
    Ray() = default;
    // The direction is normalised; a zero direction becomes +z.
    Ray(Vector3 origin_, Vector3 direction_);
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// An axis-aligned box in world units.
struct Bounds {
    Vector3 center;
    Vector3 size;  // never negative
    Vector3 extents() const { return size * 0.5f; }
    Vector3 min() const { return center - extents(); }
    Vector3 max() const { return center + extents(); }
    // Faces included.
    bool Contains(Vector3 p) const;
    // The smallest box holding these corners.
    static Bounds FromPoints(const Vector3* points, size_t count);
};

namespace detail {
// An enumeration read as its number or its name; false (and an error) otherwise.
bool ReadWorldEnum(long long& out, const Json& j, LoadContext& ctx, const char* const* names, size_t count);
}  // namespace detail

// Scene-field traits for an enumeration with the values 0, 1, ... named in order.
#define ENGINE_WORLD_ENUM_FIELD(Enum, ...)                                                             \
    template <>                                                                                        \
    struct FieldTraits<Enum> {                                                                         \
        static constexpr const char* kNames[] = {__VA_ARGS__};                                         \
        static void Read(Enum& v, const Json& j, LoadContext& ctx) {                                   \
            long long n = 0;                                                                           \
            if (detail::ReadWorldEnum(n, j, ctx, kNames, std::size(kNames))) v = static_cast<Enum>(n); \
        }                                                                                              \
        static Json Write(const Enum& v) {                                                             \
            const auto i = static_cast<size_t>(v);                                                     \
            return i < std::size(kNames) ? Json(kNames[i]) : Json(static_cast<long long>(v));          \
        }                                                                                              \
        static void Copy(const Enum& s, Enum& d, const CloneContext&) { d = s; }                       \
    };

}  // namespace engine
