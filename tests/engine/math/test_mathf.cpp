/*
 * Pins the results of the engine's scalar, quaternion, overflow-guard and colour helpers. Expected
 * values are compared exactly where float arithmetic is reproducible, and within a tolerance where
 * trigonometry comes in. The tests do not depend on one another: they share the NaN and infinity
 * constants and one quaternion comparison that ignores sign. Extreme inputs (NaN, infinities,
 * integer limits, empty ranges) sit next to the ordinary ones, because the helpers promise a
 * defined result for them. Some expectations are static_asserts, so the functions they call must
 * stay constexpr or the build stops.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/math/math.h"
#include "engine/math/mathf.h"
#include "tests/support/near.h"

using namespace engine;
using testing_support::Near;

namespace {
// NaN compares unequal to everything, itself included, so it is used here as an input; a NaN
// result has to be checked with std::isnan.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// For unit quaternions the absolute dot product is the cosine of half the angle between the two
// rotations, so 1 means the same rotation. The cosine is flat near 1: a tolerance of 1e-5 admits a
// half angle of about sqrt(2e-5) = 0.0045 rad, roughly half a degree of rotation. Both arguments
// must have unit length for the number to mean this.
void ExpectQuatSameRotation(Quaternion a, Quaternion b, float tol = 1e-5f) {
    // q and -q are the same rotation.
    EXPECT_NEAR(std::fabs(Dot(a, b)), 1.0f, tol) << a.x << "," << a.y << "," << a.z << "," << a.w;
}
}  // namespace

// ---------------------------------------------------------------------------
// Single precision on purpose
// ---------------------------------------------------------------------------
TEST(MathfFloat, GameArithmeticIsSinglePrecision) {
    // 0.2f is about 0.200000003. The third addition rounds up to 0.6000000238 and the fourth
    // rounds back down, which lands on 0.8f, exactly four times 0.2f.
    float sum = 0.0f;
    for (int i = 0; i < 4; ++i) sum += 0.2f;
    EXPECT_EQ(sum, 0.8f);
    const float twice = 0.2f + 0.2f;
    EXPECT_EQ(twice + 0.2f + 0.2f, 0.8f);

    // 45 * 1.4f is exactly 63 in float (62.99999893 rounds up), then truncates to 63;
    // in double it stays below 63 and truncates to 62.
    const float f1 = 45 * 1.4f;
    EXPECT_EQ(f1, 63.0f);
    EXPECT_EQ(FloatToInt(f1), 63);
    // The cast wraps the operand, not the product: 1.4f keeps its float rounding error, but the
    // multiplication happens in double.
    EXPECT_EQ(DoubleToInt(45 * static_cast<double>(1.4f)), 62);

    // 0.9f is about 0.899999976, so the true product is 1079.99997. Floats near 1080 are 0.00012
    // apart below it, so the product rounds to 1080, while the double keeps the shortfall and
    // truncates to 1079.
    const float f2 = 1200 * 0.9f;
    EXPECT_EQ(f2, 1080.0f);
    EXPECT_EQ(FloatToInt(f2), 1080);
    EXPECT_EQ(DoubleToInt(1200 * static_cast<double>(0.9f)), 1079);
}

// A plain cast of NaN or of an out-of-range value to an integer is undefined behaviour in C++.
// These cases fix the result instead: NaN becomes 0 and values past either end stop at the limit.
TEST(MathfFloat, FloatToIntTruncatesAndSaturates) {
    EXPECT_EQ(FloatToInt(2.9f), 2);
    EXPECT_EQ(FloatToInt(-2.9f), -2);
    EXPECT_EQ(FloatToInt(-0.5f), 0);
    EXPECT_EQ(FloatToInt(kNaN), 0);
    EXPECT_EQ(FloatToInt(kInf), INT_MAX);
    EXPECT_EQ(FloatToInt(-kInf), INT_MIN);
    EXPECT_EQ(FloatToInt(3e9f), INT_MAX);
    EXPECT_EQ(FloatToInt(-3e9f), INT_MIN);
    // INT_MAX has no exact float; the nearest one is 2^31, already one too large. A range check
    // therefore has to reject 2^31 itself, whereas -2^31 is a valid int and passes through
    // unchanged.
    EXPECT_EQ(FloatToInt(2147483648.0f), INT_MAX);
    EXPECT_EQ(FloatToInt(-2147483648.0f), INT_MIN);
    EXPECT_EQ(FloatToInt(2147483520.0f), 2147483520);  // largest float below 2^31
    // Truncation comes first here: 2147483647.9 drops its fraction and is still in range, as is
    // -2147483648.9. The first double that has to saturate upwards is 2147483648.0.
    EXPECT_EQ(DoubleToInt(2147483647.9), INT_MAX);
    EXPECT_EQ(DoubleToInt(-2147483648.9), INT_MIN);
    EXPECT_EQ(DoubleToInt(2147483648.0), INT_MAX);
    EXPECT_EQ(DoubleToInt(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(DoubleToInt64(1e30), INT64_MAX);
    EXPECT_EQ(DoubleToInt64(-1e30), INT64_MIN);
    EXPECT_EQ(DoubleToInt64(-9223372036854775808.0), INT64_MIN);
    // Floats of this size are 1024 apart, and 15000000000 / 1024 = 14648437.5 is a tie. It goes to
    // the even multiple, 14648438 * 1024 = 15000000512, so the odd-looking tail comes from the
    // literal and not from the conversion.
    EXPECT_EQ(FloatToInt64(1.5e10f), 15000000512);
    static_assert(FloatToInt(1.9f) == 1);
}

// An infinity may come out only if one went in. Finite doubles beyond float's range clamp to the
// largest float of the same sign, so one oversized number does not turn later arithmetic into
// infinities and NaNs.
TEST(MathfFloat, DoubleToFloatClampsFiniteValuesAndKeepsInfinitiesAndNaN) {
    // Widening float's maximum to double is exact, so this is the true boundary, and nextafter
    // gives the very first double beyond it.
    constexpr double kMaxD = std::numeric_limits<float>::max();
    constexpr float kMaxF = std::numeric_limits<float>::max();
    constexpr double kInfD = std::numeric_limits<double>::infinity();
    const struct {
        double in;
        float out;
    } cases[] = {
        {1e300, kMaxF},
        {-1e300, -kMaxF},
        {std::numeric_limits<double>::max(), kMaxF},
        {std::nextafter(kMaxD, kInfD), kMaxF},  // just past the range: still clamped, not infinite
        {kMaxD, kMaxF},
        {-kMaxD, -kMaxF},
        {kInfD, kInf},
        {-kInfD, -kInf},
        {0.1, 0.1f},  // in range: the ordinary rounding to nearest
        {123456.7734375, 123456.7734375f},
        {1e-300, 0.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(DoubleToFloat(c.in), c.out) << c.in;
    // NaN and negative zero are kept out of the table because EXPECT_EQ cannot judge them: NaN
    // equals nothing, and -0.0f == 0.0f. The sign must survive even when a tiny value such as
    // -1e-300 underflows to zero.
    EXPECT_TRUE(std::isnan(DoubleToFloat(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_TRUE(std::signbit(DoubleToFloat(-0.0)));
    EXPECT_TRUE(std::signbit(DoubleToFloat(-1e-300)));
    static_assert(DoubleToFloat(1e39) == std::numeric_limits<float>::max());
}

TEST(MathfFloat, RoundingToInt) {
    // Ties to even, like Mathf.RoundToInt.
    EXPECT_EQ(RoundToInt(0.5f), 0);
    // 1.5 and 2.5 both give 2, the even neighbour, where rounding halves away from zero would give
    // 2 and 3. The negative ties follow the same rule: -2.5 goes to -2 and -3.5 to -4.
    EXPECT_EQ(RoundToInt(1.5f), 2);
    EXPECT_EQ(RoundToInt(2.5f), 2);
    EXPECT_EQ(RoundToInt(-2.5f), -2);
    EXPECT_EQ(RoundToInt(-3.5f), -4);
    EXPECT_EQ(RoundToInt(2.4999998f), 2);
    EXPECT_EQ(RoundToInt(2.6f), 3);
    EXPECT_EQ(RoundToInt(kNaN), 0);
    EXPECT_EQ(RoundToInt(1e20f), INT_MAX);
    EXPECT_EQ(RoundToInt(-1e20f), INT_MIN);
    EXPECT_EQ(Round(2.5f), 2.0f);
    // This also passes for -0.0f, since the two zeros compare equal; the sign of the result is not
    // fixed here.
    EXPECT_EQ(Round(-0.5f), 0.0f);
    EXPECT_EQ(FloorToInt(-0.5f), -1);
    EXPECT_EQ(FloorToInt(1.9999f), 1);
    EXPECT_EQ(CeilToInt(-0.5f), 0);
    EXPECT_EQ(CeilToInt(1.0001f), 2);
    EXPECT_EQ(FloorToInt(-1e20f), INT_MIN);
    EXPECT_EQ(CeilToInt(1e20f), INT_MAX);
    EXPECT_EQ(CeilToInt(kNaN), 0);
    // This is 2^52 + 1, where doubles are whole numbers one apart. Rounding by adding 0.5 and
    // flooring would hit a tie and move to 2^52 + 2, so large values must be returned untouched.
    EXPECT_EQ(RoundHalfEven(4503599627370497.0), 4503599627370497.0);
}

// ---------------------------------------------------------------------------
// Scalar helpers
// ---------------------------------------------------------------------------
TEST(MathfScalar, LerpClampMove) {
    // Lerp limits its factor to 0..1, so a factor of 2 stops at 10. LerpUnclamped goes on past the
    // ends: 0 + 10 * 2 = 20.
    EXPECT_EQ(Lerp(0.0f, 10.0f, 0.25f), 2.5f);
    EXPECT_EQ(Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_EQ(Lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_EQ(LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
    EXPECT_EQ(LerpUnclamped(0.0f, 10.0f, -0.5f), -5.0f);
    EXPECT_EQ(InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    EXPECT_EQ(InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    EXPECT_EQ(InverseLerp(10.0f, 20.0f, 0.0f), 0.0f);
    EXPECT_EQ(InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);  // no division by zero
    // A descending range works because both differences are negative: (12.5 - 20) / (10 - 20) =
    // 0.75.
    EXPECT_EQ(InverseLerp(20.0f, 10.0f, 12.5f), 0.75f);
    EXPECT_EQ(Clamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(Clamp(-5, 0, 3), 0);
    EXPECT_EQ(Clamp(2, 0, 3), 2);
    EXPECT_EQ(Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Clamp01(-0.1f), 0.0f);
    EXPECT_EQ(Clamp01(0.3f), 0.3f);
    EXPECT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    // A step that would overshoot stops at the target: 9 + 3 would be 12, so the result is 10. The
    // step is a distance, so moving down from 10 by 4 gives 6.
    EXPECT_EQ(MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_EQ(MoveTowards(10.0f, 0.0f, 4.0f), 6.0f);
    // Zero counts as positive, so code that multiplies by the sign of zero does not lose its
    // value.
    EXPECT_EQ(Sign(0.0f), 1.0f);
    EXPECT_EQ(Sign(-2.0f), -1.0f);
}

// The allowance grows with the operands: a difference of 0.0625 passes at one million, while
// 0.0001 fails at 1.
TEST(MathfScalar, Approximately) {
    EXPECT_TRUE(Approximately(1.0f, 1.0000001f));
    EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_FALSE(Approximately(1.0f, 1.0001f));
    EXPECT_TRUE(Approximately(0.0f, 0.0f));
    // Next to zero the allowance almost vanishes, so 1e-30 already counts as different. A computed
    // value that should merely be close to zero needs an explicit tolerance instead.
    EXPECT_FALSE(Approximately(0.0f, 1e-30f));
    EXPECT_TRUE(Approximately(1000000.0f, 1000000.06f));
}

TEST(MathfScalar, VectorAndColorLerps) {
    EXPECT_EQ(Lerp(Vector2(0, 0), Vector2(10, 20), 0.5f), Vector2(5, 10));
    EXPECT_EQ(Lerp(Vector2(0, 0), Vector2(10, 20), 5.0f), Vector2(10, 20));
    EXPECT_EQ(LerpUnclamped(Vector2(0, 0), Vector2(10, 20), 2.0f), Vector2(20, 40));
    EXPECT_EQ(Lerp(Vector3(0, 0, 0), Vector3(2, 4, 8), 0.25f), Vector3(0.5f, 1, 2));
    EXPECT_EQ(LerpUnclamped(Vector3(0, 0, 0), Vector3(2, 4, 8), -1.0f), Vector3(-2, -4, -8));
    // Black is opaque and clear has alpha 0, so alpha stays 1 in this blend but moves along with
    // the colour in the two below.
    EXPECT_EQ(Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(Lerp(Color::clear(), Color::white(), 2.0f), Color::white());
    EXPECT_EQ(LerpUnclamped(Color::clear(), Color::white(), -1.0f), Color(-1, -1, -1, -1));
    // The target is 5 away (a 3-4-5 triangle), so a step of 2.5 covers half of each component.
    EXPECT_EQ(MoveTowards(Vector2(0, 0), Vector2(3, 4), 2.5f), Vector2(1.5f, 2.0f));
    EXPECT_EQ(MoveTowards(Vector2(0, 0), Vector2(3, 4), 10.0f), Vector2(3, 4));
    // With start and target equal the distance is 0; dividing the offset by its length would give
    // NaN here.
    EXPECT_EQ(MoveTowards(Vector3(1, 1, 1), Vector3(1, 1, 1), 1.0f), Vector3(1, 1, 1));
}

// ---------------------------------------------------------------------------
// Quaternions
// ---------------------------------------------------------------------------
TEST(MathfQuaternion, EulerZRotatesVectors) {
    // A quaternion holds the sine and cosine of half the angle. Half of 90 is 45 degrees, hence
    // 0.7071 in both z and w.
    const Quaternion q = Quaternion::EulerZ(90.0f);
    EXPECT_NEAR(q.z, 0.70710677f, 1e-7f);
    EXPECT_NEAR(q.w, 0.70710677f, 1e-7f);
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.y, 0.0f);
    EXPECT_TRUE(Near(q * Vector3(1, 0, 0), Vector3(0, 1, 0), 1e-6f));
    EXPECT_TRUE(Near(Quaternion::EulerZ(180.0f) * Vector3(1, 2, 0), Vector3(-1, -2, 0), 1e-6f));
    EXPECT_TRUE(Near(Quaternion::EulerZ(-90.0f) * Vector3(0, 1, 0), Vector3(1, 0, 0), 1e-6f));
    EXPECT_EQ(Quaternion::identity() * Vector3(1, 2, 3), Vector3(1, 2, 3));
    EXPECT_EQ(Quaternion::EulerZ(0.0f), Quaternion::identity());
}

TEST(MathfQuaternion, ProductComposes) {
    const Quaternion a = Quaternion::EulerZ(30.0f);
    const Quaternion b = Quaternion::EulerZ(60.0f);
    ExpectQuatSameRotation(a * b, Quaternion::EulerZ(90.0f));
    EXPECT_EQ(Quaternion::identity() * a, a);
    ExpectQuatSameRotation(a * a.inverse(), Quaternion::identity());
    // (qa * qb) * v == qa * (qb * v)
    const Quaternion c = Quaternion::Euler(10, 20, 30);
    // These two turn about several axes, so swapping the factors would change the result. The
    // z-only rotations above commute and could not reveal a wrong order.
    const Quaternion d = Quaternion::Euler(-40, 5, 70);
    const Vector3 v(1, 2, 3);
    EXPECT_TRUE(Near((c * d) * v, c * (d * v), 1e-5f));
}

TEST(MathfQuaternion, EulerOrderIsZThenXThenY) {
    const Quaternion q = Quaternion::Euler(30, 45, 60);
    // The rightmost factor acts on a vector first, so this product turns about z, then x, then y.
    const Quaternion composed = Quaternion::Euler(0, 45, 0) * Quaternion::Euler(30, 0, 0) * Quaternion::EulerZ(60);
    ExpectQuatSameRotation(q, composed);
    ExpectQuatSameRotation(Quaternion::Euler(0, 0, 75), Quaternion::EulerZ(75));
    // Rotating x by 90 degrees sends y to z.
    EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 0) * Vector3(0, 1, 0), Vector3(0, 0, 1), 1e-6f));
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3(0, 0, 1), Vector3(1, 0, 0), 1e-6f));
}

TEST(MathfQuaternion, EulerAnglesInZeroTo360) {
    EXPECT_TRUE(Near(Quaternion::EulerZ(90).eulerAngles(), Vector3(0, 0, 90), 1e-4f));
    // Angles are reported in 0..360, so -90 comes back as 270 and 450 as 90. Tests of "turned
    // left" by a negative angle would not work on these values.
    EXPECT_TRUE(Near(Quaternion::EulerZ(-90).eulerAngles(), Vector3(0, 0, 270), 1e-4f));
    EXPECT_TRUE(Near(Quaternion::EulerZ(450).eulerAngles(), Vector3(0, 0, 90), 1e-4f));
    EXPECT_TRUE(Near(Quaternion::Euler(30, 45, 60).eulerAngles(), Vector3(30, 45, 60), 1e-4f));
    EXPECT_TRUE(Near(Quaternion::Euler(-10, -20, -30).eulerAngles(), Vector3(350, 340, 330), 1e-4f));
    const Vector3 zero = Quaternion::identity().eulerAngles();
    EXPECT_EQ(zero, Vector3(0, 0, 0));
    // Gimbal lock: still the same rotation, angles in range.
    const Quaternion g = Quaternion::Euler(90, 30, 0);
    // With x at 90 degrees, y and z turn about the same axis and only their combination is
    // determined. The angles may differ from the 30 and 0 put in, so the rebuilt rotation is
    // compared instead.
    const Vector3 e = g.eulerAngles();
    ExpectQuatSameRotation(Quaternion::Euler(e.x, e.y, e.z), g, 1e-4f);
    // 7.5 is exact in float, so the sweep lands precisely on whole turns. Those are the risky
    // points: a tiny negative angle plus 360 can round to 360 itself, which the half-open range
    // forbids.
    for (float deg = -720.0f; deg <= 720.0f; deg += 7.5f) {
        const float z = Quaternion::EulerZ(deg).eulerAngles().z;
        EXPECT_GE(z, 0.0f) << deg;
        EXPECT_LT(z, 360.0f) << deg;
    }
}

TEST(MathfQuaternion, Slerp) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::EulerZ(90);
    ExpectQuatSameRotation(Slerp(a, b, 0.5f), Quaternion::EulerZ(45));
    ExpectQuatSameRotation(Slerp(a, b, 0.0f), a);
    ExpectQuatSameRotation(Slerp(a, b, 1.0f), b);
    ExpectQuatSameRotation(Slerp(a, b, 2.0f), b);  // clamped
    ExpectQuatSameRotation(SlerpUnclamped(a, b, 2.0f), Quaternion::EulerZ(180));
    // Shorter way round: 350 degrees is -10.
    ExpectQuatSameRotation(Slerp(a, Quaternion::EulerZ(350), 0.5f), Quaternion::EulerZ(-5));
    // Nearly equal inputs do not blow up.
    const Quaternion n = Slerp(b, b, 0.3f);
    // The usual slerp weights divide by the sine of the angle between the inputs, which is 0 for
    // identical ones. Without a fallback this would be 0/0.
    EXPECT_FALSE(std::isnan(n.w));
    ExpectQuatSameRotation(n, b);
    EXPECT_NEAR(Angle(a, b), 90.0f, 1e-3f);
    // Rounding can push the dot product of a quaternion with itself slightly off 1, and an
    // arccosine of more than 1 is NaN, yet the result here must be exactly 0.
    EXPECT_EQ(Angle(b, b), 0.0f);
    // A zero quaternion has no direction to scale to unit length, so identity stands in for it.
    EXPECT_EQ(Normalize(Quaternion{0, 0, 0, 0}), Quaternion::identity());
}

// ---------------------------------------------------------------------------
// Guards
// ---------------------------------------------------------------------------
TEST(MathfGuard, SafeRatio) {
    // The values follow index / (count - 1): SafeRatio(2, 5) is 2 / 4 = 0.5 and the last index
    // gives 1. A count of one or less would make the divisor zero or negative, and the result is
    // then 0.
    EXPECT_EQ(SafeRatio(0, 1), 0.0f);
    EXPECT_EQ(SafeRatio(0, 0), 0.0f);
    EXPECT_EQ(SafeRatio(3, -2), 0.0f);
    EXPECT_EQ(SafeRatio(0, 5), 0.0f);
    EXPECT_EQ(SafeRatio(2, 5), 0.5f);
    EXPECT_EQ(SafeRatio(4, 5), 1.0f);
    EXPECT_EQ(SafeRatio(1, 2), 1.0f);
    for (int n = -3; n < 6; ++n)
        for (int i = 0; i < 6; ++i) EXPECT_TRUE(std::isfinite(SafeRatio(i, n)));
    static_assert(SafeRatio(1, 3) == 0.5f);
}

TEST(MathfGuard, CheckedMoney) {
    EXPECT_EQ(SaturatingAdd32(1, 2), 3);
    EXPECT_EQ(SaturatingAdd32(INT32_MAX, 1), INT32_MAX);
    EXPECT_EQ(SaturatingAdd32(INT32_MIN, -1), INT32_MIN);
    // The operands are 64-bit, so the sum can overflow even int64. That has to be caught before
    // adding, because signed overflow is undefined.
    EXPECT_EQ(SaturatingAdd32(INT64_MAX, INT64_MAX), INT32_MAX);
    EXPECT_EQ(SaturatingAdd32(INT64_MIN, INT64_MIN), INT32_MIN);
    EXPECT_EQ(SaturatingAdd32(INT64_MAX, INT64_MIN), -1);
    // Saturation applies to the sum, not to the operands. Clamping 3000000000 first would give
    // 2147483647 - 1000000000 = 1147483647.
    EXPECT_EQ(SaturatingAdd32(int64_t{3000000000}, -int64_t{1000000000}), 2000000000);
    int64_t out = 5;
    EXPECT_TRUE(CheckedMul64(123456789, 1000, out));
    EXPECT_EQ(out, 123456789000);
    EXPECT_TRUE(CheckedMul64(-3, 4, out));
    EXPECT_EQ(out, -12);
    // A failed multiplication also sets the output to 0, replacing the -12 left by the call
    // before.
    EXPECT_FALSE(CheckedMul64(INT64_MAX, 2, out));
    EXPECT_EQ(out, 0);
    // Negating INT64_MIN gives 2^63, one more than INT64_MAX. An overflow check that divides back
    // would itself overflow on this pair.
    EXPECT_FALSE(CheckedMul64(INT64_MIN, -1, out));
    EXPECT_TRUE(CheckedMul64(INT64_MIN, 1, out));
    EXPECT_EQ(out, INT64_MIN);
    EXPECT_TRUE(CheckedAdd64(1, 2, out));
    EXPECT_EQ(out, 3);
    EXPECT_FALSE(CheckedAdd64(INT64_MAX, 1, out));
}

// ---------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------
TEST(MathfColor, ParseHtml) {
    Color c;
    ASSERT_TRUE(TryParseHtmlColor("#FF8000", c));
    EXPECT_EQ(c, Color(1.0f, 128 / 255.0f, 0.0f, 1.0f));
    ASSERT_TRUE(TryParseHtmlColor("#ff800080", c));
    EXPECT_EQ(c, Color(1.0f, 128 / 255.0f, 0.0f, 128 / 255.0f));
    ASSERT_TRUE(TryParseHtmlColor("#F80", c));
    // The short forms double each digit: F80 reads as FF 88 00, and 0x88 is 136. The fourth digit
    // of #F808 becomes alpha in the same way.
    EXPECT_EQ(c, Color(1.0f, 136 / 255.0f, 0.0f, 1.0f));
    ASSERT_TRUE(TryParseHtmlColor("#F808", c));
    EXPECT_EQ(c.a, 136 / 255.0f);
    ASSERT_TRUE(TryParseHtmlColor("#000000", c));
    EXPECT_EQ(c, Color::black());
    ASSERT_TRUE(TryParseHtmlColor("white", c));
    EXPECT_EQ(c, Color::white());
    ASSERT_TRUE(TryParseHtmlColor("Red", c));
    EXPECT_EQ(c, Color(1, 0, 0, 1));

    // After the # only 3, 4, 6 or 8 digits are accepted, so the list steps through the lengths
    // around them. "#-12345" has six characters after the # and passes a length check; a number
    // parser that accepts signs would let it through.
    for (const char* bad : {"", "#", "#12", "#12345", "#1234567", "#123456789", "#GG0000", "FF0000", " #FF0000",
                            "#FF0000 ", "notacolour", "#-12345"}) {
        // The colour is set to white before each attempt, so the reset to clear on failure is
        // visible.
        c = Color::white();
        EXPECT_FALSE(TryParseHtmlColor(bad, c)) << bad;
        EXPECT_EQ(c, Color::clear()) << bad;
    }
}

TEST(MathfColor, ToHtml) {
    EXPECT_EQ(ToHtmlRGB(Color(1.0f, 0.5f, 0.0f)), "FF8000");  // 127.5 -> 128 (ties to even)
    EXPECT_EQ(ToHtmlRGBA(Color(1.0f, 0.5f, 0.0f, 0.0f)), "FF800000");
    EXPECT_EQ(ToHtmlRGB(Color(2.0f, -1.0f, kNaN)), "FF0000");  // clamped; NaN -> 0
    EXPECT_EQ(ToHtmlRGBA(Color::white()), "FFFFFFFF");
    Color c;
    // These channels are whole bytes: 0.2 * 255 = 51 = 0x33, then 0x66, 0x99 and 0xCC, so the
    // round trip loses nothing. ToHtmlRGBA writes no leading #, which the parser needs.
    ASSERT_TRUE(TryParseHtmlColor("#" + ToHtmlRGBA(Color(0.2f, 0.4f, 0.6f, 0.8f)), c));
    EXPECT_EQ(ToHtmlRGBA(c), "336699CC");
}
