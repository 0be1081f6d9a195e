/*
 * Checks how values become text: composite strings with numbered markers, standard and custom
 * number specifiers, round-trip text and money amounts. Display formatting first reduces a float
 * to 7 significant digits and a double to 15, then rounds halves away from zero, whereas ToText
 * writes enough digits to read the same value back. Format throws FormatError on a bad string, and
 * FormatSafe keeps the bad marker in its output instead. Separators come from a culture shared by
 * the whole process, so a test that changes it has to restore it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/text/format.h"
#include "engine/text/text.h"

using engine::Format;
using engine::FormatError;
using engine::FormatMoney;
using engine::FormatSafe;
using engine::FormatValue;
using engine::IsValidFormat;
using engine::ToText;

// ---------------------------------------------------------------------------
// Composite format
// ---------------------------------------------------------------------------
TEST(FormatComposite, IndicesAndTypes) {
    EXPECT_EQ(Format("plain"), "plain");
    EXPECT_EQ(Format("{0} and {1}", 3, "x"), "3 and x");
    // Markers may repeat and come in any order, since the index picks the argument.
    EXPECT_EQ(Format("{1}{0}{1}", std::string("a"), 'b'), "bab");
    EXPECT_EQ(Format("{0}", true), "True");
    EXPECT_EQ(Format("{0}", false), "False");
    EXPECT_EQ(Format("{0}", int64_t{-9000000000}), "-9000000000");
    // The largest unsigned 64-bit value does not fit a signed one, so the argument must keep its
    // signedness.
    EXPECT_EQ(Format("{0}", uint64_t{18446744073709551615u}), "18446744073709551615");
    EXPECT_EQ(Format("{0}", std::numeric_limits<int>::min()), "-2147483648");
    EXPECT_EQ(Format("{0}", std::string_view("view")), "view");
    // A null C string prints as nothing; the cast gives the null pointer the string type.
    EXPECT_EQ(Format("{0}", static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(Format("{0}{0}", 7u), "77");
    EXPECT_EQ(Format("{0}", static_cast<short>(-3)), "-3");
}

TEST(FormatComposite, BraceEscapes) {
    EXPECT_EQ(Format("{{0}}"), "{0}");
    // Read from the left: a doubled brace gives "{", then {0} gives 5, then a doubled brace gives
    // "}".
    EXPECT_EQ(Format("{{{0}}}", 5), "{5}");
    EXPECT_EQ(Format("a}}b{{c"), "a}b{c");
}

TEST(FormatComposite, Alignment) {
    // A positive width pads on the left, a negative one on the right.
    EXPECT_EQ(Format("[{0,5}]", 42), "[   42]");
    EXPECT_EQ(Format("[{0,-5}]", 42), "[42   ]");
    // The specifier runs before the padding: 3.25 becomes "3.3", then three spaces fill it up to
    // 6.
    EXPECT_EQ(Format("[{0,6:N1}]", 3.25), "[   3.3]");
    EXPECT_EQ(Format("[{0 , -4 :D2}]", 7), "[07  ]");
    // The width is a minimum; longer text is not cut.
    EXPECT_EQ(Format("[{0,2}]", "long"), "[long]");
    // Width counts UTF-16 units: one astral character is 2.
    EXPECT_EQ(Format("[{0,3}]", "\xF0\x9F\x98\x80"), "[ \xF0\x9F\x98\x80]");
}

TEST(FormatComposite, MalformedThrows) {
    EXPECT_THROW(Format("{"), FormatError);
    EXPECT_THROW(Format("}"), FormatError);
    EXPECT_THROW(Format("{0"), FormatError);
    EXPECT_THROW(Format("{x}", 1), FormatError);
    EXPECT_THROW(Format("{}", 1), FormatError);
    EXPECT_THROW(Format("{-1}", 1), FormatError);
    EXPECT_THROW(Format("{0:N2", 1), FormatError);
    EXPECT_THROW(Format("{0,}", 1), FormatError);
    EXPECT_THROW(Format("{0} }", 1), FormatError);
    // Index 1 needs a second argument, so the count is checked as well as the syntax.
    EXPECT_THROW(Format("{1}", 1), FormatError);
    EXPECT_THROW(Format("{0}"), FormatError);
    EXPECT_THROW(Format("{0:Z}", 1), FormatError);    // unknown standard specifier
    EXPECT_THROW(Format("{0:D2}", 1.5f), FormatError);  // D is for integers
    EXPECT_THROW(Format("{0:X}", 1.5), FormatError);
    // FormatError is a runtime_error.
    try {
        Format("{5}", 1);
        // Reached only when nothing was thrown, which would otherwise let the test pass unnoticed.
        FAIL();
    } catch (const std::runtime_error& e) {
        // The message must contain the failing index, so that a log entry leads to the faulty
        // marker.
        EXPECT_NE(std::string(e.what()).find("5"), std::string::npos);
    }
}

TEST(FormatComposite, IsValidFormat) {
    EXPECT_TRUE(IsValidFormat("no markers", 0));
    EXPECT_TRUE(IsValidFormat("{0} {1:N2} {{x}}", 2));
    // The second parameter is the number of arguments: {1} needs at least 2. Specifiers are
    // checked too, although no value is given.
    EXPECT_FALSE(IsValidFormat("{0} {1:N2}", 1));
    EXPECT_FALSE(IsValidFormat("{0", 1));
    EXPECT_FALSE(IsValidFormat("a } b", 0));
    EXPECT_FALSE(IsValidFormat("{name}", 3));
    EXPECT_FALSE(IsValidFormat("{0:Q}", 1));
    EXPECT_TRUE(IsValidFormat("{0:0.##}", 1));
    EXPECT_FALSE(IsValidFormat("{0}", -1));
}

TEST(FormatComposite, FormatSafeNeverThrows) {
    EXPECT_EQ(FormatSafe("Hello {0}, you have {1} coins", "Ann", 12), "Hello Ann, you have 12 coins");
    EXPECT_EQ(FormatSafe("{0}{0}", 1), "11");
    // Other braces are left alone.
    EXPECT_EQ(FormatSafe("{name} {0} {", 5), "{name} 5 {");
    // Only {0} has an argument; {1} stays as written and the lone brace does no harm.
    EXPECT_EQ(FormatSafe("} {1} {0}", "a"), "} {1} a");
    // Doubled braces are not an escape here: the inner {0} is filled and the outer pair stays,
    // where Format would print "{0}".
    EXPECT_EQ(FormatSafe("{{0}}", 9), "{9}");
    EXPECT_EQ(FormatSafe("{0", 9), "{0");
    EXPECT_EQ(FormatSafe("", 1), "");
    EXPECT_EQ(FormatSafe("{0}"), "{0}");
    // Specifiers still work; a bad one leaves the marker.
    EXPECT_EQ(FormatSafe("{0:N2}", 1234.5), "1,234.50");
    // D does not accept a float, so the whole marker, specifier included, stays in the text.
    EXPECT_EQ(FormatSafe("{0:D3}", 1.5f), "{0:D3}");
    // Arguments can also be passed as a list built at run time, with mixed types.
    std::vector<engine::FormatArg> args{1, "two"};
    EXPECT_EQ(FormatSafe("{1}-{0}", args), "two-1");
}

// ---------------------------------------------------------------------------
// Default text of values
// ---------------------------------------------------------------------------
TEST(FormatDefault, FloatsSevenSignificantDigits) {
    EXPECT_EQ(Format("{0}", 0.5f), "0.5");
    EXPECT_EQ(Format("{0}", 21.5f), "21.5");
    EXPECT_EQ(Format("{0}", 22.0f), "22");
    EXPECT_EQ(Format("{0}", 0.1f), "0.1");
    EXPECT_EQ(Format("{0}", 1.0f / 3.0f), "0.3333333");
    // Seven significant digits count from the first one, so six before the point leave one after
    // it.
    EXPECT_EQ(Format("{0}", 123456.78125f), "123456.8");
    // Small values switch to an exponent at 1E-05, while 0.0001 is still written out.
    EXPECT_EQ(Format("{0}", 1e-05f), "1E-05");
    EXPECT_EQ(Format("{0}", 0.0001f), "0.0001");
    EXPECT_EQ(Format("{0}", 1234567.0f), "1234567");
    // 1e7 would need eight digits, one more than the precision, so it gets an exponent; 1234567
    // just fits.
    EXPECT_EQ(Format("{0}", 1e7f), "1E+07");
    EXPECT_EQ(Format("{0}", 12345678.0f), "1.234568E+07");
    EXPECT_EQ(Format("{0}", -2.5f), "-2.5");
    // The default text drops the sign of negative zero, unlike ToText further down.
    EXPECT_EQ(Format("{0}", -0.0f), "0");
    EXPECT_EQ(Format("{0}", 0.0f), "0");
    EXPECT_EQ(Format("{0}", std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(Format("{0}", std::numeric_limits<float>::infinity()), "Infinity");
    EXPECT_EQ(Format("{0}", -std::numeric_limits<float>::infinity()), "-Infinity");
    // 0.2f summed: the float is 0.800000011920929, which shows as 0.8.
    float sum = 0.0f;
    for (int i = 0; i < 4; ++i) sum += 0.2f;
    EXPECT_EQ(Format("{0}", sum), "0.8");
}

TEST(FormatDefault, DoublesFifteenSignificantDigits) {
    // The sum is 0.30000000000000004 as a double; 15 digits hide that error.
    EXPECT_EQ(Format("{0}", 0.1 + 0.2), "0.3");
    EXPECT_EQ(Format("{0}", 1.0 / 3.0), "0.333333333333333");
    // The limit follows the precision: 1e15 has 16 digits and gets an exponent, the 15-digit
    // number below does not.
    EXPECT_EQ(Format("{0}", 1e15), "1E+15");
    EXPECT_EQ(Format("{0}", 123456789012345.0), "123456789012345");
    EXPECT_EQ(Format("{0}", 2.5e-7), "2.5E-07");
    // Widening a float to double before formatting shows its binary error, so floats must be
    // passed as floats.
    EXPECT_EQ(Format("{0}", static_cast<double>(0.1f)), "0.100000001490116");
}

// ---------------------------------------------------------------------------
// Specifiers
// ---------------------------------------------------------------------------
TEST(FormatSpec, NumberGroupedHalvesAwayFromZero) {
    EXPECT_EQ(Format("{0:N2}", 5), "5.00");
    EXPECT_EQ(Format("{0:N0}", 1234567), "1,234,567");
    EXPECT_EQ(Format("{0:N}", 1234.5), "1,234.50");
    EXPECT_EQ(Format("{0:N2}", -1234567.891), "-1,234,567.89");
    // 0.125 is exact in binary and a true tie; rounding to even would give 0.12.
    EXPECT_EQ(Format("{0:N2}", 0.125), "0.13");
    EXPECT_EQ(Format("{0:N2}", -0.125), "-0.13");
    EXPECT_EQ(Format("{0:N0}", 0.5), "1");
    EXPECT_EQ(Format("{0:N0}", 2.5), "3");
    EXPECT_EQ(Format("{0:N0}", -2.5f), "-3");
    EXPECT_EQ(Format("{0:N1}", 0.05), "0.1");
    EXPECT_EQ(Format("{0:N1}", 0.04), "0.0");
    EXPECT_EQ(Format("{0:N2}", -0.001), "0.00");  // no "-0.00"
    // Rounding carries into a fourth whole digit, so the group separator can only be placed after
    // rounding.
    EXPECT_EQ(Format("{0:N3}", 999.9996), "1,000.000");
    EXPECT_EQ(Format("{0:N9}", 1), "1.000000000");
    EXPECT_EQ(Format("{0:N2}", 123), "123.00");
    EXPECT_EQ(Format("{0:N2}", int64_t{-1234567890123}), "-1,234,567,890,123.00");
}

TEST(FormatSpec, FloatIsReducedToSevenDigitsBeforeRounding) {
    // 12345678 * 0.01f is a float just below 123456.78 (123456.7734375: the
    // product 123456.77724... rounds to the float below, not to 123456.78125);
    // at 7 significant digits it is 123456.8, so N2 reads 123,456.80 (not
    // .77), as the original runtime.
    const float price = 12345678 * 0.01f;
    // Pins the input: should the product come out as another float, this line fails first and
    // explains the failures below it.
    EXPECT_EQ(static_cast<double>(price), 123456.7734375);
    EXPECT_EQ(Format("{0:N2}", 12345678 * 0.01f), "123,456.80");
    EXPECT_EQ(Format("{0:F2}", price), "123456.80");
    EXPECT_EQ(Format("{0}", price), "123456.8");
    // The neighbouring float 123456.78125 reads the same.
    EXPECT_EQ(Format("{0:N2}", 123456.78125f), "123,456.80");
    // The same value as a double keeps 15 digits.
    EXPECT_EQ(Format("{0:N2}", 123456.78125), "123,456.78");
    // 1.005f is 1.00499999523...; 7 digits give 1.005, then N2 rounds away: 1.01.
    EXPECT_EQ(Format("{0:N2}", 1.005f), "1.01");
    // Doubles too: 1.00499999999999989... is 1.00500000000000 at 15 digits -> 1.01.
    EXPECT_EQ(Format("{0:N2}", 1.005), "1.01");
}

TEST(FormatSpec, FixedDecimalGeneral) {
    EXPECT_EQ(Format("{0:F2}", 1234.5678), "1234.57");
    EXPECT_EQ(Format("{0:F0}", 1234.5), "1235");
    EXPECT_EQ(Format("{0:F}", 3), "3.00");
    // The value rounds to zero, so the minus sign is dropped.
    EXPECT_EQ(Format("{0:F1}", -0.04f), "0.0");
    EXPECT_EQ(Format("{0:D2}", 5), "05");
    EXPECT_EQ(Format("{0:D}", -5), "-5");
    // The precision counts digits without the sign, and it is a minimum: 1234 with d3 keeps all
    // four.
    EXPECT_EQ(Format("{0:D4}", -42), "-0042");
    EXPECT_EQ(Format("{0:d3}", 1234), "1234");
    EXPECT_EQ(Format("{0:G}", 0.5f), "0.5");
    // With three digits, 1234.5 has too many whole digits and turns to an exponent; 0.0012345 is
    // not small enough to need one.
    EXPECT_EQ(Format("{0:G3}", 1234.5), "1.23E+03");
    EXPECT_EQ(Format("{0:G3}", 0.0012345), "0.00123");
    // Asking for nine digits bypasses the reduction to seven and shows more of the stored float.
    EXPECT_EQ(Format("{0:G9}", 0.1f), "0.100000001");
    EXPECT_EQ(Format("{0:g2}", 123456), "1.2e+05");
    EXPECT_EQ(Format("{0:G}", 123456), "123456");
}

TEST(FormatSpec, HexExponentPercentRoundTrip) {
    EXPECT_EQ(Format("{0:X}", 255), "FF");
    EXPECT_EQ(Format("{0:x4}", 255), "00ff");
    // Negative numbers print in two's complement at the width of their type: 8 digits for int, 16
    // for int64_t.
    EXPECT_EQ(Format("{0:X}", -1), "FFFFFFFF");
    EXPECT_EQ(Format("{0:X}", int64_t{-1}), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(Format("{0:X2}", static_cast<uint8_t>(10)), "0A");
    // E defaults to six decimals and pads its exponent to three digits, where G uses two.
    EXPECT_EQ(Format("{0:E}", 1234.5678), "1.234568E+003");
    EXPECT_EQ(Format("{0:e2}", 0.000123), "1.23e-004");
    EXPECT_EQ(Format("{0:E0}", 5), "5E+000");
    EXPECT_EQ(Format("{0:E2}", 0.0), "0.00E+000");
    // The value is multiplied by 100 before rounding, with two decimals by default.
    EXPECT_EQ(Format("{0:P}", 0.1234), "12.34 %");
    EXPECT_EQ(Format("{0:P0}", 0.5f), "50 %");
    EXPECT_EQ(Format("{0:P1}", -0.01234), "-1.2 %");
    EXPECT_EQ(Format("{0:R}", 0.1f), "0.1");
    // R writes as many digits as reading back needs: eight here, where the default text would stop
    // at seven.
    EXPECT_EQ(Format("{0:R}", 16777216.0f), "16777216");
    EXPECT_EQ(Format("{0:R}", 0.1), "0.1");
    EXPECT_EQ(Format("{0:R}", 1.0 / 3.0), "0.3333333333333333");
}

TEST(FormatSpec, CustomPatterns) {
    EXPECT_EQ(Format("{0:00}", 5), "05");
    // Zeros set a minimum width, so longer numbers are not cut.
    EXPECT_EQ(Format("{0:00}", 123), "123");
    EXPECT_EQ(Format("{0:000}", 7), "007");
    EXPECT_EQ(Format("{0:00}", 5.5f), "06");
    EXPECT_EQ(Format("{0:00}", 2.5), "03");
    // The sign is not counted in the width, and it disappears when the result rounds to zero, as
    // in the next case.
    EXPECT_EQ(Format("{0:00}", -2.5), "-03");
    EXPECT_EQ(Format("{0:00}", -0.4), "00");
    EXPECT_EQ(Format("{0:0.#####}", 0.5f), "0.5");
    EXPECT_EQ(Format("{0:0.#####}", 3.0f), "3");
    EXPECT_EQ(Format("{0:0.#####}", 1.0f / 3.0f), "0.33333");
    // Five decimals cannot show 0.000004, so the optional digits and the point vanish; 0.000005 is
    // a half and rounds up.
    EXPECT_EQ(Format("{0:0.#####}", 0.000004f), "0");
    EXPECT_EQ(Format("{0:0.#####}", 0.000005), "0.00001");
    EXPECT_EQ(Format("{0:0.00}", 2.345f), "2.35");
    // Unlike 0, a # prints no digit for a leading zero, so a plain zero gives empty text.
    EXPECT_EQ(Format("{0:#.##}", 0.5), ".5");
    EXPECT_EQ(Format("{0:#}", 0), "");
    EXPECT_EQ(Format("{0:#,##0.00}", 1234567.891), "1,234,567.89");
    EXPECT_EQ(Format("{0:#,#}", 1234567), "1,234,567");
    // A comma after the last digit divides by 1000: 1234.567 rounds to 1235. Between digits it
    // switches on grouping instead.
    EXPECT_EQ(Format("{0:0,}", 1234567), "1235");  // scaling comma
    EXPECT_EQ(Format("{0:0%}", 0.25), "25%");
    // The literal keeps its place between the digit positions, which are filled from the right.
    EXPECT_EQ(Format("{0:0'x'0}", 12), "1x2");
    EXPECT_EQ(Format("{0:\\#0}", 5), "#5");
    // Sections stand for positive, negative and zero values.
    EXPECT_EQ(Format("{0:+0;-0;zero}", 5), "+5");
    EXPECT_EQ(Format("{0:+0;-0;zero}", -5), "-5");
    EXPECT_EQ(Format("{0:+0;-0;zero}", 0), "zero");
    // The negative section receives the value without its sign, so the pattern has to supply a
    // minus or brackets itself.
    EXPECT_EQ(Format("{0:0;(0)}", -5), "(5)");
    EXPECT_EQ(Format("{0:0.0;(0.0);zero}", -0.01), "zero");  // rounds to zero -> zero section
    EXPECT_EQ(Format("{0:x0x}", 3), "x3x");
}

TEST(FormatSpec, FormatValueAndNonNumbers) {
    EXPECT_EQ(FormatValue(3.14159, "F3"), "3.142");
    EXPECT_EQ(FormatValue(true, "N2"), "True");  // specifiers do not apply to bools
    EXPECT_EQ(FormatValue("text", "N2"), "text");
    EXPECT_EQ(FormatValue(12), "12");
}

TEST(FormatCulture, ProcessWideSetting) {
    engine::NumberCulture c;
    c.decimalSeparator = ",";
    c.groupSeparator = ".";
    // This affects each Format call in the process. The checks before ResetCulture are EXPECTs,
    // which do not leave the test on failure, so the reset is still reached.
    engine::SetCulture(c);
    EXPECT_EQ(Format("{0:N2}", 1234.5), "1.234,50");
    EXPECT_EQ(FormatMoney(123456), "1.234,56");
    // Saving is always invariant.
    EXPECT_EQ(ToText(0.5f), "0.5");
    engine::ResetCulture();
    EXPECT_EQ(Format("{0:N2}", 1234.5), "1,234.50");
    EXPECT_EQ(engine::CurrentCulture()->decimalSeparator, ".");
}

TEST(FormatCulture, ThreadSafeReads) {
    std::vector<std::thread> threads;
    // Sized before the threads start, so each one writes only its own string and the vector does
    // not reallocate under them.
    std::vector<std::string> results(4);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &results] {
            // The index is captured by value because the loop goes on changing it; 1000.25 is a
            // tie at one decimal and rounds to 1,000.3.
            for (int i = 0; i < 1000; ++i) results[static_cast<size_t>(t)] = Format("{0:N1}", 1000.25 + t);
        });
    // The results may be read only after the join.
    for (auto& th : threads) th.join();
    EXPECT_EQ(results[0], "1,000.3");
    EXPECT_EQ(results[3], "1,003.3");
}

// ---------------------------------------------------------------------------
// Round-trip text and money
// ---------------------------------------------------------------------------
TEST(FormatToText, ShortestRoundTrip) {
    EXPECT_EQ(ToText(0.5f), "0.5");
    EXPECT_EQ(ToText(0.1f), "0.1");
    // Two decimals are enough to identify this float, while the display text above stops at
    // 123456.8.
    EXPECT_EQ(ToText(123456.78125f), "123456.78");
    EXPECT_EQ(ToText(1e-05f), "1E-05");
    EXPECT_EQ(ToText(100000.0f), "100000");
    EXPECT_EQ(ToText(16777216.0f), "16777216");
    EXPECT_EQ(ToText(1e10f), "1E+10");
    // The sign of negative zero is kept, so it survives being written and read back.
    EXPECT_EQ(ToText(-0.0f), "-0");
    EXPECT_EQ(ToText(0.0f), "0");
    EXPECT_EQ(ToText(std::numeric_limits<float>::infinity()), "Infinity");
    EXPECT_EQ(ToText(0.1), "0.1");
    // Here all 17 digits are needed to tell the sum from 0.3.
    EXPECT_EQ(ToText(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(ToText(true), "True");
    EXPECT_EQ(ToText(false), "False");
    EXPECT_EQ(ToText(-42), "-42");
    EXPECT_EQ(ToText(int64_t{9000000000}), "9000000000");
    EXPECT_EQ(ToText(7u), "7");
}

TEST(FormatToText, FloatsReadBackExactly) {
    // Covers the largest finite float, the smallest normal one and the smallest subnormal.
    // 16777217 has no float of its own and is stored as 16777216.
    const float samples[] = {0.1f, 1.0f / 3.0f, 123456.78125f, 3.4028235e38f, 1.17549435e-38f, 1e-45f,
                             -2.5f, 16777217.0f, 0.3f, 7e-10f};
    for (float f : samples) {
        float back = 0;
        ASSERT_TRUE(engine::TryParseFloat(ToText(f), back)) << ToText(f);
        // Exact equality on purpose: text that reads back one step off counts as a failure.
        EXPECT_EQ(back, f) << ToText(f);
    }
    const double dsamples[] = {0.1, 1.0 / 3.0, 1e300, 5e-324, -123.456, 0.1 + 0.2};
    for (double d : dsamples) {
        double back = 0;
        ASSERT_TRUE(engine::TryParseDouble(ToText(d), back)) << ToText(d);
        EXPECT_EQ(back, d) << ToText(d);
    }
}

TEST(FormatMoneyTest, ExactFromIntegers) {
    // The amount is an integer in hundredths, so no binary fraction can disturb the digits.
    EXPECT_EQ(FormatMoney(123456), "1,234.56");
    // Integer division of -5 by 100 gives 0 and loses the sign, so the minus cannot come from the
    // whole part.
    EXPECT_EQ(FormatMoney(-5), "-0.05");
    EXPECT_EQ(FormatMoney(0), "0.00");
    EXPECT_EQ(FormatMoney(100), "1.00");
    EXPECT_EQ(FormatMoney(-123456789), "-1,234,567.89");
    EXPECT_EQ(FormatMoney(99999999999), "999,999,999.99");
    // The magnitude of this value does not fit int64_t, so simply negating it would overflow.
    EXPECT_EQ(FormatMoney(INT64_MIN), "-92,233,720,368,547,758.08");
}

TEST(FormatRounding, RoundToSignificant7TiesToEven) {
    EXPECT_EQ(engine::RoundToSignificant7(123456.78125f), 123456.8);
    EXPECT_EQ(engine::RoundToSignificant7(0.1f), 0.1);
    // Both inputs are exact ties at seven digits and both go to the even 1234568. This differs
    // from the decimals of the specifiers, where halves move away from zero.
    EXPECT_EQ(engine::RoundToSignificant7(1234567.5f), 1234568.0);  // tie -> even
    EXPECT_EQ(engine::RoundToSignificant7(1234568.5f), 1234568.0);  // tie -> even
    EXPECT_EQ(engine::RoundToSignificant7(-2.5f), -2.5);
    EXPECT_EQ(engine::RoundToSignificant7(0.0f), 0.0);
    // NaN is not equal to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(engine::RoundToSignificant7(std::numeric_limits<float>::quiet_NaN())));
}
