// Quaternion members (declared in engine/math.h) and the non-inline helpers of
// engine/mathf.h. Products and vector rotation use the original engine's
// float formulas so results round as the game's were tuned; angle conversions
// are computed in double and rounded once to float.
#include <cmath>
#include <numbers>

#include "engine/math/math.h"
#include "engine/math/mathf.h"
#include "engine/text/text.h"

namespace engine {

namespace {

constexpr double kDeg2RadD = std::numbers::pi / 180.0;
constexpr double kRad2DegD = 180.0 / std::numbers::pi;

// Degrees into [0, 360).
float WrapDegrees(double deg) {
    double d = std::fmod(deg, 360.0);
    if (d < 0.0) d += 360.0;
    float f = static_cast<float>(d);
    // A tiny negative angle such as -1e-9 becomes 359.999999999, which rounds up to 360 as a float
    // and would break the half-open range.
    if (f >= 360.0f) f = 0.0f;
    return f;
}

}  // namespace

// A quaternion holds half the angle: 90 degrees gives z = w = sin 45, about 0.7071. The angle is
// not wrapped, so 360 gives w = -1, the same rotation as identity with the opposite sign.
Quaternion Quaternion::EulerZ(float degrees) {
    const double half = static_cast<double>(degrees) * kDeg2RadD * 0.5;
    return {0.0f, 0.0f, static_cast<float>(std::sin(half)), static_cast<float>(std::cos(half))};
}

// The original engine's order: rotate around z, then x, then y (q = qy * qx * qz).
Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    const double hx = static_cast<double>(xDeg) * kDeg2RadD * 0.5;
    const double hy = static_cast<double>(yDeg) * kDeg2RadD * 0.5;
    const double hz = static_cast<double>(zDeg) * kDeg2RadD * 0.5;
    const double sx = std::sin(hx), cx = std::cos(hx);
    const double sy = std::sin(hy), cy = std::cos(hy);
    const double sz = std::sin(hz), cz = std::cos(hz);
    // The three half-angle quaternions multiplied out. With x and y at 0 this reduces to (0, 0,
    // sz, cz), the same as EulerZ().
    return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
            static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

// Inverse of Euler(): for R = Ry * Rx * Rz, sin(x) = -m12, y = atan2(m02, m22),
// z = atan2(m10, m11); at the poles z is taken as 0.
Vector3 Quaternion::eulerAngles() const {
    double qx = x, qy = y, qz = z, qw = w;
    const double norm = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    // Written as a negated test so that NaN is caught too. The matrix terms below hold only for a
    // unit quaternion, hence the division.
    if (!(norm > 0.0) || !std::isfinite(norm)) return {0.0f, 0.0f, 0.0f};
    qx /= norm;
    qy /= norm;
    qz /= norm;
    qw /= norm;
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double m02 = 2.0 * (qx * qz + qw * qy);
    const double m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double m12 = 2.0 * (qy * qz - qw * qx);
    const double m20 = 2.0 * (qx * qz - qw * qy);
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    double sx = -m12;
    if (sx > 1.0) sx = 1.0;
    if (sx < -1.0) sx = -1.0;
    double ex, ey, ez;
    // The terms in the first branch carry a factor cos(x), which vanishes at the poles and leaves
    // atan2 only noise. The limit switches over within about 0.06 degrees of x = 90 or -90.
    if (std::fabs(sx) < 0.9999995) {
        ex = std::asin(sx);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        ex = std::copysign(std::numbers::pi / 2.0, sx);
        // Only one combination of y and z survives at a pole, so y takes it whole: Euler(90, 30,
        // 10) comes back as (90, 20, 0), the same rotation.
        ey = std::atan2(-m20, m00);
        ez = 0.0;
    }
    return {WrapDegrees(ex * kRad2DegD), WrapDegrees(ey * kRad2DegD), WrapDegrees(ez * kRad2DegD)};
}

// The right operand acts first: (a * b) * v equals a * (b * v) for unit quaternions. The result is
// not normalised, so rounding error can build up over long chains.
Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Applies the 3 x 3 matrix of a unit quaternion; one of another length would distort the vector.
// EulerZ(90) turns (1, 0, 0) into (0, 1, 0), give or take rounding.
Vector3 Quaternion::operator*(Vector3 v) const {
    const float num = x * 2.0f;
    const float num2 = y * 2.0f;
    const float num3 = z * 2.0f;
    const float num4 = x * num;
    const float num5 = y * num2;
    const float num6 = z * num3;
    const float num7 = x * num2;
    const float num8 = x * num3;
    const float num9 = y * num3;
    const float num10 = w * num;
    const float num11 = w * num2;
    const float num12 = w * num3;
    return {(1.0f - (num5 + num6)) * v.x + (num7 - num12) * v.y + (num8 + num11) * v.z,
            (num7 + num12) * v.x + (1.0f - (num4 + num6)) * v.y + (num9 - num10) * v.z,
            (num8 - num11) * v.x + (num9 + num10) * v.y + (1.0f - (num4 + num5)) * v.z};
}

// Zero, NaN or infinite input gives identity, so callers get a usable rotation. Squaring in double
// keeps large floats from overflowing and tiny ones from vanishing.
Quaternion Normalize(const Quaternion& q) {
    const double n = std::sqrt(static_cast<double>(q.x) * q.x + static_cast<double>(q.y) * q.y +
                               static_cast<double>(q.z) * q.z + static_cast<double>(q.w) * q.w);
    if (!(n > 0.0) || !std::isfinite(n)) return Quaternion::identity();
    return {static_cast<float>(q.x / n), static_cast<float>(q.y / n), static_cast<float>(q.z / n),
            static_cast<float>(q.w / n)};
}

float Angle(const Quaternion& a, const Quaternion& b) {
    const Quaternion na = Normalize(a), nb = Normalize(b);
    // q and -q are the same rotation, so the sign of the dot is dropped and the result stays
    // within 0 to 180.
    double d = std::fabs(static_cast<double>(na.x) * nb.x + static_cast<double>(na.y) * nb.y +
                         static_cast<double>(na.z) * nb.z + static_cast<double>(na.w) * nb.w);
    if (d > 1.0) d = 1.0;
    // Rotations less than about 0.16 degrees apart therefore report 0.
    if (d > 0.999999) return 0.0f;  // the original engine treats nearly equal rotations as equal
    return static_cast<float>(2.0 * std::acos(d) * kRad2DegD);
}

// Outside 0 to 1, t extrapolates: from 0 to 30 degrees about z, t = 2 gives 60.
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const Quaternion na = Normalize(a), nb = Normalize(b);
    double ax = na.x, ay = na.y, az = na.z, aw = na.w;
    double bx = nb.x, by = nb.y, bz = nb.z, bw = nb.w;
    double dot = ax * bx + ay * by + az * bz + aw * bw;
    if (dot < 0.0) {  // the shorter way round
        bx = -bx;
        by = -by;
        bz = -bz;
        bw = -bw;
        dot = -dot;
    }
    double s0, s1;
    const double tt = t;
    // Near-parallel inputs make sin0 approach 0, so linear weights replace the division. The limit
    // covers rotations up to about 3.6 degrees apart.
    if (dot > 0.9995) {
        s0 = 1.0 - tt;
        s1 = tt;
    } else {
        const double theta0 = std::acos(dot);
        const double sin0 = std::sin(theta0);
        s0 = std::sin((1.0 - tt) * theta0) / sin0;
        s1 = std::sin(tt * theta0) / sin0;
    }
    const Quaternion r{static_cast<float>(s0 * ax + s1 * bx), static_cast<float>(s0 * ay + s1 * by),
                       static_cast<float>(s0 * az + s1 * bz), static_cast<float>(s0 * aw + s1 * bw)};
    // Linear weights cut the chord and leave the result slightly short, so the length is restored.
    return Normalize(r);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const float dx = target.x - current.x;
    const float dy = target.y - current.y;
    const float sq = dx * dx + dy * dy;
    // Arrival returns the target itself, so callers can compare for equality. Squaring would hide
    // a negative step, hence the sign test; such a step moves away from the target. The zero test
    // prevents a division by zero when already there.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    const float dist = std::sqrt(sq);
    return {current.x + dx / dist * maxDistanceDelta, current.y + dy / dist * maxDistanceDelta};
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const float dx = target.x - current.x;
    const float dy = target.y - current.y;
    const float dz = target.z - current.z;
    const float sq = dx * dx + dy * dy + dz * dz;
    // Same arrival rules as in 2D, with z counted in the distance: a step of 3.5 from the origin
    // to (2, 3, 6), 7 away, gives (1, 1.5, 3).
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    const float dist = std::sqrt(sq);
    return {current.x + dx / dist * maxDistanceDelta, current.y + dy / dist * maxDistanceDelta,
            current.z + dz / dist * maxDistanceDelta};
}

