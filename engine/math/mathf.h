#pragma once
// Single-precision helpers with the original engine's rules,
// plus the game's guards: saturating float-to-int and clamping double-to-float
// conversions (never undefined behaviour), list-position ratios and checked
// money arithmetic.
// See docs/conventions.md.
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <string_view>

#include "engine/math/math.h"

namespace engine {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kDeg2Rad = kPi * 2.0f / 360.0f;
inline constexpr float kRad2Deg = 1.0f / kDeg2Rad;
// The original engine's epsilon: the smallest positive (denormal) float.
inline constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

// ---------------------------------------------------------------------------
// Float to int: truncation toward zero, NaN -> 0, saturating out of range.
// ---------------------------------------------------------------------------
constexpr int DoubleToInt(double d) {
    if (!(d == d)) return 0;
    if (d >= 2147483648.0) return INT_MAX;
    if (d <= -2147483649.0) return INT_MIN;
    return static_cast<int>(d);
}
constexpr int FloatToInt(float f) { return DoubleToInt(static_cast<double>(f)); }

constexpr int64_t DoubleToInt64(double d) {
    if (!(d == d)) return 0;
    if (d >= 9223372036854775808.0) return INT64_MAX;
    if (d < -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(d);
}
constexpr int64_t FloatToInt64(float f) { return DoubleToInt64(static_cast<double>(f)); }

// Double to float: a finite value beyond the float range clamps to +-FLT_MAX
// (the plain cast is undefined behaviour there); infinities and NaN pass.
constexpr float DoubleToFloat(double d) {
    constexpr double kMax = std::numeric_limits<float>::max();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    if (d > kMax && d != kInf) return std::numeric_limits<float>::max();
    if (d < -kMax && d != -kInf) return -std::numeric_limits<float>::max();
    return static_cast<float>(d);
}

// Math.Round: to nearest, ties to even. Non-finite values pass through.
inline double RoundHalfEven(double d) {
    if (!std::isfinite(d)) return d;
    double fl = std::floor(d);
    const double diff = d - fl;  // exact
    if (diff > 0.5 || (diff == 0.5 && std::fmod(fl, 2.0) != 0.0)) fl += 1.0;
    return fl;
}

// Round / RoundToInt: ties to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
inline float Round(float f) { return static_cast<float>(RoundHalfEven(f)); }
inline int RoundToInt(float f) { return DoubleToInt(RoundHalfEven(f)); }
inline int FloorToInt(float f) { return DoubleToInt(std::floor(static_cast<double>(f))); }
inline int CeilToInt(float f) { return DoubleToInt(std::ceil(static_cast<double>(f))); }

// ---------------------------------------------------------------------------
// Scalar helpers (the original engine's formulas, in float)
// ---------------------------------------------------------------------------
constexpr float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}
constexpr int Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}
constexpr float Clamp01(float value) {
    if (value < 0.0f) return 0.0f;
    if (value > 1.0f) return 1.0f;
    return value;
}
constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }  // 0 -> 1

constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
// Approximately: relative 1e-6, or within 8 * Epsilon near zero.
inline bool Approximately(float a, float b) {
    const float scale = std::fabs(a) > std::fabs(b) ? std::fabs(a) : std::fabs(b);
    const float tol = 0.000001f * scale;
    return std::fabs(b - a) < (tol > kEpsilon * 8.0f ? tol : kEpsilon * 8.0f);
}

// ---------------------------------------------------------------------------
// Vector and colour lerps (t clamped to [0, 1] unless Unclamped)
// ---------------------------------------------------------------------------
constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
constexpr Color LerpUnclamped(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
constexpr Color Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);

// ---------------------------------------------------------------------------
// Quaternions (members are in engine/math.h, implemented in engine/math.cpp)
// ---------------------------------------------------------------------------
constexpr float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
// Unit length; identity for a zero quaternion.
Quaternion Normalize(const Quaternion& q);
// Angle in degrees between two rotations.
float Angle(const Quaternion& a, const Quaternion& b);
// Spherical interpolation along the shorter arc; t clamped to [0, 1].
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);

// ---------------------------------------------------------------------------
// List-position guard: i / (n - 1), and 0 when n <= 1 (a one-item list sits
// at the start instead of dividing by zero). Never NaN or infinite.
// ---------------------------------------------------------------------------
constexpr float SafeRatio(int i, int n) {
    return n <= 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(n - 1);
}

// ---------------------------------------------------------------------------
// Checked money arithmetic
// ---------------------------------------------------------------------------
// a + b saturated to the int32 range (the game's money counters are 32-bit).
constexpr int32_t SaturatingAdd32(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) return a > 0 ? INT32_MAX : INT32_MIN;
    if (r > INT32_MAX) return INT32_MAX;
    if (r < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(r);
}
// false (and out = 0) when the product does not fit in int64.
constexpr bool CheckedMul64(int64_t a, int64_t b, int64_t& out) {
    int64_t r = 0;
    if (__builtin_mul_overflow(a, b, &r)) {
        out = 0;
        return false;
    }
    out = r;
    return true;
}
// false (and out = 0) when the sum does not fit in int64.
constexpr bool CheckedAdd64(int64_t a, int64_t b, int64_t& out) {
    int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) {
        out = 0;
        return false;
    }
    out = r;
    return true;
}

// ---------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------
// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits in any case; alpha 1
// when absent), or one of the original engine's colour names ("red", "white", "grey", ...,
// any case). On failure: false and transparent black (Color::clear()).
bool TryParseHtmlColor(std::string_view text, Color& out);
// "RRGGBB" / "RRGGBBAA", uppercase hex, no '#'. Components are clamped to
// [0, 1] and rounded to bytes (x * 255, ties to even).
std::string ToHtmlRGB(const Color& c);
std::string ToHtmlRGBA(const Color& c);

}  // namespace engine
