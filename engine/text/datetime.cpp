/*
 * Converts between calendar fields, text and a 64-bit count of 100 ns ticks since 1 January of
 * year 1, and supplies an adjustable clock. Dates are stored as ticks and split into year, month
 * and day only on request, so arithmetic is integer addition plus range checks. FormatInto and
 * ParseInto walk the same pattern letters in opposite directions, and TryParseExact turns the
 * collected fields into a date, filling gaps from DeviceClock. DeviceClock combines a base time,
 * an advance and a local offset under one mutex, and the conversions between UTC and local time
 * use that offset.
 */
#include "engine/text/datetime.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>
#include <stdexcept>

#include "engine/text/text.h"

namespace engine {

namespace {

constexpr int64_t kTicksPerMs = TimeSpan::TicksPerMillisecond;
constexpr int64_t kTicksPerSecond = TimeSpan::TicksPerSecond;
constexpr int64_t kTicksPerDay = TimeSpan::TicksPerDay;
// The cycle lengths nest: 1461 is 4 * 365 + 1, 36524 is 25 * 1461 - 1 for the century year without
// a leap day, and 146097 is 4 * 36524 + 1.
constexpr int kDaysPer400Years = 146097;
constexpr int kDaysPer100Years = 36524;
constexpr int kDaysPer4Years = 1461;
constexpr int kDaysPerYear = 365;
constexpr int64_t kMaxMillis = int64_t{3652059} * 86400000;  // DaysTo10000 * MillisPerDay
// Ticks from 1 January of year 1 to 1 January 1970, which is 719162 days.
constexpr int64_t kUnixEpochTicks = 621355968000000000;

// Days before each month, so entry month - 1 is where a month starts and entry month is where it
// ends. The thirteenth entry is the length of the year, which lets December use the same
// subtraction.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
const char* const kMonthAbbr[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Sunday comes first because the weekday number used as the index counts from Sunday as 0.
const char* const kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kDayAbbr[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

[[noreturn]] void OutOfRange(const char* what) { throw std::out_of_range(what); }

bool LeapYear(int y) { return (y % 4 == 0) && (y % 100 != 0 || y % 400 == 0); }

// Counts whole days before the date: 365 per past year plus the leap days among them. For 1 March
// 2000, y is 1999, giving 729635 + 499 - 19 + 4 + 60 = 730179. On failure ticks is left untouched.
bool DateToTicks(int year, int month, int day, int64_t& ticks) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
    const int* days = LeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    if (day < 1 || day > days[month] - days[month - 1]) return false;
    const int64_t y = year - 1;
    const int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
    ticks = n * kTicksPerDay;
    return true;
}

// The upper limits are exclusive, so 24:00:00 and a leap second written as 60 are both refused.
bool TimeToTicks(int hour, int minute, int second, int64_t& ticks) {
    if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60) return false;
    ticks = (int64_t{hour} * 3600 + int64_t{minute} * 60 + second) * kTicksPerSecond;
    return true;
}

struct Civil {
    int year, month, day, dayOfYear;
};

// Peels off 400-, 100-, 4- and 1-year cycles from the day number. For 29 February 2000, day 730178
// splits into 4, 3, 24 and 3 with 59 left, giving 1600 + 300 + 96 + 3 + 1 = 2000. The ticks must
// not be negative.
Civil CivilFromTicks(int64_t ticks) {
    int n = static_cast<int>(ticks / kTicksPerDay);
    const int y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    int y100 = n / kDaysPer100Years;
    // The last day of a 400-year cycle, 146096, divides to 4 because the fourth century is a day
    // longer. It belongs to century 3.
    if (y100 == 4) y100 = 3;
    n -= y100 * kDaysPer100Years;
    const int y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    int y1 = n / kDaysPerYear;
    // The same case for the last day of a leap year: 1460 / 365 is 4, but the day is still in the
    // fourth year, as day 365.
    if (y1 == 4) y1 = 3;
    n -= y1 * kDaysPerYear;
    Civil c;
    c.year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    c.dayOfYear = n + 1;
    // The fourth year of a group is leap unless it closes a century (y4 is 24), and then only in
    // the last century of the 400.
    const bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
    const int* days = leap ? kDaysToMonth366 : kDaysToMonth365;
    // No month is longer than 31 days, so dividing by 32 gives a first guess that is never too
    // late, and the loop steps forward from it. For 59 in a leap year the guess is 2, which is
    // already right, and the day is 59 - 31 + 1 = 29.
    int m = (n >> 5) + 1;
    while (n >= days[m]) ++m;
    c.month = m;
    c.day = n - days[m - 1] + 1;
    return c;
}

int64_t ClampTicks(int64_t t) { return t < DateTime::MinTicks ? DateTime::MinTicks : t > DateTime::MaxTicks ? DateTime::MaxTicks : t; }

// Saturates instead of wrapping. Overflow needs both operands to have the same sign, so the sign
// of b tells which end was passed.
int64_t ClampedAdd(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
    return r;
}

// The runtime's TimeSpan.Interval: value * scale, +-0.5, truncated (so halves
// round away from zero), in milliseconds.
TimeSpan Interval(double value, double scale) {
    // NaN has to be caught here, because the range comparison below is false for it and the cast
    // to an integer would be undefined.
    if (std::isnan(value)) OutOfRange("TimeSpan: value is NaN");
    const double tmp = value * scale;
    const double millis = tmp + (value >= 0 ? 0.5 : -0.5);
    if (millis > static_cast<double>(INT64_MAX / kTicksPerMs) || millis < static_cast<double>(INT64_MIN / kTicksPerMs))
        OutOfRange("TimeSpan overflowed because the duration is too long");
    // The cast drops everything below a millisecond, so FromMilliseconds(2.5) gives 3 ms and
    // FromMilliseconds(0.4) gives zero.
    return TimeSpan(static_cast<int64_t>(millis) * kTicksPerMs);
}

}  // namespace

// ---------------------------------------------------------------------------
// TimeSpan
// ---------------------------------------------------------------------------
TimeSpan::TimeSpan(int hours, int minutes, int seconds) {
    // Widened to 64 bits before multiplying, so no int arguments can overflow the sum. Parts may
    // be negative or exceed their usual range: 90 minutes gives 1:30:00.
    const int64_t total = int64_t{hours} * 3600 + int64_t{minutes} * 60 + seconds;
    // Tested against the divided limit before multiplying, as a test afterwards would come too
    // late.
    if (total > INT64_MAX / TicksPerSecond || total < INT64_MIN / TicksPerSecond) OutOfRange("TimeSpan too long");
    ticks_ = total * TicksPerSecond;
}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    const int64_t totalMs =
        ((int64_t{days} * 3600 * 24 + int64_t{hours} * 3600 + int64_t{minutes} * 60 + seconds) * 1000) + milliseconds;
    if (totalMs > INT64_MAX / TicksPerMillisecond || totalMs < INT64_MIN / TicksPerMillisecond)
        OutOfRange("TimeSpan too long");
    ticks_ = totalMs * TicksPerMillisecond;
}