// ---------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    const char* name;
    // Red is in the top byte and alpha in the lowest: 0xFFA500FF is 255, 165, 0, 255.
    uint32_t rgba;
};

// The original engine's colour names.
constexpr NamedColor kNamedColors[] = {
    {"red", 0xFF0000FF},     {"cyan", 0x00FFFFFF},    {"blue", 0x0000FFFF},      {"darkblue", 0x0000A0FF},
    {"lightblue", 0xADD8E6FF}, {"purple", 0x800080FF}, {"yellow", 0xFFFF00FF},  {"lime", 0x00FF00FF},
    {"fuchsia", 0xFF00FFFF}, {"white", 0xFFFFFFFF},   {"silver", 0xC0C0C0FF},    {"grey", 0x808080FF},
    {"black", 0x000000FF},   {"orange", 0xFFA500FF},  {"brown", 0xA52A2AFF},     {"maroon", 0x800000FF},
    {"green", 0x008000FF},   {"olive", 0x808000FF},   {"navy", 0x000080FF},      {"teal", 0x008080FF},
    {"aqua", 0x00FFFFFF},    {"magenta", 0xFF00FFFF},
};

Color FromBytes(int r, int g, int b, int a) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
}

// Colour component -> byte: Round(Clamp01(v) * 255) in float, ties to even.
int ToByte(float v) {
    const int b = RoundToInt(Clamp01(v) * 255.0f);
    return b < 0 ? 0 : b > 255 ? 255 : b;
}

