#pragma once
// Culture-fixed number-to-text and composite formatting compatible with the original runtime.
//
// One process-wide number culture (default: invariant-like "." decimals, ","
// groups of three, "-" minus). The device locale is never consulted: all
// conversions go through std::to_chars / hand-written code, never std::locale
// or printf. See docs/conventions.md.
//
//   engine::Format("{0} of {1:N2}", 3, 12.5f)      -> "3 of 12.50"
//   engine::FormatSafe("Hello {0}, {x}", "Ann")    -> "Hello Ann, {x}"  (never throws)
//   engine::FormatMoney(123456)                    -> "1,234.56"
//   engine::ToText(0.5f)                           -> "0.5"  (round-trip, for saving)
#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// Thrown by Format() for malformed braces, an argument index out of range or an
// invalid specifier, as the original runtime threw FormatException.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The number culture. Only these symbols vary; patterns are the invariant ones
// ("-n", "n %"). Game code should never need to change it.
struct NumberCulture {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    int groupSize = 3;  // <= 0 disables grouping
    std::string negativeSign = "-";
    std::string positiveSign = "+";  // exponents only
    std::string percentSymbol = "%";
    std::string nanSymbol = "NaN";
    std::string positiveInfinitySymbol = "Infinity";
    std::string negativeInfinitySymbol = "-Infinity";
};

// Snapshot of the process-wide culture (thread-safe).
std::shared_ptr<const NumberCulture> CurrentCulture();
void SetCulture(const NumberCulture& culture);
void ResetCulture();  // back to the invariant-like default

// One argument of a composite format. Implicit from the supported types.
class FormatArg {
public:
    enum class Kind { Int, UInt, Float, Double, Bool, Char, String };

    FormatArg(bool v) : kind_(Kind::Bool), i_(v ? 1 : 0) {}
    FormatArg(char c) : kind_(Kind::Char), s_(1, c) {}
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
                 !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>)
    FormatArg(T v) : bits_(static_cast<int>(sizeof(T) * 8)) {
        if constexpr (std::is_signed_v<T>) {
            kind_ = Kind::Int;
            i_ = static_cast<int64_t>(v);
        } else {
            kind_ = Kind::UInt;
            u_ = static_cast<uint64_t>(v);
        }
    }
    FormatArg(float v) : kind_(Kind::Float), d_(v) {}
    FormatArg(double v) : kind_(Kind::Double), d_(v) {}
    FormatArg(const char* s) : kind_(Kind::String), s_(s ? s : "") {}
    FormatArg(char* s) : FormatArg(static_cast<const char*>(s)) {}
    FormatArg(std::string_view s) : kind_(Kind::String), s_(s) {}
    FormatArg(const std::string& s) : kind_(Kind::String), s_(s) {}
    FormatArg(std::string&& s) : kind_(Kind::String), s_(std::move(s)) {}
    // Other pointers would silently convert to bool.
    template <class T>
    FormatArg(T*) = delete;

    Kind kind() const { return kind_; }
    int64_t intValue() const { return i_; }
    uint64_t uintValue() const { return u_; }
    double floatValue() const { return d_; }  // exact float or double value
    const std::string& text() const { return s_; }
    int bits() const { return bits_; }  // width of the integer type (for "X")

private:
    Kind kind_ = Kind::String;
    int64_t i_ = 0;
    uint64_t u_ = 0;
    double d_ = 0.0;
    int bits_ = 0;
    std::string s_;
};

// Formats one value with a standard format specifier of the original runtime ("", "N2", "F1", "D3", "X",
// "E", "G", "P", "R", or a custom pattern such as "0.##", "000", "#,##0.00").
// Floats are first reduced to 7 significant digits (doubles to 15), ties to
// even, then the specifier rounds halves away from zero. Throws FormatError
// for an unknown standard specifier or "D"/"X" on a floating-point value.
std::string FormatValue(const FormatArg& value, std::string_view specifier = {});

// Composite format: "{i}", "{i:specifier}", "{i,width}", "{i,width:specifier}", "{{" and
// "}}". Throws FormatError on malformed braces or an index out of range.
std::string FormatArgs(std::string_view fmt, std::span<const FormatArg> args);

template <class... Args>
    requires(std::constructible_from<FormatArg, const Args&> && ...)
std::string Format(std::string_view fmt, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> a{FormatArg(args)...};
    return FormatArgs(fmt, std::span<const FormatArg>(a.data(), a.size()));
}

// Filling "{0}" and "{1}" from table texts never throws: each marker "{i}"
// (also "{i:specifier}" / "{i,width}") with an index in range is replaced where it
// stands; every other brace - "{{", "{x}", "{5}" with fewer args, a lone "{" -
// is left exactly as written.
std::string FormatSafeArgs(std::string_view text, std::span<const FormatArg> args);

inline std::string FormatSafe(std::string_view text, std::span<const FormatArg> args) {
    return FormatSafeArgs(text, args);
}
template <class... Args>
    requires(std::constructible_from<FormatArg, const Args&> && ...)
std::string FormatSafe(std::string_view text, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> a{FormatArg(args)...};
    return FormatSafeArgs(text, std::span<const FormatArg>(a.data(), a.size()));
}

// True when Format(fmt, <argCount args>) would not throw for braces or
// indices (the specifiers are checked for a known standard letter only).
bool IsValidFormat(std::string_view fmt, int argCount);

// Round-trip text for saving values; always invariant ("." decimal, no
// groups), regardless of the culture setting. Floats use the shortest digits
// that read back to the same float ("0.5", "1E-05", "-0").
std::string ToText(float v);
std::string ToText(double v);
std::string ToText(bool v);  // "True" / "False"
std::string ToText(int64_t v);
std::string ToText(uint64_t v);
template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, int64_t> &&
             !std::same_as<T, uint64_t>)
std::string ToText(T v) {
    if constexpr (std::is_signed_v<T>) return ToText(static_cast<int64_t>(v));
    else return ToText(static_cast<uint64_t>(v));
}

// Money held as integer hundredths: grouped whole part, ".", two digits.
// 123456 -> "1,234.56", -5 -> "-0.05". Exact (no floating point).
std::string FormatMoney(int64_t hundredths);

// The float's value rounded to 7 significant decimal digits, ties to even
// (exactly as the formatter reduces floats), returned as the nearest double:
// 123456.78125f -> 123456.8, 0.1f -> 0.1 (not 0.10000000149...). NaN and
// infinities pass through; zero stays zero.
double RoundToSignificant7(float v);

}  // namespace engine