TimeSpan TimeSpan::FromMilliseconds(double value) { return Interval(value, 1); }
TimeSpan TimeSpan::FromSeconds(double value) { return Interval(value, 1000); }
TimeSpan TimeSpan::FromMinutes(double value) { return Interval(value, 60000); }
TimeSpan TimeSpan::FromHours(double value) { return Interval(value, 3600000); }
TimeSpan TimeSpan::FromDays(double value) { return Interval(value, 86400000); }

double TimeSpan::TotalDays() const { return static_cast<double>(ticks_) * (1.0 / TicksPerDay); }
double TimeSpan::TotalHours() const { return static_cast<double>(ticks_) * (1.0 / TicksPerHour); }
double TimeSpan::TotalMinutes() const { return static_cast<double>(ticks_) * (1.0 / TicksPerMinute); }
double TimeSpan::TotalSeconds() const { return static_cast<double>(ticks_) * (1.0 / TicksPerSecond); }
// The limits are the whole milliseconds that fit in the tick range, the same ones Interval checks
// against, so rounding in the double cannot carry the result past them.
double TimeSpan::TotalMilliseconds() const {
    const double t = static_cast<double>(ticks_) * (1.0 / TicksPerMillisecond);
    constexpr double maxMs = static_cast<double>(INT64_MAX / TicksPerMillisecond);
    constexpr double minMs = static_cast<double>(INT64_MIN / TicksPerMillisecond);
    return t > maxMs ? maxMs : t < minMs ? minMs : t;
}

