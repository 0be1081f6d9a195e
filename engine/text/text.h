#pragma once
// Parsing helpers (never throw, return success) and text helpers over UTF-8
// std::string whose lengths and positions count UTF-16 code units, as the
// original game's strings did (an astral character such as an emoji counts 2).
// Invalid UTF-8 bytes read as U+FFFD wherever text is decoded; nothing here
// throws or reads out of bounds.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// ---------------------------------------------------------------------------
// Parsing (invariant, culture-independent). On failure `out` is set to 0 /
// false and the function returns false; nothing throws.
// ---------------------------------------------------------------------------

// Leading/trailing white space (space, \t \n \v \f \r), optional '+' or '-',
// ASCII digits only, in range of the type. "3" ok; "", "left", "3.0",
// "2147483648", "1 2" fail.
bool TryParseInt(std::string_view text, int& out);
bool TryParseInt64(std::string_view text, int64_t& out);

// White space, optional sign, digits with an optional "." (digits on at least
// one side), optional exponent ("1e5", "2.5E-3"). Also "NaN", "Infinity",
// "-Infinity" (any case) as ToText writes them. No group separators. Values
// too large for the type fail; values too small read as (signed) zero. The
// result is the correctly rounded nearest value of the type.
bool TryParseFloat(std::string_view text, float& out);
bool TryParseDouble(std::string_view text, double& out);

// "True" / "False" in any case, white space around allowed.
bool TryParseBool(std::string_view text, bool& out);

int ParseIntOr(std::string_view text, int fallback);
int64_t ParseInt64Or(std::string_view text, int64_t fallback);
float ParseFloatOr(std::string_view text, float fallback);
double ParseDoubleOr(std::string_view text, double fallback);
bool ParseBoolOr(std::string_view text, bool fallback);

// ---------------------------------------------------------------------------
// Invariant ASCII case helpers (other bytes are left as they are)
// ---------------------------------------------------------------------------
std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// <0, 0, >0 like an ordinal compare after ASCII lower-casing.
int CompareIgnoreCase(std::string_view a, std::string_view b);

// ---------------------------------------------------------------------------
// Rich text
// ---------------------------------------------------------------------------
// Between "<noparse>" and "</noparse>" (any letter case) rich text shows what
// is written, tags included; an unclosed region runs to the end of the text.
inline constexpr std::string_view kNoParseOpen = "<noparse>";
inline constexpr std::string_view kNoParseClose = "</noparse>";
// Text from a player or a file, wrapped so rich text shows it as written. A
// "</noparse>" inside it is split so it cannot end the region early.
std::string RichTextLiteral(std::string_view text);
// True when text[pos...] starts with `word`, ASCII letters in any case.
bool StartsWithIgnoreCaseAt(std::string_view text, size_t pos, std::string_view word);

// ---------------------------------------------------------------------------
// UTF-8 / UTF-16
// ---------------------------------------------------------------------------
constexpr char32_t kReplacementChar = U'\uFFFD';

// Decodes one code point at text[pos] and advances pos. An invalid or
// truncated sequence yields U+FFFD and consumes its maximal invalid prefix
// (at least one byte). pos must be < text.size().
char32_t DecodeUtf8(std::string_view text, size_t& pos);
// Appends the UTF-8 encoding; surrogates and values above U+10FFFF become U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

std::u16string ToUtf16(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string FromUtf16(std::u16string_view utf16);

// The text with every invalid UTF-8 sequence (stray, truncated, overlong,
// surrogate) replaced by U+FFFD, one per maximal invalid prefix; valid text
// comes back byte for byte. For bytes from outside (servers, files) that end
// up in a log line or on screen.
std::string MaskInvalidUtf8(std::string_view text);

// Removes a leading UTF-8 byte-order mark (EF BB BF), which some editors
// write, from text read from a file; true when there was one.
bool StripByteOrderMark(std::string& text);

// Length in UTF-16 code units.
int Utf16Length(std::string_view text);

// Substring by UTF-16 positions. Out-of-range arguments clamp: the range
// [start, start + length) is clipped to the text (start past the end or a
// length <= 0 give "", a length past the end runs to the end, a negative start
// cuts the range at 0); never throws. Cutting through a surrogate pair leaves
// a lone half, which comes out as U+FFFD.
std::string Utf16Substring(std::string_view text, int start, int length);
std::string Utf16Substring(std::string_view text, int start);

// The UTF-16 code unit at index, or 0 when out of range.
char16_t Utf16At(std::string_view text, int index);

// Position (in UTF-16 units) of the first occurrence of needle at or after
// startIndex, or -1. An empty needle is found at startIndex (clamped).
int Utf16IndexOf(std::string_view text, std::string_view needle, int startIndex = 0);

struct TextChar {
    std::string text;       // the character as UTF-8 (U+FFFD for invalid bytes)
    char32_t codePoint = 0;
    int utf16Width = 1;     // 1, or 2 for an astral character
};
// The characters of the text in order.
std::vector<TextChar> Utf16Chars(std::string_view text);

// ---------------------------------------------------------------------------
// Ordinal string helpers (byte-wise, so exact for valid UTF-8)
// ---------------------------------------------------------------------------

// Keeps empty pieces: "a//b" split on '/' -> "a", "", "b"; "" -> {""}.
// An empty separator string yields the whole text as one piece.
std::vector<std::string> Split(std::string_view text, char separator);
std::vector<std::string> Split(std::string_view text, std::string_view separator);
std::string Join(std::span<const std::string> pieces, std::string_view separator);
inline std::string Join(const std::vector<std::string>& pieces, std::string_view separator) {
    return Join(std::span<const std::string>(pieces.data(), pieces.size()), separator);
}

// Unicode white space (as the runtime's char.IsWhiteSpace, including U+00A0
// and the ideographic space U+3000).
bool IsWhiteSpace(char32_t c);
std::string Trim(std::string_view text);
std::string TrimStart(std::string_view text);
std::string TrimEnd(std::string_view text);
// Trims any of the given ASCII characters from both ends.
std::string Trim(std::string_view text, std::string_view asciiChars);

// Replaces every occurrence; an empty `from` returns the text unchanged.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);
bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);
bool Contains(std::string_view text, std::string_view needle);
bool Contains(std::string_view text, char c);

}  // namespace engine
