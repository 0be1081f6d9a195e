#include "engine/text/text.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine {

// ---------------------------------------------------------------------------
// Parsing
// ---------------------------------------------------------------------------
namespace {

// The runtime's number parsing allows exactly these as surrounding white space.
bool IsParseWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimParseWhite(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsParseWhite(s[b])) ++b;
    while (e > b && IsParseWhite(s[e - 1])) --e;
    return s.substr(b, e - b);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Parses [sign]digits into a magnitude no larger than `limit` (+1 for '-').
bool ParseSignedMagnitude(std::string_view text, uint64_t positiveLimit, bool& negative, uint64_t& magnitude) {
    std::string_view s = TrimParseWhite(text);
    negative = false;
    magnitude = 0;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i >= s.size()) return false;
    const uint64_t limit = negative ? positiveLimit + 1 : positiveLimit;
    uint64_t v = 0;
    for (; i < s.size(); ++i) {
        if (!IsDigit(s[i])) return false;
        const uint64_t d = static_cast<uint64_t>(s[i] - '0');
        if (v > (limit - d) / 10) return false;
        v = v * 10 + d;
    }
    magnitude = v;
    return true;
}

template <class T>
bool ParseFloating(std::string_view text, T& out) {
    out = T(0);
    std::string_view s = TrimParseWhite(text);
    if (s.empty()) return false;
    size_t i = 0;
    bool negative = false;
    if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
    std::string_view body = s.substr(i);
    if (EqualsIgnoreCase(body, "nan")) {
        out = std::numeric_limits<T>::quiet_NaN();
        return true;
    }
    if (EqualsIgnoreCase(body, "infinity")) {
        out = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return true;
    }
    // Validate [digits][.digits][(e|E)[sign]digits] with at least one mantissa digit.
    size_t j = 0;
    int intDigits = 0, fracDigits = 0;
    int firstSignificant = INT_MIN;  // decimal position of the first non-zero digit (1 = units)
    while (j < body.size() && IsDigit(body[j])) {
        if (firstSignificant == INT_MIN && body[j] != '0') firstSignificant = 0;
        if (firstSignificant != INT_MIN) ++firstSignificant;
        ++intDigits;
        ++j;
    }
    if (j < body.size() && body[j] == '.') {
        ++j;
        int zerosAfterPoint = 0;
        while (j < body.size() && IsDigit(body[j])) {
            if (firstSignificant == INT_MIN) {
                if (body[j] != '0') firstSignificant = -zerosAfterPoint;
                else ++zerosAfterPoint;
            }
            ++fracDigits;
            ++j;
        }
    }
    if (intDigits + fracDigits == 0) return false;
    long long exponent = 0;
    if (j < body.size() && (body[j] == 'e' || body[j] == 'E')) {
        ++j;
        bool expNeg = false;
        if (j < body.size() && (body[j] == '+' || body[j] == '-')) expNeg = body[j++] == '-';
        if (j >= body.size() || !IsDigit(body[j])) return false;
        while (j < body.size() && IsDigit(body[j])) {
            if (exponent < 100000000) exponent = exponent * 10 + (body[j] - '0');
            ++j;
        }
        if (expNeg) exponent = -exponent;
    }
    if (j != body.size()) return false;

    T value{};
    auto r = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Work out which way it fell off: |value| >= 1 means overflow.
        const bool huge = firstSignificant != INT_MIN && firstSignificant + exponent >= 1;
        if (huge) return false;
        out = negative ? -T(0) : T(0);
        return true;
    }
    if (r.ec != std::errc() || r.ptr != body.data() + body.size()) return false;
    if (!std::isfinite(value)) return false;
    out = negative ? -value : value;
    return true;
}

}  // namespace

bool TryParseInt(std::string_view text, int& out) {
    bool neg = false;
    uint64_t mag = 0;
    out = 0;
    if (!ParseSignedMagnitude(text, static_cast<uint64_t>(INT_MAX), neg, mag)) return false;
    out = neg ? static_cast<int>(-static_cast<int64_t>(mag)) : static_cast<int>(mag);
    return true;
}

bool TryParseInt64(std::string_view text, int64_t& out) {
    bool neg = false;
    uint64_t mag = 0;
    out = 0;
    if (!ParseSignedMagnitude(text, static_cast<uint64_t>(INT64_MAX), neg, mag)) return false;
    out = neg ? static_cast<int64_t>(0 - mag) : static_cast<int64_t>(mag);
    return true;
}