TimeSpan TimeSpan::Duration() const {
    // The smallest 64-bit value has no positive counterpart, so negating it would overflow.
    if (ticks_ == INT64_MIN) throw std::overflow_error("The duration cannot be returned for TimeSpan.MinValue");
    return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

TimeSpan TimeSpan::operator-() const {
    if (ticks_ == INT64_MIN) throw std::overflow_error("Negating the minimum value of a TimeSpan is invalid");
    return TimeSpan(-ticks_);
}

TimeSpan TimeSpan::operator+(TimeSpan o) const {
    int64_t r;
    if (__builtin_add_overflow(ticks_, o.ticks_, &r)) throw std::overflow_error("TimeSpan overflowed");
    return TimeSpan(r);
}

TimeSpan TimeSpan::operator-(TimeSpan o) const {
    int64_t r;
    if (__builtin_sub_overflow(ticks_, o.ticks_, &r)) throw std::overflow_error("TimeSpan overflowed");
    return TimeSpan(r);
}

// Writes an optional minus sign, the days and a dot when there are any, then hh:mm:ss, and seven
// fraction digits only if the fraction is not zero. One day, two hours and 1 ms gives
// 1.02:00:00.0010000.
std::string TimeSpan::ToString() const {
    std::string out;
    const bool neg = ticks_ < 0;
    // Negated as unsigned, which yields the right magnitude even for the smallest value.
    const uint64_t mag = neg ? 0 - static_cast<uint64_t>(ticks_) : static_cast<uint64_t>(ticks_);
    const uint64_t days = mag / TicksPerDay;
    const uint64_t rest = mag % TicksPerDay;
    // Writes exactly two digits, so v must be below 100. The callers pass hours below 24 and
    // minutes and seconds below 60.
    auto two = [&](uint64_t v) {
        out.push_back(static_cast<char>('0' + v / 10));
        out.push_back(static_cast<char>('0' + v % 10));
    };
    if (neg) out.push_back('-');
    if (days) out += ToText(days) + ".";
    two(rest / TicksPerHour);
    out.push_back(':');
    two(rest / TicksPerMinute % 60);
    out.push_back(':');
    two(rest / TicksPerSecond % 60);
    const uint64_t frac = rest % TicksPerSecond;
    if (frac) {
        std::string f = ToText(frac);
        out.push_back('.');
        // The fraction is below one second and so has at most seven digits, which keeps this
        // subtraction from wrapping. For 1 ms, 10000 has five digits and gets two zeros in front.
        out.append(7 - f.size(), '0');
        out += f;
    }
    return out;
}

// ---------------------------------------------------------------------------
// DateTime
// ---------------------------------------------------------------------------
DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    if (ticks < MinTicks || ticks > MaxTicks) OutOfRange("DateTime: ticks out of range");
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind) : DateTime(year, month, day, 0, 0, 0, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

// Shares its checks with TryCreate, which writes straight into the object under construction. A
// failure becomes an exception, so no half-built value escapes.
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind) {
    if (!TryCreate(year, month, day, hour, minute, second, millisecond, kind, *this))
        OutOfRange("DateTime: year, month, day, hour, minute, second or millisecond out of range");
}

// The non-throwing way to build a date. out is reset before the checks, so on failure it holds a
// default DateTime rather than its earlier value.
bool DateTime::TryCreate(int year, int month, int day, int hour, int minute, int second, int millisecond,
                         DateTimeKind kind, DateTime& out) {
    int64_t date = 0, time = 0;
    out = DateTime();
    if (!DateToTicks(year, month, day, date) || !TimeToTicks(hour, minute, second, time)) return false;
    if (millisecond < 0 || millisecond >= 1000) return false;
    // Each part has been checked by now, so the latest possible sum is the last millisecond of
    // year 9999, and the range needs no second test.
    out = DateTime(Raw{}, date + time + int64_t{millisecond} * kTicksPerMs, kind);
    return true;
}

// Years outside 1 to 9999 answer false here and 0 in DaysInMonth; neither throws.
bool DateTime::IsLeapYear(int year) { return year >= 1 && year <= 9999 && LeapYear(year); }

int DateTime::DaysInMonth(int year, int month) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return 0;
    const int* days = LeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return days[month] - days[month - 1];
}

// Each of these getters splits the ticks again, so code that needs several fields does better to
// call CivilFromTicks once, as FormatInto does.
int DateTime::Year() const { return CivilFromTicks(ticks_).year; }
int DateTime::Month() const { return CivilFromTicks(ticks_).month; }
int DateTime::Day() const { return CivilFromTicks(ticks_).day; }
int DateTime::DayOfYear() const { return CivilFromTicks(ticks_).dayOfYear; }
engine::DayOfWeek DateTime::DayOfWeek() const {
    // Day 0 was a Monday, so adding 1 makes Monday 1 and Sunday 0. For 1 January 1970, (719162 +
    // 1) % 7 is 4, a Thursday.
    return static_cast<engine::DayOfWeek>((ticks_ / kTicksPerDay + 1) % 7);
}
DateTime DateTime::Date() const { return DateTime(Raw{}, ticks_ - ticks_ % kTicksPerDay, kind_); }

DateTime DateTime::AddTicks(int64_t ticks) const {
    // Compares with the room left on either side instead of adding first, because the sum itself
    // could overflow. The other Add methods come through here or check the year themselves.
    if (ticks > MaxTicks - ticks_ || ticks < MinTicks - ticks_)
        OutOfRange("The added or subtracted value results in an un-representable DateTime");
    return DateTime(Raw{}, ticks_ + ticks, kind_);
}

DateTime DateTime::Add(TimeSpan span) const { return AddTicks(span.Ticks()); }

DateTime DateTime::operator-(TimeSpan s) const {
    // Refused before the negation below, which would overflow for this one value.
    if (s.Ticks() == INT64_MIN) OutOfRange("The added or subtracted value results in an un-representable DateTime");
    return AddTicks(-s.Ticks());
}

namespace {
// The runtime's DateTime.Add(double value, int scale).
int64_t MillisToAdd(double value, double scale) {
    const double x = value * scale + (value >= 0 ? 0.5 : -0.5);
    // Written as a negated range test so that NaN, for which both comparisons are false, also
    // throws. The limit keeps the callers' multiplication by ticks per millisecond within 64 bits.
    if (!(x > -static_cast<double>(kMaxMillis) && x < static_cast<double>(kMaxMillis)))
        OutOfRange("The added or subtracted value results in an un-representable DateTime");
    return static_cast<int64_t>(x);
}
}  // namespace

