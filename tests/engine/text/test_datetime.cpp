/*
 * Checks dates, time spans, date patterns and a settable clock, all measured in ticks of 100 ns
 * since 0001-01-01. The calendar and arithmetic cases work on fixed values, so their results do
 * not depend on when they run. Cases that set the clock use the DateTimeClock fixture, because the
 * DeviceClock state is shared by the whole process and a frozen time or offset would leak into
 * later tests. Formatting and exact parsing take the same pattern strings, and one test feeds the
 * output of the first into the second. Values out of range throw, while a failed parse returns
 * false and leaves the empty date behind.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <thread>

#include "engine/text/datetime.h"
#include "engine/text/format.h"

using namespace engine;

namespace {

// Every test that touches the device clock leaves it as it found it.
class DateTimeClock : public ::testing::Test {
protected:
    // GoogleTest calls this even when an ASSERT has ended the test body early, so a frozen clock
    // does not outlive its test.
    void TearDown() override { DeviceClock::Reset(); }
};

// Reads the system clock without going through DeviceClock, as an independent reference. The
// constant is the tick count of 1970-01-01, so one second after that epoch gives
// 621355968010000000. The cast drops whatever is finer than 100 ns.
int64_t SystemUtcTicksNow() {
    using Ticks100ns = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
    return 621355968000000000 +
           std::chrono::duration_cast<Ticks100ns>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

// ---------------------------------------------------------------------------
// Calendar
// ---------------------------------------------------------------------------
TEST(DateTimeBasics, TicksAndFields) {
    // 719,162 days lie between 0001-01-01 and 1970-01-01; times 864,000,000,000 ticks a day that
    // is the expected number.
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), 621355968000000000);
    // Tick 0 doubles as "no date": a default value, MinValue and midnight of 0001-01-01 are the
    // same value, and IsNone holds for it.
    EXPECT_EQ(DateTime().Ticks(), 0);
    EXPECT_TRUE(DateTime().IsNone());
    EXPECT_TRUE(DateTime::MinValue.IsNone());
    EXPECT_EQ(DateTime(), DateTime::MinValue);

    const DateTime d(2024, 2, 29, 13, 45, 30, 250, DateTimeKind::Utc);
    EXPECT_EQ(d.Year(), 2024);
    EXPECT_EQ(d.Month(), 2);
    EXPECT_EQ(d.Day(), 29);
    EXPECT_EQ(d.Hour(), 13);
    EXPECT_EQ(d.Minute(), 45);
    EXPECT_EQ(d.Second(), 30);
    EXPECT_EQ(d.Millisecond(), 250);
    // January's 31 days plus 29 make 60, counting from 1.
    EXPECT_EQ(d.DayOfYear(), 60);
    EXPECT_EQ(d.DayOfWeek(), engine::DayOfWeek::Thursday);
    EXPECT_EQ(d.Kind(), DateTimeKind::Utc);
    // The two sides need not have the same kind, since equality compares ticks alone.
    EXPECT_EQ(d.Date(), DateTime(2024, 2, 29));
    // Five arguments are days, hours, minutes, seconds and milliseconds; three arguments are
    // hours, minutes and seconds.
    EXPECT_EQ(d.TimeOfDay(), TimeSpan(0, 13, 45, 30, 250));

    EXPECT_EQ(DateTime::MinValue.DayOfWeek(), engine::DayOfWeek::Monday);
    EXPECT_EQ(DateTime(2000, 1, 1).DayOfWeek(), engine::DayOfWeek::Saturday);
    // 2000 is divisible by 400 and so a leap year with 366 days; 1900 is divisible by 100 but not
    // by 400 and has 365.
    EXPECT_EQ(DateTime(2000, 12, 31).DayOfYear(), 366);
    EXPECT_EQ(DateTime(1900, 12, 31).DayOfYear(), 365);

    const DateTime max = DateTime::MaxValue;
    EXPECT_EQ(max.Year(), 9999);
    EXPECT_EQ(max.Month(), 12);
    EXPECT_EQ(max.Day(), 31);
    EXPECT_EQ(max.Hour(), 23);
    EXPECT_EQ(max.Millisecond(), 999);
}

TEST(DateTimeBasics, LeapYearsAndValidation) {
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_TRUE(DateTime::IsLeapYear(2024));
    EXPECT_FALSE(DateTime::IsLeapYear(2023));
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 2), 28);
    // A month outside 1 to 12 gives 0 days here instead of an exception, so callers can use the
    // result as a range check.
    EXPECT_EQ(DateTime::DaysInMonth(2023, 13), 0);

    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    // Years run from 1 to 9999, and hour 24 is refused instead of rolling over to the next day.
    EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(10000, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), std::out_of_range);
    // The same limits hold for raw ticks: 0 to MaxTicks inclusive.
    EXPECT_THROW(DateTime(int64_t{-1}), std::out_of_range);
    EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), std::out_of_range);
    // Starts as a real date, so the IsNone check below proves that the failed call cleared it.
    DateTime out(2024, 1, 1);
    EXPECT_FALSE(DateTime::TryCreate(2024, 4, 31, 0, 0, 0, 0, DateTimeKind::Utc, out));
    EXPECT_TRUE(out.IsNone());
    EXPECT_TRUE(DateTime::TryCreate(2024, 4, 30, 23, 59, 59, 999, DateTimeKind::Local, out));
    EXPECT_EQ(out.Kind(), DateTimeKind::Local);
}

TEST(DateTimeBasics, EqualityIgnoresKind) {
    const DateTime a(2024, 1, 1, DateTimeKind::Utc);
    const DateTime b(2024, 1, 1, DateTimeKind::Local);
    // Equal ticks are equal dates even when one is UTC and the other local, so comparing values of
    // different kinds says nothing about the same instant.
    EXPECT_EQ(a, b);
    EXPECT_LT(a, a.AddTicks(1));
    // The source is const, so the new kind comes back on a copy.
    EXPECT_EQ(a.SpecifyKind(DateTimeKind::Local).Kind(), DateTimeKind::Local);
}

// ---------------------------------------------------------------------------
// Arithmetic: milliseconds, halves away from zero
// ---------------------------------------------------------------------------
TEST(DateTimeArithmetic, AddSecondsRoundsToMilliseconds) {
    const DateTime t0(2024, 1, 1);
    EXPECT_EQ((t0.AddSeconds(1.5) - t0).Ticks(), 15000000);
    // 0.0015 s is 1.5 ms, a half, which goes away from zero to 2 ms; the negative case goes to -2
    // ms. 0.0014 s is 1.4 ms and gives 1 ms.
    EXPECT_EQ((t0.AddSeconds(0.0015) - t0).Ticks(), 2 * TimeSpan::TicksPerMillisecond);
    EXPECT_EQ((t0.AddSeconds(0.0014) - t0).Ticks(), 1 * TimeSpan::TicksPerMillisecond);
    EXPECT_EQ((t0.AddSeconds(-0.0015) - t0).Ticks(), -2 * TimeSpan::TicksPerMillisecond);
    EXPECT_EQ((t0.AddSeconds(0.0004) - t0).Ticks(), 0);
    // 333.33 ms loses its fraction, so adding a third of a second three times gives 999 ms and not
    // a full second.
    EXPECT_EQ((t0.AddSeconds(1.0 / 3.0) - t0).Ticks(), 333 * TimeSpan::TicksPerMillisecond);
    EXPECT_EQ((t0.AddMilliseconds(0.5) - t0).Ticks(), TimeSpan::TicksPerMillisecond);
    EXPECT_EQ((t0.AddMilliseconds(-0.5) - t0).Ticks(), -TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(t0.AddMinutes(90), DateTime(2024, 1, 1, 1, 30, 0));
    EXPECT_EQ(t0.AddHours(-1), DateTime(2023, 12, 31, 23, 0, 0));
    // Fractions of larger units count too: 1.5 days are 36 hours.
    EXPECT_EQ(t0.AddDays(1.5), DateTime(2024, 1, 2, 12, 0, 0));
    // AddTicks skips the millisecond rounding, so 7 ticks (700 ns) survive.
    EXPECT_EQ(t0.AddTicks(7).Ticks(), t0.Ticks() + 7);
    EXPECT_EQ(t0.Add(TimeSpan::FromSeconds(60)), DateTime(2024, 1, 1, 0, 1, 0));
    EXPECT_EQ(t0 + TimeSpan(1, 0, 0), DateTime(2024, 1, 1, 1, 0, 0));
    EXPECT_EQ(t0 - TimeSpan(0, 0, 1), DateTime(2023, 12, 31, 23, 59, 59));
    EXPECT_EQ(t0.AddSeconds(5).Kind(), t0.Kind());
}

TEST(DateTimeArithmetic, FloatSecondsAndSignificant7) {
    const DateTime t0(2024, 1, 1);
    // 2.0005f is 2.000499963...: widened exactly it rounds down to 2000 ms;
    // reduced to 7 significant digits first (2.0005) it rounds up to 2001 ms.
    EXPECT_EQ((t0.AddSeconds(2.0005f) - t0).Ticks(), 2000 * TimeSpan::TicksPerMillisecond);
    // 2.0005 s is 2000.5 ms, a half again, hence 2001. Callers that want this result must reduce
    // the float themselves, since AddSeconds does not.
    EXPECT_EQ((t0.AddSeconds(RoundToSignificant7(2.0005f)) - t0).Ticks(), 2001 * TimeSpan::TicksPerMillisecond);
    // Exact comparison is right here: the result is the double nearest to 0.1, not the widened
    // float 0.100000001490116.
    EXPECT_EQ(RoundToSignificant7(0.1f), 0.1);
}

TEST(DateTimeArithmetic, OutOfRangeThrows) {
    // Leaving the range at either end throws; arithmetic does not clamp to MinValue or MaxValue.
    EXPECT_THROW(DateTime::MaxValue.AddDays(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue.AddSeconds(-1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue.AddTicks(-1), std::out_of_range);
    // NaN and huge values have to be caught while still floating point, because converting them to
    // an integer is undefined behaviour in C++.
    EXPECT_THROW(DateTime(2024, 1, 1).AddSeconds(std::numeric_limits<double>::quiet_NaN()), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 1, 1).AddSeconds(1e300), std::out_of_range);
    // December 9999 plus one month would be January of year 10000.
    EXPECT_THROW(DateTime(9999, 12, 1).AddMonths(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue - TimeSpan(0, 0, 1), std::out_of_range);
    EXPECT_NO_THROW(DateTime::MaxValue.AddTicks(0));
}

TEST(DateTimeArithmetic, Months) {
    // When the target month is shorter, the day drops to its last day: January 31 becomes February
    // 29 in 2024 and February 28 in 2023.
    EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1), DateTime(2024, 2, 29));
    EXPECT_EQ(DateTime(2023, 1, 31).AddMonths(1), DateTime(2023, 2, 28));
    // Going back three months from March crosses into the previous year, and the time of day is
    // kept.
    EXPECT_EQ(DateTime(2024, 3, 15, 10, 0, 0).AddMonths(-3), DateTime(2023, 12, 15, 10, 0, 0));
    EXPECT_EQ(DateTime(2024, 12, 1).AddMonths(1), DateTime(2025, 1, 1));
    // AddYears clamps in the same way: February 29 becomes 28 in 2025, but stays 29 in 2028, a
    // leap year.
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(4), DateTime(2028, 2, 29));
}

TEST(DateTimeArithmetic, DifferencesAreTimeSpans) {
    const DateTime a(2024, 5, 1, 12, 0, 0);
    // 90.5 s is a whole number of milliseconds and exact in binary, so the totals below can be
    // compared without a tolerance.
    const DateTime b = a.AddSeconds(90.5);
    const TimeSpan d = b - a;
    EXPECT_EQ(d.TotalSeconds(), 90.5);
    EXPECT_EQ(d.TotalMilliseconds(), 90500.0);
    EXPECT_EQ((a - b).TotalSeconds(), -90.5);
    EXPECT_EQ((DateTime(2024, 1, 2) - DateTime(2024, 1, 1)).TotalHours(), 24.0);
    EXPECT_EQ((DateTime(2024, 1, 2) - DateTime(2024, 1, 1)).TotalDays(), 1.0);
    EXPECT_EQ((DateTime(2024, 1, 1, 0, 30, 0) - DateTime(2024, 1, 1)).TotalMinutes(), 30.0);
}

TEST(DateTimeSpan, FromSecondsRoundsToMilliseconds) {
    EXPECT_EQ(TimeSpan::FromSeconds(1.5).Ticks(), 15000000);
    // 0.5 ms becomes 1 ms and 0.49 ms becomes 0. The 2.5 ms case gives 3, which rules out rounding
    // halves to even.
    EXPECT_EQ(TimeSpan::FromSeconds(0.0005).Ticks(), TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(TimeSpan::FromSeconds(-0.0005).Ticks(), -TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(TimeSpan::FromSeconds(0.00049).Ticks(), 0);
    EXPECT_EQ(TimeSpan::FromMilliseconds(2.5).Ticks(), 3 * TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(TimeSpan::FromMinutes(1.5).TotalSeconds(), 90.0);
    EXPECT_EQ(TimeSpan::FromHours(2).TotalMinutes(), 120.0);
    EXPECT_EQ(TimeSpan::FromDays(0.5).TotalHours(), 12.0);
    EXPECT_THROW(TimeSpan::FromSeconds(std::numeric_limits<double>::quiet_NaN()), std::out_of_range);
    EXPECT_THROW(TimeSpan::FromSeconds(1e300), std::out_of_range);
    EXPECT_THROW(TimeSpan::FromSeconds(-1e300), std::out_of_range);
}

TEST(DateTimeSpan, ComponentsAndText) {
    const TimeSpan s(1, 2, 3, 4, 5);
    EXPECT_EQ(s.Days(), 1);
    EXPECT_EQ(s.Hours(), 2);
    EXPECT_EQ(s.Minutes(), 3);
    EXPECT_EQ(s.Seconds(), 4);
    EXPECT_EQ(s.Milliseconds(), 5);
    // The fraction has seven digits because a tick is 100 ns: 5 ms are 50,000 ticks, printed as
    // 0050000. Days and fraction are left out when zero, as in the next case.
    EXPECT_EQ(s.ToString(), "1.02:03:04.0050000");
    EXPECT_EQ(TimeSpan(0, 1, 30).ToString(), "00:01:30");
    EXPECT_EQ((-TimeSpan(0, 1, 30)).ToString(), "-00:01:30");
    // The text carries one minus sign in front, while the component itself is negative.
    EXPECT_EQ((-TimeSpan(0, 1, 30)).Minutes(), -1);
    EXPECT_EQ((-TimeSpan(0, 1, 30)).Duration(), TimeSpan(0, 1, 30));
    EXPECT_EQ(TimeSpan::Zero.Ticks(), 0);
    EXPECT_EQ(TimeSpan(0, 0, 1) + TimeSpan(0, 0, 2), TimeSpan(0, 0, 3));
    EXPECT_LT(TimeSpan(0, 0, 1), TimeSpan(0, 0, 2));
    // The smallest value has no positive counterpart, so negating it overflows instead of wrapping
    // round.
    EXPECT_THROW(-TimeSpan::MinValue, std::overflow_error);
    EXPECT_THROW(TimeSpan::MaxValue + TimeSpan(1), std::overflow_error);
}

// ---------------------------------------------------------------------------
// Patterns
// ---------------------------------------------------------------------------
TEST(DateTimeFormat, GamePatterns) {
    // Hour 14 tells the 12-hour pattern from the 24-hour ones, and the 45 ms must not appear in
    // the results below.
    const DateTime d(2024, 3, 5, 14, 7, 9, 45);
    EXPECT_EQ(Format(d, DatePatterns::Compact), "20240305140709");
    EXPECT_EQ(Format(d, DatePatterns::ShortYear), "24-03-05 14:07:09");
    EXPECT_EQ(Format(d, DatePatterns::DotDash), "2024.03.05-14:07");
    EXPECT_EQ(Format(d, DatePatterns::DotSlash), "2024.03.05/14:07");
    EXPECT_EQ(Format(d, DatePatterns::Clock12), "02:07:09");
    EXPECT_EQ(d.ToString("yyyyMMddHHmmss"), "20240305140709");
    // 12-hour clock without a marker: midnight and noon both read 12.
    EXPECT_EQ(Format(DateTime(2024, 1, 1, 0, 30, 0), "hh:mm:ss"), "12:30:00");
    EXPECT_EQ(Format(DateTime(2024, 1, 1, 12, 0, 5), "hh:mm:ss"), "12:00:05");
    EXPECT_EQ(Format(DateTime(2024, 1, 1, 23, 59, 59), "hh:mm:ss"), "11:59:59");
}

TEST(DateTimeFormat, Tokens) {
    const DateTime d(2024, 3, 5, 14, 7, 9, 45);
    // Single-letter tokens print without leading zeros, and yy keeps the last two digits of the
    // year.
    EXPECT_EQ(Format(d, "M/d/yy h:m:s"), "3/5/24 2:7:9");
    EXPECT_EQ(Format(d, "HH:mm:ss.fff"), "14:07:09.045");
    // Fraction digits are cut, not rounded: 45 ms is .045 and two digits give .04.
    EXPECT_EQ(Format(d, "ss.ff"), "09.04");
    EXPECT_EQ(Format(d, "ss.FFF"), "09.045");
    // F drops trailing zeros; when no digit is left, the dot before it goes as well.
    EXPECT_EQ(Format(DateTime(2024, 3, 5, 14, 7, 9), "ss.FFF"), "09");
    EXPECT_EQ(Format(d, "h tt"), "2 PM");
    // One t gives the first letter of the AM/PM marker.
    EXPECT_EQ(Format(DateTime(2024, 3, 5, 9, 0, 0), "t"), "A");
    EXPECT_EQ(Format(d, "dddd, MMMM d"), "Tuesday, March 5");
    EXPECT_EQ(Format(d, "ddd dd MMM"), "Tue 05 Mar");
    EXPECT_EQ(Format(d, "'at' HH"), "at 14");
    EXPECT_EQ(Format(d, "yyyy\"\xE5\xB9\xB4\""), "2024\xE5\xB9\xB4");  // quoted UTF-8 literal
    // A backslash makes the next character literal, so the first d is printed as it is and the
    // second becomes the day.
    EXPECT_EQ(Format(d, "\\d d"), "d 5");
    // The percent sign is not printed; it marks the letter after it as a custom token.
    EXPECT_EQ(Format(d, "%d"), "5");
    EXPECT_EQ(Format(d, "d"), "5");  // single letters are custom tokens here
    // Year 5 shows the three widths: padded to four digits, the last two digits, and no padding.
    EXPECT_EQ(Format(DateTime(5, 1, 1), "yyyy yy y"), "0005 05 5");
    // A capital T is not a token and passes through without quotes.
    EXPECT_EQ(Format(d, "yyyy-MM-ddTHH:mm:ss"), "2024-03-05T14:07:09");
    EXPECT_EQ(Format(d.SpecifyKind(DateTimeKind::Utc), "HH:mmK"), "14:07Z");
    EXPECT_EQ(d.ToString(), "03/05/2024 14:07:09");
    // An open quote, a backslash with nothing after it and eight f's, one more than the seven
    // decimals a tick can hold, are errors in the pattern itself.
    EXPECT_THROW(Format(d, "'open"), FormatError);
    EXPECT_THROW(Format(d, "ss\\"), FormatError);
    EXPECT_THROW(Format(d, "ffffffff"), FormatError);
}

TEST(DateTimeParse, CompactIsExactlyFourteenDigits) {
    DateTime out;
    ASSERT_TRUE(TryParseExact("20240305140709", DatePatterns::Compact, out));
    EXPECT_EQ(out, DateTime(2024, 3, 5, 14, 7, 9));
    // The kind is Unspecified unless the optional last argument names one.
    EXPECT_EQ(out.Kind(), DateTimeKind::Unspecified);
    // This text parses successfully into the same value that stands for "no date", so callers must
    // look at the return value, not at IsNone, to tell success from failure.
    ASSERT_TRUE(TryParseExact("00010101000000", DatePatterns::Compact, out));
    EXPECT_TRUE(out.IsNone());
    ASSERT_TRUE(TryParseExact("99991231235959", DatePatterns::Compact, out, DateTimeKind::Utc));
    EXPECT_EQ(out.Kind(), DateTimeKind::Utc);

    // Wrong lengths, fields out of range (month 13, February 30, hour 24, minute 60, second 60,
    // year 0), a letter, spaces, a sign, another layout and a full-width digit. The last literal
    // is split in two because a hex escape takes in every hex digit that follows it.
    for (const char* bad : {"", "2024030514070", "202403051407090", "20241305140709", "20240230000000",
                            "20230229000000", "20240305240000", "20240305146000", "20240305140760",
                            "2024030514070a", " 20240305140709", "20240305140709 ", "+2024030514070",
                            "00000101000000", "2024-03-05 14:0", "\xEF\xBC\x92" "0240305140709"}) {
        // Set again on each pass; otherwise the date cleared by the previous entry would make the
        // IsNone check pass on its own.
        out = DateTime(2024, 1, 1);
        EXPECT_FALSE(TryParseExact(bad, DatePatterns::Compact, out)) << bad;
        EXPECT_TRUE(out.IsNone()) << bad;
    }
}

TEST(DateTimeParse, TwoDigitYearIsThisCentury) {
    DateTime out;
    // A two-digit year is added to 2000 with no sliding window, so 00 to 99 mean 2000 to 2099.
    ASSERT_TRUE(TryParseExact("24-03-05 14:07:09", DatePatterns::ShortYear, out));
    EXPECT_EQ(out, DateTime(2024, 3, 5, 14, 7, 9));
    ASSERT_TRUE(TryParseExact("99-12-31 23:59:59", DatePatterns::ShortYear, out));
    EXPECT_EQ(out.Year(), 2099);  // not 1999
    ASSERT_TRUE(TryParseExact("30-01-01 00:00:00", DatePatterns::ShortYear, out));
    EXPECT_EQ(out.Year(), 2030);  // not 1930
    ASSERT_TRUE(TryParseExact("00-02-29 00:00:00", DatePatterns::ShortYear, out));
    EXPECT_EQ(out, DateTime(2000, 2, 29));
    // Each field takes exactly as many digits as its token has letters: after "20" the pattern
    // wants a dash but finds "24". The single-digit month and the T in place of the space fail for
    // the same strictness.
    EXPECT_FALSE(TryParseExact("2024-03-05 14:07:09", DatePatterns::ShortYear, out));
    EXPECT_FALSE(TryParseExact("24-3-05 14:07:09", DatePatterns::ShortYear, out));
    EXPECT_FALSE(TryParseExact("24-03-05T14:07:09", DatePatterns::ShortYear, out));
}

TEST(DateTimeParse, DottedPatterns) {
    DateTime out;
    ASSERT_TRUE(TryParseExact("2024.03.05-14:07", DatePatterns::DotDash, out));
    // The pattern has no seconds token, so the seconds become 0.
    EXPECT_EQ(out, DateTime(2024, 3, 5, 14, 7, 0));
    ASSERT_TRUE(TryParseExact("2024.03.05/14:07", DatePatterns::DotSlash, out));
    EXPECT_EQ(out, DateTime(2024, 3, 5, 14, 7, 0));
    // Separators are matched literally; a slash, dot or dash cannot stand in for another.
    EXPECT_FALSE(TryParseExact("2024.03.05/14:07", DatePatterns::DotDash, out));
    EXPECT_FALSE(TryParseExact("2024.03.05-14.07", DatePatterns::DotDash, out));
    EXPECT_FALSE(TryParseExact("2024/03/05-14:07", DatePatterns::DotDash, out));
    // With a list, one fitting pattern is enough: the first fails at the slash and the second
    // matches.
    EXPECT_TRUE(TryParseExact("2024.03.05/14:07", {DatePatterns::DotDash, DatePatterns::DotSlash}, out));
    EXPECT_FALSE(TryParseExact("nonsense", {DatePatterns::DotDash, DatePatterns::DotSlash}, out));
}

TEST_F(DateTimeClock, ParseTimeOnlyUsesToday) {
    // With a zero offset the local date equals the UTC date. At +9 hours, 20:00 UTC would already
    // be June 16 and the expected day would change.
    DeviceClock::SetLocalOffset(TimeSpan(0, 0, 0));
    DeviceClock::SetFixedUtc(DateTime(2030, 6, 15, 20, 0, 0, DateTimeKind::Utc));
    DateTime out;
    ASSERT_TRUE(TryParseExact("02:07:09", DatePatterns::Clock12, out));
    // Without date tokens the day comes from the device clock, but its 20:00 does not leak into
    // the time.
    EXPECT_EQ(out, DateTime(2030, 6, 15, 2, 7, 9));
    ASSERT_TRUE(TryParseExact("12:30:00", DatePatterns::Clock12, out));
    EXPECT_EQ(out.Hour(), 12);  // no marker: as written
    // With a marker, 12 AM becomes hour 0 and 1 pm becomes 13; the marker may be in either case.
    ASSERT_TRUE(TryParseExact("12:30:00 AM", "hh:mm:ss tt", out));
    EXPECT_EQ(out.Hour(), 0);
    ASSERT_TRUE(TryParseExact("01:30:00 pm", "hh:mm:ss tt", out));
    EXPECT_EQ(out.Hour(), 13);
    // 13 is beyond a 12-hour clock, and a lone 1 is too short for the two-digit hh.
    EXPECT_FALSE(TryParseExact("13:30:00", DatePatterns::Clock12, out));
    EXPECT_FALSE(TryParseExact("1:30:00", DatePatterns::Clock12, out));
    // Only some date fields: missing year is this year, missing day is 1.
    ASSERT_TRUE(TryParseExact("03", "MM", out));
    EXPECT_EQ(out, DateTime(2030, 3, 1));
}

TEST(DateTimeParse, OtherTokensRoundTrip) {
    const DateTime d(2024, 3, 5, 14, 7, 9, 45);
    // The patterns mix fixed and variable widths, month and weekday names, a marker, quoted text
    // and an escaped letter, so the parser must read back each form the formatter writes.
    for (std::string_view p : {"yyyyMMddHHmmss", "yyyy-MM-dd HH:mm:ss.fff", "dddd, MMMM d, yyyy h:mm:ss.FFF tt",
                               "d/M/yyyy H:m:s.fff", "'at' yyyy \\y MMM dd HH mm ss fff"}) {
        DateTime out;
        const std::string text = Format(d, p);
        ASSERT_TRUE(TryParseExact(text, p, out)) << p << " -> " << text;
        // Only patterns with f or F carry the 45 ms through the text; for the rest the best
        // possible result is the whole second.
        if (std::string_view(p).find('f') != std::string_view::npos ||
            std::string_view(p).find('F') != std::string_view::npos)
            EXPECT_EQ(out, d) << p;
        else
            EXPECT_EQ(out, DateTime(2024, 3, 5, 14, 7, 9)) << p;
    }
    DateTime out;
    // Weekday names match in either case but are also checked against the date: 2024-03-05 is a
    // Tuesday, so "Monday" is refused.
    EXPECT_TRUE(TryParseExact("tuesday 2024-03-05", "dddd yyyy-MM-dd", out));
    EXPECT_FALSE(TryParseExact("Monday 2024-03-05", "dddd yyyy-MM-dd", out));  // wrong weekday
    // An empty pattern consumes nothing, and leftover text makes the parse fail.
    EXPECT_FALSE(TryParseExact("2024", "", out));
}

// ---------------------------------------------------------------------------
// Device clock
// ---------------------------------------------------------------------------
TEST_F(DateTimeClock, FixedAdvanceAndOffset) {
    const DateTime start(2030, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    DeviceClock::SetFixedUtc(start);
    // Local time is UTC plus this offset, so 00:00 UTC reads 09:00 whatever the time zone of the
    // test machine.
    DeviceClock::SetLocalOffset(TimeSpan(9, 0, 0));
    EXPECT_TRUE(DeviceClock::IsFixed());
    EXPECT_EQ(DeviceClock::UtcNow(), start);
    EXPECT_EQ(DeviceClock::UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DeviceClock::Now(), DateTime(2030, 1, 1, 9, 0, 0));
    EXPECT_EQ(DeviceClock::Now().Kind(), DateTimeKind::Local);
    // Frozen.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The pause lets at least 2 ms, or 20,000 ticks, of real time pass, so a clock that still ran
    // would show it.
    EXPECT_EQ(DeviceClock::UtcNow(), start);

    DeviceClock::Advance(1.5);
    EXPECT_EQ(DeviceClock::UtcNow(), start.AddSeconds(1.5));
    EXPECT_EQ(DeviceClock::Now(), DateTime(2030, 1, 1, 9, 0, 1, 500));
    // Advances add up, in seconds or as a span; the four arguments here are days, hours, minutes
    // and seconds, so this is one day.
    DeviceClock::Advance(TimeSpan(1, 0, 0, 0));
    EXPECT_EQ(DeviceClock::UtcNow(), start.AddSeconds(1.5).AddDays(1));
    // Advance keeps single ticks, unlike AddSeconds, which would round this step to 0 ms.
    DeviceClock::Advance(1e-7);  // one tick
    EXPECT_EQ(DeviceClock::UtcNow().Ticks(), start.AddSeconds(1.5).AddDays(1).Ticks() + 1);

    // Setting the time again drops the advance.
    DeviceClock::SetFixedUtc(start);
    EXPECT_EQ(DeviceClock::UtcNow(), start);

    EXPECT_EQ(start.ToLocalTime(), DateTime(2030, 1, 1, 9, 0, 0));
    EXPECT_EQ(start.ToLocalTime().Kind(), DateTimeKind::Local);
    // A local value loses the offset (09:00 minus 9 hours is 00:00), while one that is already UTC
    // comes back unchanged.
    EXPECT_EQ(DateTime(2030, 1, 1, 9, 0, 0, DateTimeKind::Local).ToUniversalTime(), start);
    EXPECT_EQ(start.ToUniversalTime(), start);
    // Nine hours before tick 0 is out of range; this conversion stops at the minimum where plain
    // arithmetic throws.
    EXPECT_EQ(DateTime::MinValue.ToUniversalTime(), DateTime::MinValue);  // clamps
    EXPECT_EQ(Format(DateTime(2030, 1, 1, 9, 0, 0, DateTimeKind::Local), "zzz"), "+09:00");
}

TEST_F(DateTimeClock, AdvanceWhileFollowingTheSystemClock) {
    DeviceClock::Reset();
    EXPECT_FALSE(DeviceClock::IsFixed());
    // Reading the system clock before and after encloses the value under test, so no tolerance is
    // needed.
    const int64_t before = SystemUtcTicksNow();
    const int64_t now = DeviceClock::UtcNow().Ticks();
    const int64_t after = SystemUtcTicksNow();
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);

    DeviceClock::Advance(3600.0);
    const int64_t advanced = DeviceClock::UtcNow().Ticks();
    const int64_t sys = SystemUtcTicksNow();
    // The advance sits on top of the running clock. The two reads happen at different moments,
    // hence the tolerance of 5 seconds.
    EXPECT_NEAR(static_cast<double>(advanced - sys) / TimeSpan::TicksPerSecond, 3600.0, 5.0);
    // Local follows: Now - UtcNow is the offset either way.
    DeviceClock::SetLocalOffset(TimeSpan(-5, 0, 0));
    const DateTime local = DeviceClock::Now();
    const DateTime utc = DeviceClock::UtcNow();
    // With an offset of -5 hours UTC is ahead by 5. The 0.01 hours (36 seconds) allow for the time
    // between the two reads.
    EXPECT_NEAR((utc - local).TotalHours(), 5.0, 0.01);

    // Reset has to drop the advance as well, bringing the clock back to system time.
    DeviceClock::Reset();
    EXPECT_NEAR(static_cast<double>(DeviceClock::UtcNow().Ticks() - SystemUtcTicksNow()) / TimeSpan::TicksPerSecond,
                0.0, 5.0);
}

TEST_F(DateTimeClock, WorkerThreadReadsWhileMainAdvances) {
    // A fixed clock moves only through Advance, which makes both the order check and the final
    // value exact.
    DeviceClock::SetFixedUtc(DateTime(2030, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    std::atomic<bool> stop{false};
    std::atomic<bool> monotonic{true};
    std::thread worker([&] {
        int64_t last = 0;
        while (!stop.load()) {
            const int64_t t = DeviceClock::UtcNow().Ticks();
            // Time only moves forward here, so a smaller value than the last one would mean the
            // reader saw an inconsistent state.
            if (t < last) monotonic = false;
            last = t;
        }
    });
    // Each step of 0.001 s is 10,000 ticks; 2000 of them make exactly 2 seconds, so a lost or
    // inexact step shows up in the last check.
    for (int i = 0; i < 2000; ++i) DeviceClock::Advance(0.001);
    // Must come before the join, because the worker loops until it sees this flag.
    stop = true;
    worker.join();
    EXPECT_TRUE(monotonic.load());
    EXPECT_EQ(DeviceClock::UtcNow(), DateTime(2030, 1, 1, 0, 0, 2));
}
