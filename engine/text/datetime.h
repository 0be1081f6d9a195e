#pragma once
// DateTime / TimeSpan with the original runtime's rules (100 ns ticks since
// 0001-01-01 00:00, proleptic Gregorian), culture-independent patterns, and
// the injectable device clock.
//
// Rounding: AddSeconds(double) & co. and TimeSpan::FromSeconds(double) round
// to the nearest millisecond, halves away from zero, as the original runtime
// did. Differences of DateTimes are TimeSpans; TotalSeconds() is a double.
// RoundToSignificant7(float) (declared in engine/format.h) gives the float's
// 7-significant-digit value as a double, for code that fed float seconds
// through text.
//
// Errors: constructors and Add* throw std::out_of_range for results outside
// [MinValue, MaxValue] or NaN input, as the runtime threw
// ArgumentOutOfRangeException. Parsing never throws (TryParseExact).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/text/format.h"

namespace engine {

enum class DateTimeKind { Unspecified, Utc, Local };
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10000;
    static constexpr int64_t TicksPerSecond = TicksPerMillisecond * 1000;
    static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr int64_t TicksPerDay = TicksPerHour * 24;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
    // Rounded to the nearest millisecond, halves away from zero. Throw
    // std::out_of_range for NaN or overflow.
    static TimeSpan FromMilliseconds(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromDays(double value);

    static const TimeSpan Zero;
    static const TimeSpan MinValue;
    static const TimeSpan MaxValue;

    constexpr int64_t Ticks() const { return ticks_; }
    // Components (negative for negative spans, like the runtime).
    constexpr int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>((ticks_ / TicksPerHour) % 24); }
    constexpr int Minutes() const { return static_cast<int>((ticks_ / TicksPerMinute) % 60); }
    constexpr int Seconds() const { return static_cast<int>((ticks_ / TicksPerSecond) % 60); }
    constexpr int Milliseconds() const { return static_cast<int>((ticks_ / TicksPerMillisecond) % 1000); }

    // ticks * (1 / TicksPerX), exactly as the original runtime computed them.
    double TotalDays() const;
    double TotalHours() const;
    double TotalMinutes() const;
    double TotalSeconds() const;
    double TotalMilliseconds() const;  // clamped to the int64 millisecond range like the runtime

    TimeSpan Duration() const;  // absolute value; throws std::overflow_error for MinValue
    TimeSpan operator-() const;  // throws std::overflow_error for MinValue
    TimeSpan operator+(TimeSpan o) const;  // throws std::overflow_error on overflow
    TimeSpan operator-(TimeSpan o) const;
    TimeSpan& operator+=(TimeSpan o) { return *this = *this + o; }
    TimeSpan& operator-=(TimeSpan o) { return *this = *this - o; }
    constexpr bool operator==(const TimeSpan&) const = default;
    constexpr auto operator<=>(const TimeSpan&) const = default;

    // "[-][d.]hh:mm:ss[.fffffff]" like the runtime's constant format.
    std::string ToString() const;

private:
    int64_t ticks_ = 0;
};

inline constexpr TimeSpan TimeSpan::Zero{0};
inline constexpr TimeSpan TimeSpan::MinValue{INT64_MIN};
inline constexpr TimeSpan TimeSpan::MaxValue{INT64_MAX};

class DateTime {
public:
    static constexpr int64_t MinTicks = 0;
    static constexpr int64_t MaxTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999

    // MinValue (0001-01-01 00:00:00), which the game uses for "none".
    constexpr DateTime() = default;
    // Throws std::out_of_range outside [MinTicks, MaxTicks].
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Throw std::out_of_range for an invalid date or time.
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);
    // Non-throwing construction; false (and MinValue) for an invalid date/time.
    static bool TryCreate(int year, int month, int day, int hour, int minute, int second, int millisecond,
                          DateTimeKind kind, DateTime& out);

    static const DateTime MinValue;
    static const DateTime MaxValue;

    static bool IsLeapYear(int year);        // false outside 1..9999
    static int DaysInMonth(int year, int month);  // 0 for an invalid year/month

    constexpr int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }
    // The game's "no date": MinValue.
    constexpr bool IsNone() const { return ticks_ == 0; }

    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;  // 1..366
    engine::DayOfWeek DayOfWeek() const;
    int Hour() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMinute) % 60); }
    int Second() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerSecond) % 60); }
    int Millisecond() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMillisecond) % 1000); }
    DateTime Date() const;  // midnight of the same day, same kind
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    // All throw std::out_of_range when the result leaves [MinValue, MaxValue]
    // (or the argument is NaN). The double versions round to the nearest
    // millisecond, halves away from zero.
    DateTime Add(TimeSpan span) const;
    DateTime AddTicks(int64_t ticks) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    DateTime AddMonths(int months) const;  // day clamped to the month's length
    DateTime AddYears(int years) const;    // 29 Feb -> 28 Feb in common years

    DateTime SpecifyKind(DateTimeKind kind) const;
    // Conversions use DeviceClock::LocalOffset() (the current offset). Local
    // values are unchanged by ToLocalTime, UTC ones by ToUniversalTime;
    // Unspecified counts as the other kind (the runtime's rule). Results clamp
    // to [MinValue, MaxValue].
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // See Format(DateTime, pattern).
    std::string ToString(std::string_view pattern) const;
    // "MM/dd/yyyy HH:mm:ss" (the invariant culture's general pattern).
    std::string ToString() const;

    TimeSpan operator-(const DateTime& o) const { return TimeSpan(ticks_ - o.ticks_); }
    DateTime operator+(TimeSpan s) const { return Add(s); }
    DateTime operator-(TimeSpan s) const;
    DateTime& operator+=(TimeSpan s) { return *this = Add(s); }
    DateTime& operator-=(TimeSpan s) { return *this = *this - s; }
    // Equality and order compare ticks only, not the kind (the runtime's rule).
    constexpr bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
    constexpr auto operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }

