/*
 * Small value types for positions, rotations and colours: public floats with mostly constexpr
 * operators that return new values, while the += and -= forms change their object in place. A
 * Vector2 becomes a Vector3 implicitly with z = 0, but the way back needs a cast because it drops
 * z. Equality is exact throughout, with no tolerance for rounding.
 */
#pragma once
// Single-precision maths types. Game arithmetic is float on purpose: results
// must round exactly as the game's numbers were tuned (see docs/conventions.md).
#include <cmath>
#include <cstdint>
#include <string>

namespace engine {

struct Vector2 {
    float x = 0.0f, y = 0.0f;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // Zero is not tested for: under IEEE arithmetic a nonzero component turns infinite and a zero
    // one NaN, so check s first where that matters.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vector2&) const = default;
    // (3, 4) gives sqrt(9 + 16) = 5. The squares are floats, so components beyond about 1.8e19
    // overflow to infinity before the root is taken.
    float magnitude() const { return std::sqrt(x * x + y * y); }
    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
};

struct Vector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Left implicit so a Vector2 can be passed or added where a Vector3 is expected: Vector3(1, 2,
    // 3) + Vector2(1, 1) is (2, 3, 3).
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr explicit operator Vector2() const { return {x, y}; }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};

struct Quaternion {
    // The defaults form the identity rotation, not four zeros, so a default-constructed Quaternion
    // can be used at once.
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
    // Compares components, not rotations: q and -q turn a vector the same way but are unequal
    // here.
    constexpr bool operator==(const Quaternion&) const = default;
    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    // Rotation by degrees around z (the only axis a 2D game turns on).
    static Quaternion EulerZ(float degrees);
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    // Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(Vector3 v) const;
    // This is the conjugate, which equals the inverse only at unit length. For (0, 0, 0, 2) it
    // returns the same value, and their product has w = 4 instead of 1.
    Quaternion inverse() const { return {-x, -y, -z, w}; }
};

struct Color {
    // Alpha defaults to 0 here but to 1 in the component constructor, so Color() equals clear()
    // while Color(0, 0, 0) equals black().
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    // Unclamped on purpose: effects fade below zero.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

}  // namespace engine
