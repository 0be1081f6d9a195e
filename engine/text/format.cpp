// Number-to-text and composite formatting. Follows the rules of the original
// runtime (its number formatting with the invariant culture):
// floats are reduced to 7 significant digits (doubles to 15) before any
// specifier rounds, and specifiers round the resulting decimal digits halves
// away from zero. No locale is ever consulted: std::to_chars does the binary
// to decimal work, everything else is done here on ASCII digits.
#include "engine/text/format.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <mutex>
#include <system_error>
#include <vector>

#include "engine/text/text.h"

namespace engine {

// ---------------------------------------------------------------------------
// Culture
// ---------------------------------------------------------------------------
namespace {

// A function-local static is built on first use, under the language's thread-safe initialization,
// so culture lookups work even from static initializers in other translation units. The lock
// guards the slot returned by CultureSlot().
std::mutex& CultureMutex() {
    static std::mutex m;
    return m;
}

// Hands out a reference to the shared slot, so callers must hold CultureMutex() while they read or
// replace it. The slot starts with a default NumberCulture and SetCulture stores a fresh object,
// so it is not null.
std::shared_ptr<const NumberCulture>& CultureSlot() {
    static std::shared_ptr<const NumberCulture> slot = std::make_shared<const NumberCulture>();
    return slot;
}

// Unaffected by SetCulture and needs no lock. The floating ToText overloads rely on this for
// stable text, and FormatSafeArgs falls back to it.
const NumberCulture& InvariantCulture() {
    static const NumberCulture c;
    return c;
}

}  // namespace

// Copies the shared_ptr under the lock and returns it. The caller then formats without the lock on
// an immutable snapshot, which stays alive even if another thread installs a new culture
// meanwhile.
std::shared_ptr<const NumberCulture> CurrentCulture() {
    std::lock_guard<std::mutex> lock(CultureMutex());
    return CultureSlot();
}

void SetCulture(const NumberCulture& culture) {
    // The copy is made before the lock is taken, so an allocation failure leaves the current
    // culture in place and the lock is held just for the pointer swap.
    auto p = std::make_shared<const NumberCulture>(culture);
    std::lock_guard<std::mutex> lock(CultureMutex());
    CultureSlot() = std::move(p);
}

void ResetCulture() { SetCulture(NumberCulture{}); }

// ---------------------------------------------------------------------------
// Decimal digit buffer (like the runtime's NUMBER): value = 0.d1d2d3... * 10^scale
// ---------------------------------------------------------------------------
namespace {

// 1234.5 is held as d = "12345", scale = 4, and 0.00123 as d = "123", scale = -2. The decimal
// point sits scale digits to the right of the start of d, so multiplying by a power of ten changes
// scale alone.
struct Digits {
    bool negative = false;
    std::string d;  // significant digits, no leading or trailing zeros; empty = zero
    int scale = 0;

    bool zero() const { return d.empty(); }
    // Returns '\0' for positions outside the stored digits, negative ones included. Callers print
    // '0' there, which supplies both the zeros after the point in 0.005 and the stripped trailing
    // zeros of 1500.
    char at(int i) const { return i >= 0 && i < static_cast<int>(d.size()) ? d[static_cast<size_t>(i)] : '\0'; }
};

void Normalize(Digits& n) {
    while (!n.d.empty() && n.d.back() == '0') n.d.pop_back();
    if (n.d.empty()) {
        n.scale = 0;
        n.negative = false;
    }
}

Digits FromUnsigned(uint64_t u, bool negative) {
    Digits n;
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, u);
    n.d.assign(buf, r.ptr);
    // Must be read before Normalize strips zeros: 1500 gives four digits and scale 4, then d
    // shrinks to "15" with scale still 4.
    n.scale = static_cast<int>(n.d.size());
    n.negative = negative;
    if (u == 0) n.d.clear();
    Normalize(n);
    return n;
}

// Negates in unsigned arithmetic, so the smallest int64_t yields 2^63 instead of overflowing.
uint64_t Magnitude(int64_t v) { return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v); }

// Parses to_chars scientific output "[-]d[.ddd]e[+-]XX" into a digit buffer.
Digits FromScientificText(const char* first, const char* last) {
    // "1.2345e+03" becomes d = "12345" and scale 4. The point is skipped, and scale is the
    // exponent plus one because the first digit lies after the point in the 0.d1d2d3 form.
    Digits n;
    const char* p = first;
    if (p < last && *p == '-') {
        n.negative = true;
        ++p;
    }
    for (; p < last && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') n.d.push_back(*p);
    }
    int exp = 0;
    if (p < last && *p == 'e') {
        ++p;
        bool neg = false;
        // std::from_chars does not accept a leading '+', so the sign is consumed by hand before
        // the exponent is read.
        if (p < last && (*p == '+' || *p == '-')) neg = *p++ == '-';
        std::from_chars(p, last, exp);
        if (neg) exp = -exp;
    }
    // Leading digit of scientific output is non-zero for non-zero values.
    n.scale = exp + 1;
    Normalize(n);
    return n;
}