DateTime DateTime::AddMilliseconds(double value) const { return AddTicks(MillisToAdd(value, 1) * kTicksPerMs); }
DateTime DateTime::AddSeconds(double value) const { return AddTicks(MillisToAdd(value, 1000) * kTicksPerMs); }
DateTime DateTime::AddMinutes(double value) const { return AddTicks(MillisToAdd(value, 60000) * kTicksPerMs); }
DateTime DateTime::AddHours(double value) const { return AddTicks(MillisToAdd(value, 3600000) * kTicksPerMs); }
DateTime DateTime::AddDays(double value) const { return AddTicks(MillisToAdd(value, 86400000) * kTicksPerMs); }

// Moves by calendar months, keeping the time of day and the kind. A day the target month lacks
// becomes its last day, so 31 January plus one month is 28 or 29 February, and going back does not
// restore the 31st.
DateTime DateTime::AddMonths(int months) const {
    if (months < -120000 || months > 120000) OutOfRange("DateTime.AddMonths: months out of range");
    const Civil c = CivilFromTicks(ticks_);
    int y = c.year, m = c.month, d = c.day;
    // A zero-based month index relative to January of the starting year. Zero or more means the
    // same year or a later one.
    const int i = m - 1 + months;
    if (i >= 0) {
        m = i % 12 + 1;
        y = y + i / 12;
    } else {
        // C++ division truncates toward zero, so negative indexes need shifting. From January, -1
        // month gives i = -1: the month is 12 + 0 = 12 and the year changes by -12 / 12 = -1.
        m = 12 + (i + 1) % 12;
        y = y + (i - 11) / 12;
    }
    if (y < 1 || y > 9999) OutOfRange("The added or subtracted value results in an un-representable DateTime");
    const int dim = DaysInMonth(y, m);
    if (d > dim) d = dim;
    int64_t date = 0;
    // The result needs no test, since year, month and day have all been brought into range above.
    DateToTicks(y, m, d, date);
    return DateTime(Raw{}, date + ticks_ % kTicksPerDay, kind_);
}

DateTime DateTime::AddYears(int years) const {
    // Checked before multiplying, so that years * 12 cannot overflow and stays within the limits
    // of AddMonths. From 29 February, a target year without a leap day gives 28 February.
    if (years < -10000 || years > 10000) OutOfRange("DateTime.AddYears: years out of range");
    return AddMonths(years * 12);
}

// Changes only the label; the ticks are not shifted, unlike in ToUniversalTime and ToLocalTime.
DateTime DateTime::SpecifyKind(DateTimeKind kind) const { return DateTime(Raw{}, ticks_, kind); }

// Every kind but Utc is treated as local time. The offset is the one DeviceClock reports at the
// moment of the call, and a result beyond the calendar's ends is clamped rather than thrown.
DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    const int64_t t = ClampTicks(ClampedAdd(ticks_, -DeviceClock::LocalOffset().Ticks()));
    return DateTime(Raw{}, t, DateTimeKind::Utc);
}

// The mirror image: every kind but Local is treated as UTC. A value with neither label is
// therefore shifted by both conversions, so label it first with SpecifyKind if its meaning is
// known.
DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    const int64_t t = ClampTicks(ClampedAdd(ticks_, DeviceClock::LocalOffset().Ticks()));
    return DateTime(Raw{}, t, DateTimeKind::Local);
}

std::string DateTime::ToString(std::string_view pattern) const { return Format(*this, pattern); }
std::string DateTime::ToString() const { return Format(*this, "MM/dd/yyyy HH:mm:ss"); }