private:
    struct Raw {};
    constexpr DateTime(Raw, int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {}
    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

inline constexpr DateTime DateTime::MinValue{};
inline constexpr DateTime DateTime::MaxValue{DateTime::Raw{}, DateTime::MaxTicks, DateTimeKind::Unspecified};

// The game's fixed patterns. Culture-independent: ':' and '/' are literal.
namespace DatePatterns {
inline constexpr std::string_view Compact = "yyyyMMddHHmmss";       // save stamps, 14 digits exactly
inline constexpr std::string_view ShortYear = "yy-MM-dd HH:mm:ss";  // parses as 20yy
inline constexpr std::string_view DotDash = "yyyy.MM.dd-HH:mm";
inline constexpr std::string_view DotSlash = "yyyy.MM.dd/HH:mm";
inline constexpr std::string_view Clock12 = "hh:mm:ss";  // 12-hour clock without AM/PM: 00:.. shows as 12
}  // namespace DatePatterns

// Custom date-time pattern, invariant names. Tokens: yyyy (yyy, yyyyy...), yy,
// y, MMMM, MMM, MM, M, dddd, ddd, dd, d, HH, H, hh, h, mm, m, ss, s, f..fffffff,
// F..FFFFFFF, tt, t, z/zz/zzz (local offset), K; 'quoted' or "quoted" text,
// \c for a literal c, %c for a single-letter token; everything else (':', '/',
// '-', '.', ' ', 'T' ...) is literal. Single-letter patterns are custom too
// ("d" is the day number, not a standard format). Throws FormatError for an
// unterminated quote, a trailing '\' or more than 7 'f's.
std::string Format(const DateTime& value, std::string_view pattern);

// Exact parse, never throws. The whole text must match the pattern: yyyy is
// exactly 4 digits, two-letter tokens exactly 2 digits, one-letter numeric
// tokens 1-2 digits, f..f exactly that many digits, names in any case,
// literals exactly; no surrounding white space; the date must be valid.
// "yy" reads as 2000 + yy: the game's clock must not jump back a century (the
// runtime's 1930-2029 window would turn "30" into 1930).
// "hh"/"h" without "tt" take the hour as written (0-12; "12" stays 12).
// A pattern without date fields takes today's date (DeviceClock::Now()); with
// only some, a missing year is this year and a missing month/day is 1.
// On failure out is MinValue.
bool TryParseExact(std::string_view text, std::string_view pattern, DateTime& out,
                   DateTimeKind kind = DateTimeKind::Unspecified);
// Tries each pattern in order.
bool TryParseExact(std::string_view text, std::initializer_list<std::string_view> patterns, DateTime& out,
                   DateTimeKind kind = DateTimeKind::Unspecified);

// The device's clocks, injectable for tests and the script runner. By default
// UtcNow() follows std::chrono::system_clock and Now() adds the system's
// current local offset. All functions are thread-safe.
class DeviceClock {
public:
    static DateTime UtcNow();  // kind Utc
    static DateTime Now();     // UtcNow() + LocalOffset(), kind Local
    static TimeSpan LocalOffset();

    // Freezes UtcNow() at `utc` (its ticks are taken as UTC whatever its kind)
    // and clears any Advance() offset.
    static void SetFixedUtc(DateTime utc);
    // Moves both UtcNow() and Now() forward (or back) by that much, frozen or
    // following the system clock (kept as an added offset). Rounded to the
    // nearest tick; NaN is ignored.
    static void Advance(double seconds);
    static void Advance(TimeSpan span);
    // Overrides the local offset (otherwise the system's).
    static void SetLocalOffset(TimeSpan offset);
    // Back to the system clock and offset, no added offset.
    static void Reset();
    static bool IsFixed();
};

}  // namespace engine