// Correctly rounded (ties to even) to `precision` significant digits.
Digits FromFloating(double v, int precision) {
    // NaN and infinities would come out as zero here, so callers deal with them before asking for
    // digits.
    if (v == 0.0 || !std::isfinite(v)) return Digits{};
    char buf[64];
    // The scientific precision of to_chars counts digits after the point, hence one less than the
    // number of significant digits.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision - 1);
    return FromScientificText(buf, r.ptr);
}

// Shortest digits that read back to the same float / double.
Digits FromShortest(double v, bool isFloat) {
    if (v == 0.0 || !std::isfinite(v)) return Digits{};
    char buf[64];
    // The cast selects the float overload, which needs fewer digits. The float nearest 0.1 gives
    // "1", whereas the same value seen as a double would need 0.10000000149011612.
    auto r = isFloat ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v), std::chars_format::scientific)
                     : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    return FromScientificText(buf, r.ptr);
}

constexpr int kFloatPrecision = 7;
constexpr int kDoublePrecision = 15;

// Keeps `pos` leading digits, rounding halves away from zero (the digits are
// exact decimal digits at this point, so "next digit >= 5" is exactly that).
void Round(Digits& n, int pos) {
    if (n.zero()) return;
    // A negative position lies at least one place left of the first digit, so the value is below a
    // tenth of the last kept unit and becomes zero. 0.005 to one decimal has scale -2, so pos is
    // -1.
    if (pos < 0) {
        n.d.clear();
        Normalize(n);
        return;
    }
    // There is nothing to cut. This also keeps the index below in bounds. A pos of 0 goes on to
    // test the first digit, so 0.05 to one decimal rounds up to 0.1.
    if (static_cast<int>(n.d.size()) <= pos) return;
    const bool up = n.d[static_cast<size_t>(pos)] >= '5';
    n.d.resize(static_cast<size_t>(pos));
    if (up) {
        int i = pos - 1;
        while (i >= 0 && n.d[static_cast<size_t>(i)] == '9') --i;
        // Every kept digit was a 9, or none was kept, so the carry creates a new leading digit.
        // 9.996 to two decimals keeps "999", which turns into "1" with scale 2, that is 10.
        if (i < 0) {
            n.d = "1";
            n.scale += 1;
        } else {
            // The nines behind the incremented digit would become zeros, so they are dropped:
            // "129" rounded up ends as "13" with the same scale.
            n.d[static_cast<size_t>(i)]++;
            n.d.resize(static_cast<size_t>(i) + 1);
        }
    }
    Normalize(n);
}

// Digits past the stored ones are zeros, so d = "15" with scale 4 gives "1500". Values below one
// give a single "0". The sign is left to the caller.
std::string IntegerDigits(const Digits& n) {
    if (n.scale <= 0) return "0";
    std::string s;
    s.reserve(static_cast<size_t>(n.scale));
    for (int i = 0; i < n.scale; ++i) {
        char c = n.at(i);
        s.push_back(c ? c : '0');
    }
    return s;
}

// Expects bare digits without a sign. A group size of zero or less turns grouping off.
void AppendGrouped(std::string& out, const std::string& digits, const NumberCulture& c) {
    const size_t len = digits.size();
    if (c.groupSize <= 0 || len <= static_cast<size_t>(c.groupSize)) {
        out += digits;
        return;
    }
    const size_t g = static_cast<size_t>(c.groupSize);
    size_t first = len % g;
    // The leftmost group takes the remainder, or a full group when the length divides evenly, so
    // no separator is written in front: with size 3, seven digits split 1,3,3 and six split 3,3.
    if (first == 0) first = g;
    out.append(digits, 0, first);
    for (size_t i = first; i < len; i += g) {
        out += c.groupSeparator;
        out.append(digits, i, g);
    }
}

void AppendFraction(std::string& out, const Digits& n, int count) {
    for (int k = 0; k < count; ++k) {
        // The first decimal is at index scale. For 0.005, scale is -2, so indexes -2 and -1 print
        // zeros and index 0 prints the 5.
        char c = n.at(n.scale + k);
        out.push_back(c ? c : '0');
    }
}

// The sign is written for positive and zero exponents too, and zeros pad between sign and digits:
// 5 with minDigits 3 gives +005. Longer exponents are not cut.
void AppendExponent(std::string& out, int e, int minDigits, const NumberCulture& c) {
    out += e < 0 ? c.negativeSign : c.positiveSign;
    unsigned u = e < 0 ? static_cast<unsigned>(-static_cast<long>(e)) : static_cast<unsigned>(e);
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, u);
    for (int k = static_cast<int>(r.ptr - buf); k < minDigits; ++k) out.push_back('0');
    out.append(buf, r.ptr);
}

std::string FormatFixed(Digits n, int decimals, bool grouped, const NumberCulture& c) {
    // Counts the integer digits plus the wanted decimals: 1234.567 with two decimals keeps 4 + 2 =
    // 6 digits and gives 1234.57. Rounding must come before the sign and integer part are read,
    // since it can clear the one and carry into the other.
    Round(n, n.scale + decimals);
    std::string out;
    if (n.negative) out += c.negativeSign;
    std::string whole = IntegerDigits(n);
    if (grouped) AppendGrouped(out, whole, c);
    else out += whole;
    if (decimals > 0) {
        out += c.decimalSeparator;
        AppendFraction(out, n, decimals);
    }
    return out;
}