// ---------------------------------------------------------------------------
// Patterns
// ---------------------------------------------------------------------------
namespace {

// Length of the run of equal characters starting at i, which must be inside the pattern. The run
// length selects the form, as in d, dd, ddd and dddd.
int RepeatCount(std::string_view p, size_t i) {
    size_t j = i;
    while (j < p.size() && p[j] == p[i]) ++j;
    return static_cast<int>(j - i);
}

// The minus sign does not count towards minDigits: -5 with two digits becomes -05.
void AppendPadded(std::string& out, int64_t value, int minDigits) {
    std::string s = ToText(value < 0 ? -value : value);
    if (value < 0) out.push_back('-');
    for (int k = static_cast<int>(s.size()); k < minDigits; ++k) out.push_back('0');
    out += s;
}

// For an offset of five and a half hours, one letter gives +5, two give +05 and three or more give
// +05:30. The shorter forms leave out the minutes.
void AppendOffset(std::string& out, int64_t offsetTicks, int tokenLen) {
    const bool neg = offsetTicks < 0;
    const int64_t mag = neg ? -offsetTicks : offsetTicks;
    const int64_t hours = mag / TimeSpan::TicksPerHour;
    const int64_t minutes = mag / TimeSpan::TicksPerMinute % 60;
    out.push_back(neg ? '-' : '+');
    if (tokenLen <= 1) {
        AppendPadded(out, hours, 1);
    } else {
        AppendPadded(out, hours, 2);
        if (tokenLen >= 3) {
            out.push_back(':');
            AppendPadded(out, minutes, 2);
        }
    }
}

// Appends to out one pattern token at a time. Each case sets len to the pattern characters it
// used, and the step at the bottom moves past them. A malformed pattern throws, possibly after
// part of the text has been appended.
void FormatInto(std::string& out, const DateTime& dt, std::string_view p) {
    const Civil c = CivilFromTicks(dt.Ticks());
    size_t i = 0;
    while (i < p.size()) {
        const char ch = p[i];
        int len = 1;
        switch (ch) {
            case 'y':
                len = RepeatCount(p, i);
                // For 2005, y gives 5, yy gives 05 and yyyy gives 2005.
                if (len <= 2) AppendPadded(out, c.year % 100, len);
                else AppendPadded(out, c.year, len);
                break;
            case 'M':
                len = RepeatCount(p, i);
                if (len <= 2) AppendPadded(out, c.month, len);
                else out += (len == 3 ? kMonthAbbr : kMonthNames)[c.month - 1];
                break;
            case 'd':
                len = RepeatCount(p, i);
                if (len <= 2) AppendPadded(out, c.day, len);
                else out += (len == 3 ? kDayAbbr : kDayNames)[static_cast<int>(dt.DayOfWeek())];
                break;
            case 'h': {
                len = RepeatCount(p, i);
                int h = dt.Hour() % 12;
                // Midnight and noon both leave 0 after the modulo, and a 12-hour clock shows them
                // as 12.
                if (h == 0) h = 12;
                AppendPadded(out, h, std::min(len, 2));
                break;
            }
            case 'H':
                len = RepeatCount(p, i);
                AppendPadded(out, dt.Hour(), std::min(len, 2));
                break;
            case 'm':
                len = RepeatCount(p, i);
                AppendPadded(out, dt.Minute(), std::min(len, 2));
                break;
            case 's':
                len = RepeatCount(p, i);
                AppendPadded(out, dt.Second(), std::min(len, 2));
                break;
            case 'f':
            case 'F': {
                len = RepeatCount(p, i);
                // A tick is the seventh decimal of a second, so there are no further digits to
                // print.
                if (len > 7) throw FormatError("Input string was not in a correct format: too many '" +
                                               std::string(1, ch) + "'");
                int64_t frac = dt.Ticks() % kTicksPerSecond;
                // Cuts the fraction to the wanted digits without rounding: 1234567 with fff is
                // divided four times and gives 123. Rounding up could otherwise need a carry into
                // the seconds.
                for (int k = len; k < 7; ++k) frac /= 10;
                if (ch == 'f') {
                    AppendPadded(out, frac, len);
                } else {
                    std::string s;
                    // Padded first so that leading zeros survive while trailing ones are dropped:
                    // 50 ms with FFF is 050 and becomes 05.
                    AppendPadded(s, frac, len);
                    while (!s.empty() && s.back() == '0') s.pop_back();
                    if (s.empty()) {
                        // With nothing left of the fraction, a dot just written goes too, so
                        // ss.FFF prints 07 rather than 07. with a dangling dot.
                        if (!out.empty() && out.back() == '.') out.pop_back();
                    } else {
                        out += s;
                    }
                }
                break;
            }
            case 't':
                len = RepeatCount(p, i);
                if (len == 1) out.push_back(dt.Hour() < 12 ? 'A' : 'P');
                else out += dt.Hour() < 12 ? "AM" : "PM";
                break;
            case 'z':
                len = RepeatCount(p, i);
                AppendOffset(out, dt.Kind() == DateTimeKind::Utc ? 0 : DeviceClock::LocalOffset().Ticks(), len);
                break;
            case 'K':
                // Utc prints Z and Local prints the offset with minutes; a value of neither kind
                // prints nothing. Repeats are not grouped, so each K is handled separately.
                if (dt.Kind() == DateTimeKind::Utc) out.push_back('Z');
                else if (dt.Kind() == DateTimeKind::Local) AppendOffset(out, DeviceClock::LocalOffset().Ticks(), 3);
                break;
            case '\'':
            case '"': {
                size_t j = i + 1;
                while (j < p.size() && p[j] != ch) {
                    // Inside quotes a backslash makes the next character literal, which allows the
                    // quote character itself to appear.
                    if (p[j] == '\\' && j + 1 < p.size()) ++j;
                    out.push_back(p[j++]);
                }
                if (j >= p.size()) throw FormatError("Cannot find a matching quote character in a date pattern");
                // Covers both quote marks as well as the text between them.
                len = static_cast<int>(j - i + 1);
                break;
            }
            case '\\':
                if (i + 1 >= p.size()) throw FormatError("Invalid date pattern: trailing '\\'");
                out.push_back(p[i + 1]);
                len = 2;
                break;
            case '%':
                if (i + 1 >= p.size() || p[i + 1] == '%') throw FormatError("Invalid date pattern: bad '%'");
                // Formats the one following character as a pattern of its own, so %h gives the
                // same as a single h. Rejecting %% above keeps this to one level of recursion.
                FormatInto(out, dt, p.substr(i + 1, 1));
                len = 2;
                break;
            // Everything else is copied as it stands, including the slash and colon, which do not
            // vary with a locale.
            default: out.push_back(ch); break;
        }
        i += static_cast<size_t>(len);
    }
}

// --- parsing ---------------------------------------------------------------
struct Fields {
    int year = -1, month = -1, day = -1;
    int hour = -1, minute = -1, second = -1;
    int64_t fraction = -1;  // ticks
    int hour12 = -1;        // from h/hh
    int ampm = -1;          // 0 AM, 1 PM
    int dayOfWeek = -1;
};

// A field may occur twice in a pattern, but both readings must agree; otherwise the parse fails.
bool SetField(int& field, int value) {
    if (field >= 0 && field != value) return false;
    field = value;
    return true;
}

// Takes as many digits as it can up to maxLen, so the pattern Md reads 111 as month 11, day 1. pos
// moves even on failure, which is harmless because the callers then give up. maxLen must stay at 9
// or less for the value to fit an int.
bool ReadDigits(std::string_view text, size_t& pos, int minLen, int maxLen, int& value) {
    int n = 0;
    int v = 0;
    while (n < maxLen && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        v = v * 10 + (text[pos] - '0');
        ++pos;
        ++n;
    }
    if (n < minLen) return false;
    value = v;
    return true;
}

// Ignores case and prefers the longest matching name. index is zero-based, and both it and pos are
// left alone when nothing matches.
bool ReadName(std::string_view text, size_t& pos, const char* const* names, int count, int& index) {
    size_t bestLen = 0;
    int best = -1;
    for (int k = 0; k < count; ++k) {
        std::string_view name = names[k];
        if (name.size() > bestLen && text.size() - pos >= name.size() &&
            EqualsIgnoreCase(text.substr(pos, name.size()), name)) {
            best = k;
            bestLen = name.size();
        }
    }
    if (best < 0) return false;
    index = best;
    pos += bestLen;
    return true;
}

// The counterpart of FormatInto: it consumes text at pos while walking the pattern. A false return
// can leave pos and the fields partly updated, so the caller must discard them. Most values are
// only collected here; TryParseExact checks their ranges.
bool ParseInto(std::string_view text, size_t& pos, std::string_view p, Fields& f) {
    size_t i = 0;
    while (i < p.size()) {
        const char ch = p[i];
        int len = 1;
        int v = 0;
        switch (ch) {
            case 'y':
                len = RepeatCount(p, i);
                if (len <= 2) {
                    if (!ReadDigits(text, pos, len, 2, v)) return false;
                    // Two-digit years are this century: the game's clock must not
                    // jump back a hundred years (the runtime's 1930-2029 window).
                    v += 2000;
                } else if (len == 3) {
                    if (!ReadDigits(text, pos, 3, 4, v)) return false;
                } else {
                    // Four or more letters demand exactly that many digits. The limit of 9 keeps
                    // ReadDigits from overflowing.
                    if (len > 9 || !ReadDigits(text, pos, len, len, v)) return false;
                }
                if (!SetField(f.year, v)) return false;
                break;
            case 'M':
                len = RepeatCount(p, i);
                if (len <= 2) {
                    if (!ReadDigits(text, pos, len, 2, v)) return false;
                } else {
                    if (!ReadName(text, pos, len == 3 ? kMonthAbbr : kMonthNames, 12, v)) return false;
                    // The name tables start at 0, months at 1.
                    ++v;
                }
                if (!SetField(f.month, v)) return false;
                break;
            case 'd':
                len = RepeatCount(p, i);
                if (len <= 2) {
                    if (!ReadDigits(text, pos, len, 2, v) || !SetField(f.day, v)) return false;
                } else {
                    // A weekday name does not help to choose the date; it is kept for the
                    // comparison at the end of TryParseExact.
                    if (!ReadName(text, pos, len == 3 ? kDayAbbr : kDayNames, 7, v) || !SetField(f.dayOfWeek, v))
                        return false;
                }
                break;
            case 'h':
            case 'H':
            case 'm':
            case 's': {
                len = RepeatCount(p, i);
                // One letter accepts one or two digits, while two or more letters insist on two. A
                // value such as 75 minutes passes here and is refused by TryCreate.
                if (!ReadDigits(text, pos, std::min(len, 2), 2, v)) return false;
                int& field = ch == 'h' ? f.hour12 : ch == 'H' ? f.hour : ch == 'm' ? f.minute : f.second;
                if (!SetField(field, v)) return false;
                break;
            }
            case 'f':
            case 'F': {
                len = RepeatCount(p, i);
                if (len > 7) return false;
                int digits = 0;
                int64_t frac = 0;
                while (digits < len && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                    frac = frac * 10 + (text[pos] - '0');
                    ++pos;
                    ++digits;
                }
                // A run of f needs every digit, while F accepts fewer, even none.
                if (ch == 'f' && digits != len) return false;
                // Scales what was read to ticks, so 25 becomes 2500000, a quarter of a second.
                for (int k = digits; k < 7; ++k) frac *= 10;
                if (f.fraction >= 0 && f.fraction != frac) return false;
                f.fraction = frac;
                break;
            }
            case 't': {
                len = RepeatCount(p, i);
                const size_t want = len == 1 ? 1 : 2;
                // pos never passes the end of the text, so this subtraction cannot wrap, and it
                // guards the substr below.
                if (text.size() - pos < want) return false;
                std::string_view s = text.substr(pos, want);
                int mark;
                if (EqualsIgnoreCase(s, want == 1 ? "A" : "AM")) mark = 0;
                else if (EqualsIgnoreCase(s, want == 1 ? "P" : "PM")) mark = 1;
                else return false;
                if (!SetField(f.ampm, mark)) return false;
                pos += want;
                break;
            }
            case 'z':
            case 'K': return false;  // offsets are not parsed
            case '\'':
            case '"': {
                size_t j = i + 1;
                while (j < p.size() && p[j] != ch) {
                    if (p[j] == '\\' && j + 1 < p.size()) ++j;
                    // Quoted text must match exactly, including its case, unlike month and weekday
                    // names.
                    if (pos >= text.size() || text[pos] != p[j]) return false;
                    ++pos;
                    ++j;
                }
                if (j >= p.size()) return false;
                len = static_cast<int>(j - i + 1);
                break;
            }
            case '\\':
                if (i + 1 >= p.size() || pos >= text.size() || text[pos] != p[i + 1]) return false;
                ++pos;
                len = 2;
                break;
            case '%':
                if (i + 1 >= p.size() || p[i + 1] == '%') return false;
                if (!ParseInto(text, pos, p.substr(i + 1, 1), f)) return false;
                len = 2;
                break;
            default:
                // Literals, spaces included, must match one for one; no whitespace is skipped.
                if (pos >= text.size() || text[pos] != ch) return false;
                ++pos;
                break;
        }
        i += static_cast<size_t>(len);
    }
    return true;
}

}  // namespace