void AppendHexByte(std::string& out, int b) {
    constexpr char kHex[] = "0123456789ABCDEF";
    out.push_back(kHex[(b >> 4) & 0xF]);
    out.push_back(kHex[b & 0xF]);
}

}  // namespace

// Sets out to clear at the start, so a failed parse overwrites the caller's old value. Without '#'
// only the names are tried, so "FF0000" fails.
bool TryParseHtmlColor(std::string_view text, Color& out) {
    out = Color::clear();
    if (text.empty()) return false;
    if (text[0] != '#') {
        for (const NamedColor& nc : kNamedColors) {
            if (EqualsIgnoreCase(text, nc.name)) {
                out = FromBytes(static_cast<int>(nc.rgba >> 24), static_cast<int>((nc.rgba >> 16) & 0xFF),
                                static_cast<int>((nc.rgba >> 8) & 0xFF), static_cast<int>(nc.rgba & 0xFF));
                return true;
            }
        }
        return false;
    }
    const std::string_view hex = text.substr(1);
    int v[8] = {};
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
    for (size_t i = 0; i < hex.size(); ++i) {
        v[i] = HexValue(hex[i]);
        if (v[i] < 0) return false;
    }
    int r, g, b, a = 255;
    if (hex.size() <= 4) {
        // A short digit is doubled, as d * 17 = d * 16 + d: "#F80" reads as "#FF8800", or 255,
        // 136, 0.
        r = v[0] * 17;
        g = v[1] * 17;
        b = v[2] * 17;
        if (hex.size() == 4) a = v[3] * 17;
    } else {
        r = v[0] * 16 + v[1];
        g = v[2] * 16 + v[3];
        b = v[4] * 16 + v[5];
        if (hex.size() == 8) a = v[6] * 16 + v[7];
    }
    out = FromBytes(r, g, b, a);
    return true;
}

// No '#' is written and alpha is lost; the caller must prepend '#' before TryParseHtmlColor() can
// read the text back.
std::string ToHtmlRGB(const Color& c) {
    std::string out;
    AppendHexByte(out, ToByte(c.r));
    AppendHexByte(out, ToByte(c.g));
    AppendHexByte(out, ToByte(c.b));
    return out;
}

// (1, 0.5, 0, 1) gives "FF8000FF", since 0.5 * 255 = 127.5 rounds to 128.
std::string ToHtmlRGBA(const Color& c) {
    std::string out = ToHtmlRGB(c);
    AppendHexByte(out, ToByte(c.a));
    return out;
}

}  // namespace engine