// "G": `precision` significant digits, fixed unless the exponent is < -4 or
// >= precision, no trailing zeros, exponent "E+XX".
std::string FormatGeneral(Digits n, int precision, char expChar, const NumberCulture& c) {
    // Rounding can raise scale by a carry, so scale is read afterwards and the choice of layout
    // rests on the rounded value.
    Round(n, precision);
    if (n.zero()) return "0";
    std::string out;
    if (n.negative) out += c.negativeSign;
    const int scale = n.scale;
    const int len = static_cast<int>(n.d.size());
    // The printed exponent is scale - 1, so these tests match exponent >= precision and exponent <
    // -4. 0.0001 has scale -3 and stays fixed, while 0.00001 has scale -4 and prints as 1E-05.
    const bool scientific = scale > precision || scale < -3;
    if (!scientific) {
        if (scale > 0) {
            for (int i = 0; i < scale; ++i) {
                char ch = n.at(i);
                out.push_back(ch ? ch : '0');
            }
        } else {
            out.push_back('0');
        }
        const int intLen = scale > 0 ? scale : 0;
        // With no digits left after the integer part the separator is omitted. Below one, -scale
        // zeros come first: 0.00012 has d = "12" and scale -3, so "0." is followed by "000" and
        // "12".
        if (len > intLen) {
            out += c.decimalSeparator;
            for (int i = scale; i < 0; ++i) out.push_back('0');
            out.append(n.d, static_cast<size_t>(intLen), std::string::npos);
        }
    } else {
        out.push_back(n.d[0]);
        if (len > 1) {
            out += c.decimalSeparator;
            out.append(n.d, 1, std::string::npos);
        }
        out.push_back(expChar);
        AppendExponent(out, scale - 1, 2, c);
    }
    return out;
}

std::string FormatScientific(Digits n, int decimals, char expChar, const NumberCulture& c) {
    // One digit stands before the point, so decimals + 1 are kept: 1234.5 with two decimals gives
    // 1.23E+003.
    Round(n, decimals + 1);
    std::string out;
    if (n.negative) out += c.negativeSign;
    char first = n.at(0);
    out.push_back(first ? first : '0');
    if (decimals > 0) {
        out += c.decimalSeparator;
        for (int i = 1; i <= decimals; ++i) {
            char ch = n.at(i);
            out.push_back(ch ? ch : '0');
        }
    }
    out.push_back(expChar);
    // Zero has scale 0, which would print exponent -1 without this case.
    AppendExponent(out, n.zero() ? 0 : n.scale - 1, 3, c);
    return out;
}

std::string FormatPercent(Digits n, int decimals, const NumberCulture& c) {
    // Shifting the decimal scale multiplies by 100 exactly, before rounding and with no binary
    // error: 0.1234 with one decimal gives 12.3. Zero keeps its canonical scale of 0.
    if (!n.zero()) n.scale += 2;
    return FormatFixed(std::move(n), decimals, true, c) + " " + c.percentSymbol;
}

// Shortest round-trip layout: digits as few as read back, scientific when the
// exponent is < -4 or >= max(digit count, 7 or 15) (as the original runtime lays out "R").
std::string FormatShortest(double v, bool isFloat, const NumberCulture& c) {
    // Digits cannot carry the sign of a zero, so negative zero is handled here and prints as "-0".
    // The other layouts print it without a sign.
    if (v == 0.0) return std::signbit(v) ? c.negativeSign + "0" : "0";
    Digits n = FromShortest(v, isFloat);
    // Taking at least the digit count keeps FormatGeneral from rounding any digit away. The float
    // 16777216 needs 8 digits, so precision becomes 8 and it prints in full, where 7 would lose
    // the last one.
    int precision = std::max(static_cast<int>(n.d.size()), isFloat ? kFloatPrecision : kDoublePrecision);
    return FormatGeneral(std::move(n), precision, 'E', c);
}

// ---------------------------------------------------------------------------
// Custom numeric patterns ("0.##", "000", "#,##0.00", "0%", "pos;neg;zero")
// A port of the runtime's custom formatter without the "E0" exponent part.
// ---------------------------------------------------------------------------
constexpr std::string_view kPerMille = "\xE2\x80\xB0";  // U+2030

// The returned views point into format, which must outlive them. Empty sections are kept so that
// positions still mean positive, negative and zero, and the result holds at least one section.
std::vector<std::string_view> SplitSections(std::string_view format) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        char ch = format[i];
        if (ch == '\'' || ch == '"') {
            // Semicolons inside quotes do not split. The loop stops on the closing quote, which
            // the outer increment then steps over; an unterminated quote runs to the end.
            ++i;
            while (i < format.size() && format[i] != ch) ++i;
        } else if (ch == '\\') {
            ++i;
        } else if (ch == ';') {
            out.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    if (start <= format.size()) out.push_back(format.substr(std::min(start, format.size())));
    return out;
}