std::string Format(const DateTime& value, std::string_view pattern) {
    std::string out;
    FormatInto(out, value, pattern);
    return out;
}

// Parses the whole text against one pattern, then reconciles the hour fields, fills in missing
// date parts and validates the result. out holds a default DateTime unless the parse succeeds.
bool TryParseExact(std::string_view text, std::string_view pattern, DateTime& out, DateTimeKind kind) {
    out = DateTime();
    if (pattern.empty()) return false;
    Fields f;
    size_t pos = 0;
    // Text left over after the pattern is a mismatch, not something to ignore.
    if (!ParseInto(text, pos, pattern, f) || pos != text.size()) return false;

    int hour = 0;
    if (f.hour12 >= 0) {
        if (f.hour12 > 12) return false;
        hour = f.hour12;
        if (f.ampm >= 0) {
            // Twelve is the zero hour of each half day, so 12 AM becomes 0 and 12 PM becomes 0 +
            // 12, while 7 PM becomes 19. Without an AM or PM mark the number is taken as written.
            if (hour == 12) hour = 0;
            if (f.ampm == 1) hour += 12;
        }
        if (f.hour >= 0 && f.hour != hour) return false;
    } else if (f.hour >= 0) {
        hour = f.hour;
        // With a 24-hour value the mark can only confirm it: 13 with PM passes, 13 with AM fails.
        if (f.ampm >= 0 && ((f.ampm == 1) != (hour >= 12))) return false;
    } else if (f.ampm == 1) {
        // A PM mark with no hour at all means noon; AM alone leaves midnight.
        hour = 12;
    }

    int year = f.year, month = f.month, day = f.day;
    if (year < 0 || month < 0 || day < 0) {
        // Read once, so that year, month and day come from the same moment even around midnight.
        const DateTime now = DeviceClock::Now();
        // A pattern with no date at all means today. If some part is given, only the year comes
        // from the clock and the rest default to 1, so a month and year alone give the first of
        // that month.
        if (year < 0 && month < 0 && day < 0) {
            year = now.Year();
            month = now.Month();
            day = now.Day();
        } else {
            if (year < 0) year = now.Year();
            if (month < 0) month = 1;
            if (day < 0) day = 1;
        }
    }
    DateTime result;
    if (!DateTime::TryCreate(year, month, day, hour, f.minute < 0 ? 0 : f.minute, f.second < 0 ? 0 : f.second, 0,
                             kind, result))
        return false;
    if (f.fraction > 0) result = result.AddTicks(f.fraction);  // < 1 s, stays in range (max is 23:59:59.9999999)
    // Needs the finished date, so it comes last. A weekday that contradicts the date fails the
    // parse.
    if (f.dayOfWeek >= 0 && static_cast<int>(result.DayOfWeek()) != f.dayOfWeek) return false;
    out = result;
    return true;
}