bool TryParseFloat(std::string_view text, float& out) { return ParseFloating(text, out); }
bool TryParseDouble(std::string_view text, double& out) { return ParseFloating(text, out); }

bool TryParseBool(std::string_view text, bool& out) {
    out = false;
    std::string_view s = TrimParseWhite(text);
    // The runtime also ignores trailing NUL characters.
    while (!s.empty() && s.back() == '\0') s.remove_suffix(1);
    s = TrimParseWhite(s);
    if (EqualsIgnoreCase(s, "true")) {
        out = true;
        return true;
    }
    return EqualsIgnoreCase(s, "false");
}

int ParseIntOr(std::string_view text, int fallback) {
    int v;
    return TryParseInt(text, v) ? v : fallback;
}
int64_t ParseInt64Or(std::string_view text, int64_t fallback) {
    int64_t v;
    return TryParseInt64(text, v) ? v : fallback;
}
float ParseFloatOr(std::string_view text, float fallback) {
    float v;
    return TryParseFloat(text, v) ? v : fallback;
}
double ParseDoubleOr(std::string_view text, double fallback) {
    double v;
    return TryParseDouble(text, v) ? v : fallback;
}
bool ParseBoolOr(std::string_view text, bool fallback) {
    bool v;
    return TryParseBool(text, v) ? v : fallback;
}

// ---------------------------------------------------------------------------
// ASCII case
// ---------------------------------------------------------------------------
std::string ToLowerAscii(std::string_view text) {
    std::string s(text);
    for (char& c : s) c = LowerAscii(c);
    return s;
}

std::string ToUpperAscii(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

int CompareIgnoreCase(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(LowerAscii(a[i]));
        unsigned char y = static_cast<unsigned char>(LowerAscii(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// ---------------------------------------------------------------------------
// UTF-8 / UTF-16
// ---------------------------------------------------------------------------
char32_t DecodeUtf8(std::string_view s, size_t& pos) {
    const unsigned char b = static_cast<unsigned char>(s[pos++]);
    if (b < 0x80) return b;
    int need;
    char32_t cp;
    unsigned char lower = 0x80, upper = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        need = 1;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        need = 2;
        cp = b & 0x0F;
        if (b == 0xE0) lower = 0xA0;  // no overlongs
        if (b == 0xED) upper = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        need = 3;
        cp = b & 0x07;
        if (b == 0xF0) lower = 0x90;  // no overlongs
        if (b == 0xF4) upper = 0x8F;  // nothing above U+10FFFF
    } else {
        return kReplacementChar;
    }
    for (int k = 0; k < need; ++k) {
        if (pos >= s.size()) return kReplacementChar;
        const unsigned char c = static_cast<unsigned char>(s[pos]);
        if (c < lower || c > upper) return kReplacementChar;  // c starts the next character
        lower = 0x80;
        upper = 0xBF;
        cp = (cp << 6) | (c & 0x3F);
        ++pos;
    }
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacementChar;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp = DecodeUtf8(utf8, pos);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string FromUtf16(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(s[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacementChar;
        }
        AppendUtf8(out, c);
    }
    return out;
}

bool StripByteOrderMark(std::string& text) {
    if (text.rfind("\xEF\xBB\xBF", 0) != 0) return false;
    text.erase(0, 3);
    return true;
}

std::string MaskInvalidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // The decoder takes no overlongs or surrogates, so re-encoding gives valid
    // sequences back unchanged.
    for (size_t pos = 0; pos < text.size();) AppendUtf8(out, DecodeUtf8(text, pos));
    return out;
}

int Utf16Length(std::string_view text) {
    size_t n = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        const unsigned char b = static_cast<unsigned char>(text[pos]);
        if (b < 0x80) {  // fast path for ASCII
            ++pos;
            ++n;
            continue;
        }
        n += DecodeUtf8(text, pos) >= 0x10000 ? 2 : 1;
    }
    return n > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

std::string Utf16Substring(std::string_view text, int start, int length) {
    if (length <= 0) return {};
    const std::u16string u = ToUtf16(text);
    const long long size = static_cast<long long>(u.size());
    // Clip the range [start, start + length) to the text.
    long long b = start;
    long long e = b + static_cast<long long>(length);
    if (b < 0) b = 0;
    if (e > size) e = size;
    if (e <= b) return {};
    return FromUtf16(std::u16string_view(u).substr(static_cast<size_t>(b), static_cast<size_t>(e - b)));
}

std::string Utf16Substring(std::string_view text, int start) { return Utf16Substring(text, start, INT_MAX); }

char16_t Utf16At(std::string_view text, int index) {
    if (index < 0) return 0;
    long long unit = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = DecodeUtf8(text, pos);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            if (unit == index) return static_cast<char16_t>(0xD800 + (cp >> 10));
            if (unit + 1 == index) return static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
            unit += 2;
        } else {
            if (unit == index) return static_cast<char16_t>(cp);
            unit += 1;
        }
    }
    return 0;
}

int Utf16IndexOf(std::string_view text, std::string_view needle, int startIndex) {
    const std::u16string u = ToUtf16(text);
    const long long size = static_cast<long long>(u.size());
    long long start = startIndex < 0 ? 0 : startIndex;
    if (start > size) return -1;
    if (needle.empty()) return static_cast<int>(start);
    const size_t found = u.find(ToUtf16(needle), static_cast<size_t>(start));
    return found == std::u16string::npos ? -1 : static_cast<int>(found);
}

std::vector<TextChar> Utf16Chars(std::string_view text) {
    std::vector<TextChar> out;
    size_t pos = 0;
    while (pos < text.size()) {
        TextChar ch;
        ch.codePoint = DecodeUtf8(text, pos);
        ch.utf16Width = ch.codePoint >= 0x10000 ? 2 : 1;
        AppendUtf8(ch.text, ch.codePoint);
        out.push_back(std::move(ch));
    }
    return out;
}

// ---------------------------------------------------------------------------
// Ordinal helpers
// ---------------------------------------------------------------------------
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            out.emplace_back(text.substr(start));
            return out;
        }
        out.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
    if (separator.empty()) return {std::string(text)};
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            out.emplace_back(text.substr(start));
            return out;
        }
        out.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