// Works in two passes over one section. The first counts placeholders and decides scaling,
// grouping and rounding, and the second walks the pattern again and merges digits with literal
// text.
std::string FormatCustom(const Digits& value, std::string_view format, const NumberCulture& c) {
    const std::vector<std::string_view> sections = SplitSections(format);
    auto findSection = [&](int idx) {
        // A missing or empty section falls back to the first, so "0.0;;none" prints negatives
        // through "0.0".
        if (idx < static_cast<int>(sections.size()) && !sections[static_cast<size_t>(idx)].empty()) return idx;
        return 0;
    };
    int section = findSection(value.zero() ? 2 : value.negative ? 1 : 0);

    Digits n = value;
    std::string_view sec;
    int digitCount = 0, decimalPos = -1, firstDigit = INT_MAX, lastDigit = 0;
    bool thousandSeps = false;
    // Repeats when rounding turns a non-zero value into zero and the pattern has a zero section:
    // 0.001 with "0.0;-0.0;none" starts in the first section and ends as "none". The second round
    // sees a zero value, so it cannot repeat again.
    for (;;) {
        sec = sections[static_cast<size_t>(section)];
        digitCount = 0;
        decimalPos = -1;
        firstDigit = INT_MAX;
        lastDigit = 0;
        thousandSeps = false;
        int thousandPos = -1, thousandCount = 0, scaleAdjust = 0;
        for (size_t i = 0; i < sec.size(); ++i) {
            char ch = sec[i];
            switch (ch) {
                case '#': ++digitCount; break;
                case '0':
                    // firstDigit counts the placeholders before the first '0' and lastDigit those
                    // up to and including the last. Between the two, a digit must be printed even
                    // when the number has none there.
                    if (firstDigit == INT_MAX) firstDigit = digitCount;
                    ++digitCount;
                    lastDigit = digitCount;
                    break;
                case '.':
                    if (decimalPos < 0) decimalPos = digitCount;
                    break;
                case ',':
                    // A comma counts only after a placeholder and before the point. Its meaning is
                    // settled later: commas directly before the point, or at the end of the
                    // placeholders, divide by 1000 each, and others ask for grouping.
                    if (digitCount > 0 && decimalPos < 0) {
                        if (thousandPos >= 0) {
                            if (thousandPos == digitCount) {
                                ++thousandCount;
                                break;
                            }
                            // A comma at a new position proves that the earlier run was not next
                            // to the point, so that run meant grouping. The count restarts for the
                            // new run.
                            thousandSeps = true;
                        }
                        thousandPos = digitCount;
                        thousandCount = 1;
                    }
                    break;
                case '%': scaleAdjust += 2; break;
                case '\'':
                case '"':
                    ++i;
                    while (i < sec.size() && sec[i] != ch) ++i;
                    break;
                case '\\':
                    if (i + 1 < sec.size()) ++i;
                    break;
                default:
                    // The per mille sign is three bytes in UTF-8, so it is matched as a substring
                    // and stepped over whole.
                    if (sec.substr(i, kPerMille.size()) == kPerMille) {
                        scaleAdjust += 3;
                        i += kPerMille.size() - 1;
                    }
                    break;
            }
        }
        // Without a '.', the point is taken to follow the last placeholder.
        if (decimalPos < 0) decimalPos = digitCount;
        if (thousandPos >= 0) {
            // "0,," has its commas at position 1, equal to decimalPos, so scale drops by 6 and
            // 1234567 prints as 1. In "#,##0" the comma is at 1 but decimalPos is 4, so digits are
            // grouped.
            if (thousandPos == decimalPos) scaleAdjust -= thousandCount * 3;
            else thousandSeps = true;
        }
        if (!n.zero()) {
            n.scale += scaleAdjust;
            // Keeps as many decimals as there are placeholders after the point. Percent and comma
            // scaling is applied first, so rounding sees the value that will be printed.
            Round(n, n.scale + digitCount - decimalPos);
            if (n.zero()) {
                int zeroSection = findSection(2);
                if (zeroSection != section) {
                    section = zeroSection;
                    continue;
                }
            }
        } else {
            n.negative = false;
            n.scale = 0;
        }
        break;
    }

    // firstD is how many integer places must be filled, and lastD is minus the number of forced
    // decimals. "#000" gives firstD 3, and "0.0#" gives lastD -1.
    const int firstD = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    const int lastD = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    // digPos is the place about to be written: 1 for units, 0 for the first decimal, -1 for the
    // second. adjust is positive for integer digits beyond the placeholders and negative for
    // placeholders ahead of the first stored digit.
    int digPos = std::max(n.scale, decimalPos);
    int adjust = n.scale - decimalPos;
    size_t di = 0;
    auto nextDigit = [&]() -> char { return di < n.d.size() ? n.d[di] : '\0'; };

    std::vector<int> sepPos;
    if (thousandSeps && c.groupSize > 0) {
        // Counts the integer digits the number really has, without unfilled placeholders. Forced
        // zeros count as well, so 7 with "0,000" gets a separator and prints as 0,007.
        const int totalDigits = digPos + (adjust < 0 ? adjust : 0);
        const int numDigits = firstD > totalDigits ? firstD : totalDigits;
        for (int g = c.groupSize; numDigits > g; g += c.groupSize) sepPos.push_back(g);
    }
    // Separators are used from the leftmost, which is the largest offset. For seven digits in
    // groups of three, sepPos is 3, 6, and the digit at place 7 is the first to be followed by
    // one.
    int sepCtr = static_cast<int>(sepPos.size()) - 1;
    auto maybeGroup = [&](std::string& out) {
        if (sepCtr >= 0 && digPos > 1 && digPos == sepPos[static_cast<size_t>(sepCtr)] + 1) {
            out += c.groupSeparator;
            --sepCtr;
        }
    };

    std::string out;
    // Later sections spell out their own sign as literal text. A negative value that fell back to
    // the first section still gets one here.
    if (n.negative && section == 0) out += c.negativeSign;
    bool decimalWritten = false;
    for (size_t i = 0; i < sec.size(); ++i) {
        char ch = sec[i];
        // Surplus integer digits all go out before the first placeholder, so 12345 with "0-0"
        // prints 1234-5. The '.' is included for patterns such as ".00", which have no integer
        // placeholder.
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            while (adjust > 0) {
                char d = nextDigit();
                if (d) ++di;
                out.push_back(d ? d : '0');
                maybeGroup(out);
                --digPos;
                --adjust;
            }
        }
        switch (ch) {
            case '#':
            case '0': {
                char o;
                if (adjust < 0) {
                    ++adjust;
                    // Prints a zero ahead of the stored digits, for forced integer places and for
                    // places after the point, where digPos is at most 0. So 0.05 with "#.##" gives
                    // .05, without a units digit.
                    o = digPos <= firstD ? '0' : '\0';
                } else {
                    char d = nextDigit();
                    if (d) {
                        o = d;
                        ++di;
                    } else {
                        // Stored digits have run out, so zeros continue through the last forced
                        // place: 1.5 with "0.000#" gives 1.500.
                        o = digPos > lastD ? '0' : '\0';
                    }
                }
                if (o) {
                    out.push_back(o);
                    maybeGroup(out);
                }
                --digPos;
                break;
            }
            case '.':
                if (digPos != 0 || decimalWritten) break;
                // The separator appears only when a decimal will follow, either forced or still
                // stored. With "0.##", 5 prints as 5 and 5.5 as 5.5.
                if (lastD < 0 || (decimalPos < digitCount && nextDigit())) {
                    out += c.decimalSeparator;
                    decimalWritten = true;
                }
                break;
            case '%': out += c.percentSymbol; break;
            // Commas took effect in the first pass and leave no text of their own.
            case ',': break;
            case '\'':
            case '"':
                ++i;
                while (i < sec.size() && sec[i] != ch) out.push_back(sec[i++]);
                break;
            case '\\':
                if (i + 1 < sec.size()) out.push_back(sec[++i]);
                break;
            // Other bytes are copied as they are. That includes the per mille sign, which unlike
            // '%' has no culture symbol here.
            default: out.push_back(ch); break;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// Specifier dispatch
// ---------------------------------------------------------------------------
struct StandardSpec {
    char letter = 0;  // as written (case matters for "x" and "e")
    int precision = -1;
};

bool IsAsciiAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// A letter followed by at most two digits is a standard specifier; anything
// else is a custom pattern (the runtime's rule).
bool ParseStandard(std::string_view specifier, StandardSpec& out) {
    // The size limit keeps precision within 0 to 99, and out is untouched on failure. "F2" is
    // standard, while "F100" and "0.0" are treated as patterns.
    if (specifier.empty() || specifier.size() > 3 || !IsAsciiAlpha(specifier[0])) return false;
    int p = 0;
    for (size_t i = 1; i < specifier.size(); ++i) {
        if (!IsAsciiDigit(specifier[i])) return false;
        p = p * 10 + (specifier[i] - '0');
    }
    out.letter = specifier[0];
    // -1 marks an absent precision, which differs from 0: "F" prints two decimals and "F0" none.
    out.precision = specifier.size() > 1 ? p : -1;
    return true;
}

// Accepts every letter that some numeric kind supports. D and X are for integers, and
// FormatFloating rejects them itself.
bool IsKnownStandardLetter(char letter) {
    switch (Upper(letter)) {
        case 'D': case 'E': case 'F': case 'G': case 'N': case 'P': case 'R': case 'X': return true;
        default: return false;
    }
}

[[noreturn]] void ThrowBadSpec(std::string_view specifier) {
    throw FormatError("Format specifier was invalid: \"" + std::string(specifier) + "\"");
}

// Shared by the integer and floating paths once each has produced its digits. Callers handle D, G,
// R and X first, so any other letter that arrives here throws.
std::string FormatCommon(Digits n, const StandardSpec& s, const NumberCulture& c, std::string_view specifier) {
    switch (Upper(s.letter)) {
        case 'F': return FormatFixed(std::move(n), s.precision < 0 ? 2 : s.precision, false, c);
        case 'N': return FormatFixed(std::move(n), s.precision < 0 ? 2 : s.precision, true, c);
        case 'P': return FormatPercent(std::move(n), s.precision < 0 ? 2 : s.precision, c);
        case 'E': return FormatScientific(std::move(n), s.precision < 0 ? 6 : s.precision, s.letter, c);
        default: ThrowBadSpec(specifier);
    }
}

std::string FormatInteger(const FormatArg& arg, std::string_view specifier, const NumberCulture& c) {
    const bool isSigned = arg.kind() == FormatArg::Kind::Int;
    const bool negative = isSigned && arg.intValue() < 0;
    // Sign and magnitude travel apart, so the full ranges of int64_t and uint64_t share one path.
    const uint64_t mag = isSigned ? Magnitude(arg.intValue()) : arg.uintValue();
    auto plain = [&](int minDigits) {
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, mag);
        std::string out;
        if (negative) out += c.negativeSign;
        // Padding goes between sign and digits and the sign is not counted: -42 with "D5" gives
        // -00042. A negative minDigits adds nothing.
        for (int k = static_cast<int>(r.ptr - buf); k < minDigits; ++k) out.push_back('0');
        out.append(buf, r.ptr);
        return out;
    };
    if (specifier.empty()) return plain(0);
    StandardSpec s;
    if (!ParseStandard(specifier, s)) return FormatCustom(FromUnsigned(mag, negative), specifier, c);
    switch (Upper(s.letter)) {
        case 'D': return plain(s.precision);
        case 'R': return plain(0);
        case 'X': {
            uint64_t u = isSigned ? static_cast<uint64_t>(arg.intValue()) : arg.uintValue();
            // A negative value is sign-extended to 64 bits, so the mask cuts it to the argument's
            // own width: a 32-bit -1 gives FFFFFFFF. Width 64 is excluded because shifting by 64
            // is undefined.
            if (arg.bits() > 0 && arg.bits() < 64) u &= (uint64_t{1} << arg.bits()) - 1;
            char buf[24];
            auto r = std::to_chars(buf, buf + sizeof buf, u, 16);
            std::string out;
            for (int k = static_cast<int>(r.ptr - buf); k < s.precision; ++k) out.push_back('0');
            // to_chars writes hex letters in lower case, so they are raised only for 'X'.
            for (char* p = buf; p < r.ptr; ++p) out.push_back(s.letter == 'X' ? Upper(*p) : *p);
            return out;
        }
        case 'G': {
            Digits n = FromUnsigned(mag, negative);
            // Without a precision, or with 0, integers print in full. With "G3", 12345 is rounded
            // and printed as 1.23E+04.
            if (s.precision <= 0) return plain(0);
            return FormatGeneral(std::move(n), s.precision, s.letter == 'g' ? 'e' : 'E', c);
        }
        default: return FormatCommon(FromUnsigned(mag, negative), s, c, specifier);
    }
}

std::string FormatFloating(double v, bool isFloat, std::string_view specifier, const NumberCulture& c) {
    StandardSpec s;
    const bool standard = ParseStandard(specifier, s);
    // Specifiers are checked before NaN and infinity, so a bad one throws whatever the value. A
    // good one has no effect on those symbols.
    if (standard && !IsKnownStandardLetter(s.letter)) ThrowBadSpec(specifier);
    if (standard && (Upper(s.letter) == 'D' || Upper(s.letter) == 'X')) ThrowBadSpec(specifier);
    if (std::isnan(v)) return c.nanSymbol;
    if (std::isinf(v)) return v > 0 ? c.positiveInfinitySymbol : c.negativeInfinitySymbol;

    const int defaultPrecision = isFloat ? kFloatPrecision : kDoublePrecision;
    if (specifier.empty()) return FormatGeneral(FromFloating(v, defaultPrecision), defaultPrecision, 'E', c);
    if (!standard) return FormatCustom(FromFloating(v, defaultPrecision), specifier, c);
    switch (Upper(s.letter)) {
        case 'R': return FormatShortest(v, isFloat, c);
        case 'G': {
            const char e = s.letter == 'g' ? 'e' : 'E';
            if (s.precision <= 0) return FormatGeneral(FromFloating(v, defaultPrecision), defaultPrecision, e, c);
            // Up to the default precision, digits are first reduced to 7 or 15 and then rounded
            // again. Beyond it they are taken anew from the binary value, capped at 9 or 17, so
            // the float nearest 0.1 with "G9" shows 0.100000001.
            if (s.precision <= defaultPrecision)
                return FormatGeneral(FromFloating(v, defaultPrecision), s.precision, e, c);
            const int p = std::min(s.precision, isFloat ? 9 : 17);
            return FormatGeneral(FromFloating(v, p), p, e, c);
        }
        // The early reduction affects the result: the double 1.005 is stored slightly below that
        // value, but its 15 digits are exactly 1.005, so "F2" gives 1.01.
        default: return FormatCommon(FromFloating(v, defaultPrecision), s, c, specifier);
    }
}

// Bool, char and string arguments ignore the specifier, so even an unknown letter does not throw
// for them.
std::string FormatValueWith(const FormatArg& arg, std::string_view specifier, const NumberCulture& c) {
    switch (arg.kind()) {
        case FormatArg::Kind::Bool: return arg.intValue() ? "True" : "False";
        case FormatArg::Kind::Char:
        case FormatArg::Kind::String: return arg.text();
        case FormatArg::Kind::Int:
        case FormatArg::Kind::UInt: {
            StandardSpec s;
            if (ParseStandard(specifier, s) && !IsKnownStandardLetter(s.letter)) ThrowBadSpec(specifier);
            return FormatInteger(arg, specifier, c);
        }
        case FormatArg::Kind::Float: return FormatFloating(arg.floatValue(), true, specifier, c);
        case FormatArg::Kind::Double: return FormatFloating(arg.floatValue(), false, specifier, c);
    }
    return {};
}

// ---------------------------------------------------------------------------
// Composite format items
// ---------------------------------------------------------------------------
struct Item {
    size_t index = 0;
    // Positive aligns right, negative aligns left, and 0 means no padding.
    int width = 0;
    std::string specifier;
};

constexpr size_t kIndexLimit = 1000000;

// Parses "{index[,width][:specifier]}" at fmt[pos] == '{'. With `escapes`, "{{" and
// "}}" inside the specifier stand for braces (the runtime's rule); without, the specifier
// ends at the first '}' and may not contain '{'.
bool ParseItem(std::string_view fmt, size_t pos, bool escapes, Item& item, size_t& end, std::string* error) {
    // Builds the message only when the caller wants one. Every failure goes through here before
    // item and end are assigned, so they change only on success. The position reported is that of
    // the opening brace.
    auto fail = [&](const char* why) {
        if (error) *error = std::string(why) + " at position " + ToText(static_cast<uint64_t>(pos));
        return false;
    };
    const size_t n = fmt.size();
    size_t i = pos + 1;
    if (i >= n || !IsAsciiDigit(fmt[i])) return fail("Input string was not in a correct format: '{' without an index");
    size_t index = 0;
    while (i < n && IsAsciiDigit(fmt[i])) {
        index = index * 10 + static_cast<size_t>(fmt[i] - '0');
        // Testing after each digit keeps index far from overflow however long the digit run is.
        // The width loop below does the same for its int.
        if (index >= kIndexLimit) return fail("Format index too large");
        ++i;
    }
    while (i < n && fmt[i] == ' ') ++i;
    int width = 0;
    if (i < n && fmt[i] == ',') {
        ++i;
        while (i < n && fmt[i] == ' ') ++i;
        bool left = false;
        if (i < n && fmt[i] == '-') {
            left = true;
            ++i;
        }
        if (i >= n || !IsAsciiDigit(fmt[i])) return fail("Input string was not in a correct format: bad alignment");
        while (i < n && IsAsciiDigit(fmt[i])) {
            width = width * 10 + (fmt[i] - '0');
            if (width >= static_cast<int>(kIndexLimit)) return fail("Format alignment too large");
            ++i;
        }
        while (i < n && fmt[i] == ' ') ++i;
        if (left) width = -width;
    }
    std::string specifier;
    if (i < n && fmt[i] == ':') {
        ++i;
        for (;;) {
            if (i >= n) return fail("Input string was not in a correct format: unterminated format item");
            char ch = fmt[i++];
            if (ch == '{') {
                // With escapes, "{0:0}}}" reads the first two closing braces as one literal '}'
                // and the third as the end, giving the specifier "0}".
                if (escapes && i < n && fmt[i] == '{') ++i;
                else return fail("Input string was not in a correct format: '{' inside a format item");
            } else if (ch == '}') {
                if (escapes && i < n && fmt[i] == '}') {
                    ++i;
                } else {
                    // Steps back onto the closing brace so that the check after the loop serves
                    // items with and without a specifier.
                    --i;
                    break;
                }
            }
            specifier.push_back(ch);
        }
    }
    if (i >= n || fmt[i] != '}') return fail("Input string was not in a correct format: expected '}'");
    item.index = index;
    item.width = width;
    item.specifier = std::move(specifier);
    end = i + 1;
    return true;
}

void AppendAligned(std::string& out, const std::string& value, int width) {
    if (width == 0) {
        out += value;
        return;
    }
    const size_t want = static_cast<size_t>(width < 0 ? -width : width);
    // Width is measured with Utf16Length and not in bytes, so multi-byte text is not padded short.
    // Values wider than the field are kept whole.
    const size_t len = static_cast<size_t>(Utf16Length(value));
    const size_t pad = want > len ? want - len : 0;
    if (width > 0) out.append(pad, ' ');
    out += value;
    if (width < 0) out.append(pad, ' ');
}

}  // namespace