// Tries the patterns in order and the first match wins, so where a text fits several, such as
// day/month and month/day, their order decides the meaning.
bool TryParseExact(std::string_view text, std::initializer_list<std::string_view> patterns, DateTime& out,
                   DateTimeKind kind) {
    for (std::string_view p : patterns)
        if (TryParseExact(text, p, out, kind)) return true;
    // Needed for an empty list, where no attempt has reset out.
    out = DateTime();
    return false;
}

// ---------------------------------------------------------------------------
// DeviceClock
// ---------------------------------------------------------------------------
namespace {

// Settings shared by all of DeviceClock; hold the mutex for every access. The advance is kept
// apart from the base time, so it works on the running system clock as well as on a fixed one.
struct ClockState {
    std::mutex mutex;
    bool fixed = false;
    int64_t fixedTicks = 0;
    int64_t advanceTicks = 0;
    bool hasLocalOffset = false;
    int64_t localOffsetTicks = 0;
};

// A function-local static is built on first use, with thread-safe initialisation, so the clock
// also works when called from another file's static initialiser.
ClockState& Clock() {
    static ClockState state;
    return state;
}

int64_t SystemUtcTicks() {
    using Ticks100ns = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
    const auto since = std::chrono::duration_cast<Ticks100ns>(std::chrono::system_clock::now().time_since_epoch());
    return kUnixEpochTicks + since.count();
}

int64_t SystemLocalOffsetTicks() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    // tm_gmtoff is in seconds east of UTC and includes daylight saving in force now. If the local
    // time cannot be determined, the offset is 0.
    return static_cast<int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

// The caller must already hold the mutex, here and in OffsetTicksLocked. It is not recursive, so
// neither may call a public DeviceClock method.
int64_t UtcTicksLocked(ClockState& s) {
    return ClampTicks(ClampedAdd(s.fixed ? s.fixedTicks : SystemUtcTicks(), s.advanceTicks));
}

int64_t OffsetTicksLocked(ClockState& s) { return s.hasLocalOffset ? s.localOffsetTicks : SystemLocalOffsetTicks(); }

}  // namespace