std::string Join(std::span<const std::string> pieces, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i) out += separator;
        out += pieces[i];
    }
    return out;
}

bool IsWhiteSpace(char32_t c) {
    if (c == 0x20 || (c >= 0x09 && c <= 0x0D)) return true;
    if (c < 0x85) return false;
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

namespace {

size_t WhiteStart(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t next = pos;
        if (!IsWhiteSpace(DecodeUtf8(text, next))) break;
        pos = next;
    }
    return pos;
}

size_t WhiteEnd(std::string_view text, size_t floor) {
    size_t end = text.size();
    while (end > floor) {
        // Step back to the lead byte of the last character (at most 3 continuation bytes).
        size_t start = end - 1;
        int steps = 0;
        while (start > floor && steps < 3 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
            --start;
            ++steps;
        }
        size_t next = start;
        const char32_t cp = DecodeUtf8(text, next);
        if (next != end || !IsWhiteSpace(cp)) break;
        end = start;
    }
    return end;
}

}  // namespace

std::string Trim(std::string_view text) {
    const size_t b = WhiteStart(text);
    const size_t e = WhiteEnd(text, b);
    return std::string(text.substr(b, e - b));
}

std::string TrimStart(std::string_view text) { return std::string(text.substr(WhiteStart(text))); }

std::string TrimEnd(std::string_view text) { return std::string(text.substr(0, WhiteEnd(text, 0))); }

std::string Trim(std::string_view text, std::string_view asciiChars) {
    size_t b = 0, e = text.size();
    while (b < e && asciiChars.find(text[b]) != std::string_view::npos) ++b;
    while (e > b && asciiChars.find(text[e - 1]) != std::string_view::npos) --e;
    return std::string(text.substr(b, e - b));
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(from, start);
        if (at == std::string_view::npos) break;
        out.append(text, start, at - start);
        out += to;
        start = at + from.size();
    }
    out.append(text, start, std::string_view::npos);
    return out;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }
bool EndsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }
bool Contains(std::string_view text, std::string_view needle) { return text.find(needle) != std::string_view::npos; }
bool Contains(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }

bool StartsWithIgnoreCaseAt(std::string_view text, size_t pos, std::string_view word) {
    return pos <= text.size() && text.size() - pos >= word.size() &&
           EqualsIgnoreCase(text.substr(pos, word.size()), word);
}

std::string RichTextLiteral(std::string_view text) {
    std::string out(kNoParseOpen);
    out.reserve(text.size() + kNoParseOpen.size() + kNoParseClose.size());
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // "<" ends this region and "/noparse>" starts the next one as text.
        if (StartsWithIgnoreCaseAt(text, i, kNoParseClose)) {
            out += kNoParseClose;
            out += kNoParseOpen;
        }
    }
    out += kNoParseClose;
    return out;
}

}  // namespace engine