std::string FormatValue(const FormatArg& value, std::string_view specifier) {
    auto culture = CurrentCulture();
    return FormatValueWith(value, specifier, *culture);
}

std::string FormatArgs(std::string_view fmt, std::span<const FormatArg> args) {
    // One snapshot serves the whole call, so all items use the same culture even if SetCulture
    // runs meanwhile.
    auto culture = CurrentCulture();
    std::string out;
    out.reserve(fmt.size() + 16);
    const size_t n = fmt.size();
    size_t i = 0;
    while (i < n) {
        const char ch = fmt[i];
        if (ch == '{') {
            // Must be tested before ParseItem, which would report the second brace as a missing
            // index.
            if (i + 1 < n && fmt[i + 1] == '{') {
                out.push_back('{');
                i += 2;
                continue;
            }
            Item item;
            size_t end = 0;
            std::string error;
            if (!ParseItem(fmt, i, true, item, end, &error)) throw FormatError(error);
            if (item.index >= args.size())
                throw FormatError("Index (zero based) must be greater than or equal to zero and less than the size of "
                                  "the argument list: {" + ToText(static_cast<uint64_t>(item.index)) + "} with " +
                                  ToText(static_cast<uint64_t>(args.size())) + " argument(s)");
            AppendAligned(out, FormatValueWith(args[item.index], item.specifier, *culture), item.width);
            i = end;
        } else if (ch == '}') {
            if (i + 1 < n && fmt[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            throw FormatError("Input string was not in a correct format: unmatched '}' at position " +
                              ToText(static_cast<uint64_t>(i)));
        } else {
            // ch is not a brace here, so the run holds at least one character and the loop
            // advances.
            size_t j = i;
            while (j < n && fmt[j] != '{' && fmt[j] != '}') ++j;
            out.append(fmt, i, j - i);
            i = j;
        }
    }
    return out;
}

// Leaves malformed markers, indexes out of range and items whose formatting throws as written.
// Doubled braces are not escapes: "{{0}" with 5 gives "{5", and a lone '}' passes through.
std::string FormatSafeArgs(std::string_view text, std::span<const FormatArg> args) {
    std::shared_ptr<const NumberCulture> culture;
    try {
        culture = CurrentCulture();
    } catch (...) {
    }
    const NumberCulture& c = culture ? *culture : InvariantCulture();
    std::string out;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        if (text[i] == '{') {
            Item item;
            size_t end = 0;
            if (ParseItem(text, i, false, item, end, nullptr) && item.index < args.size()) {
                try {
                    // The value is completed before out is touched, so a throwing specifier leaves
                    // no partial text ahead of the copied marker.
                    std::string value = FormatValueWith(args[item.index], item.specifier, c);
                    AppendAligned(out, value, item.width);
                    i = end;
                    continue;
                } catch (...) {
                    // Leave the marker as written.
                }
            }
            // Only the brace is copied and scanning resumes right behind it, so a valid marker
            // inside the rejected text is still replaced.
            out.push_back('{');
            ++i;
        } else {
            size_t j = text.find('{', i);
            if (j == std::string_view::npos) j = n;
            out.append(text, i, j - i);
            i = j;
        }
    }
    return out;
}

// Walks the text by the same brace rules as FormatArgs, but returns false where that would throw.
// A negative argCount counts as no arguments.
bool IsValidFormat(std::string_view fmt, int argCount) {
    const size_t count = argCount > 0 ? static_cast<size_t>(argCount) : 0;
    const size_t n = fmt.size();
    size_t i = 0;
    while (i < n) {
        const char ch = fmt[i];
        if (ch == '{') {
            if (i + 1 < n && fmt[i + 1] == '{') {
                i += 2;
                continue;
            }
            Item item;
            size_t end = 0;
            if (!ParseItem(fmt, i, true, item, end, nullptr)) return false;
            if (item.index >= count) return false;
            StandardSpec s;
            // Argument types are unknown here, so the letter is checked only against the set for
            // all numbers. "X" passes although FormatFloating rejects it.
            if (ParseStandard(item.specifier, s) && !IsKnownStandardLetter(s.letter)) return false;
            i = end;
        } else if (ch == '}') {
            if (i + 1 < n && fmt[i + 1] == '}') {
                i += 2;
                continue;
            }
            return false;
        } else {
            ++i;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Round-trip text, money, significant-digit rounding
// ---------------------------------------------------------------------------
std::string ToText(float v) {
    const NumberCulture& c = InvariantCulture();
    // Tested before FormatShortest, whose digit buffer cannot hold these values and would show
    // them as 0.
    if (std::isnan(v)) return c.nanSymbol;
    if (std::isinf(v)) return v > 0 ? c.positiveInfinitySymbol : c.negativeInfinitySymbol;
    return FormatShortest(v, true, c);
}

std::string ToText(double v) {
    const NumberCulture& c = InvariantCulture();
    if (std::isnan(v)) return c.nanSymbol;
    if (std::isinf(v)) return v > 0 ? c.positiveInfinitySymbol : c.negativeInfinitySymbol;
    return FormatShortest(v, false, c);
}

std::string ToText(bool v) { return v ? "True" : "False"; }

std::string ToText(int64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string ToText(uint64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string FormatMoney(int64_t hundredths) {
    auto culture = CurrentCulture();
    const NumberCulture& c = *culture;
    const uint64_t mag = Magnitude(hundredths);
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, mag / 100);
    std::string out;
    // The sign comes from the original amount, so it survives a zero whole part: -5 prints as
    // -0.05. -123456 splits into 1234 and 56, all in integers, so no cents are lost to rounding.
    if (hundredths < 0) out += c.negativeSign;
    AppendGrouped(out, std::string(buf, r.ptr), c);
    out += c.decimalSeparator;
    const unsigned cents = static_cast<unsigned>(mag % 100);
    out.push_back(static_cast<char>('0' + cents / 10));
    out.push_back(static_cast<char>('0' + cents % 10));
    return out;
}

double RoundToSignificant7(float v) {
    // Zero, NaN and infinities are returned as they are, which keeps the sign of a negative zero.
    if (v == 0.0f || !std::isfinite(v)) return static_cast<double>(v);
    char buf[64];
    // Six digits after the leading one make seven. Reading them back gives the double nearest to
    // that decimal, so the float nearest 0.1 becomes the double 0.1 and not 0.10000000149011612.
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::scientific, 6);
    double out = 0.0;
    std::from_chars(buf, r.ptr, out);
    return out;
}

}  // namespace engine