DateTime DeviceClock::UtcNow() {
    ClockState& s = Clock();
    std::lock_guard<std::mutex> lock(s.mutex);
    return DateTime(UtcTicksLocked(s), DateTimeKind::Utc);
}

DateTime DeviceClock::Now() {
    ClockState& s = Clock();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Uses the locked helpers rather than UtcNow and LocalOffset, which would lock again and hang.
    // It also means the time and the offset come from the same settings.
    const int64_t t = ClampTicks(ClampedAdd(UtcTicksLocked(s), OffsetTicksLocked(s)));
    return DateTime(t, DateTimeKind::Local);
}

TimeSpan DeviceClock::LocalOffset() {
    ClockState& s = Clock();
    std::lock_guard<std::mutex> lock(s.mutex);
    return TimeSpan(OffsetTicksLocked(s));
}

// Takes the ticks as UTC without looking at the kind. Earlier advances are dropped so that the
// clock reads exactly this time, but a set local offset stays.
void DeviceClock::SetFixedUtc(DateTime utc) {
    ClockState& s = Clock();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.fixed = true;
    s.fixedTicks = utc.Ticks();
    s.advanceTicks = 0;
}

void DeviceClock::Advance(double seconds) {
    if (std::isnan(seconds)) return;
    const double ticks = std::round(seconds * static_cast<double>(kTicksPerSecond));
    constexpr double limit = static_cast<double>(DateTime::MaxTicks);
    // Clamped before the cast, because converting a double beyond the 64-bit range is undefined.
    // Infinite values end up at the limits too.
    const int64_t t = ticks >= limit ? DateTime::MaxTicks : ticks <= -limit ? -DateTime::MaxTicks
                                                                            : static_cast<int64_t>(ticks);
    // Called without holding the mutex, since the overload takes it.
    Advance(TimeSpan(t));
}

void DeviceClock::Advance(TimeSpan span) {
    ClockState& s = Clock();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Advances add up, and negative ones move the clock back. The limit to valid dates is applied
    // when the clock is read, not to this total.
    s.advanceTicks = ClampedAdd(s.advanceTicks, span.Ticks());
}

void DeviceClock::SetLocalOffset(TimeSpan offset) {
    ClockState& s = Clock();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.hasLocalOffset = true;
    s.localOffsetTicks = offset.Ticks();
}

// Returns to the system's time and offset, dropping any advance as well.
void DeviceClock::Reset() {
    ClockState& s = Clock();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.fixed = false;
    s.fixedTicks = 0;
    s.advanceTicks = 0;
    s.hasLocalOffset = false;
    s.localOffsetTicks = 0;
}

// Tells only whether a fixed time is set; a system clock that has merely been advanced answers
// false.
bool DeviceClock::IsFixed() {
    ClockState& s = Clock();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.fixed;
}

}  // namespace engine
