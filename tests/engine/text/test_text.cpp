/*
 * Checks string helpers that take and return UTF-8 but count positions in UTF-16 code units, along
 * with number and bool parsing, ASCII case rules and the split, join, trim and replace functions.
 * The Try parsers report success as their result and write the value through a reference. A
 * rejected parse is expected to overwrite that reference with zero or false, so the rejection
 * loops load a different value before each call. Expected strings are spelled as bytes, which
 * makes the handling of surrogate pairs and malformed sequences visible in the assertions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/text/text.h"

using namespace engine;

namespace {
// Byte escapes keep these values independent of the encoding the compiler assumes for source text.
// The three constants cover UTF-8 sequences of four, two and three bytes.
const std::string kSmile = "\xF0\x9F\x98\x80";  // U+1F600, 2 UTF-16 units
const std::string kEAcute = "\xC3\xA9";         // U+00E9
const std::string kHan = "\xE4\xB8\xAD";        // U+4E2D
}  // namespace

// ---------------------------------------------------------------------------
// Parsing
// ---------------------------------------------------------------------------
TEST(TextParseInt, AcceptsAndRejects) {
    int v = -1;
    EXPECT_TRUE(TryParseInt("3", v));
    EXPECT_EQ(v, 3);
    EXPECT_TRUE(TryParseInt("  -42\t\n", v));
    EXPECT_EQ(v, -42);
    EXPECT_TRUE(TryParseInt("+7", v));
    EXPECT_EQ(v, 7);
    EXPECT_TRUE(TryParseInt("2147483647", v));
    EXPECT_EQ(v, 2147483647);
    // The minimum has a magnitude one larger than the maximum, so a parser that builds the
    // positive number first and negates it afterwards would overflow here.
    EXPECT_TRUE(TryParseInt("-2147483648", v));
    EXPECT_EQ(v, std::numeric_limits<int>::min());
    EXPECT_TRUE(TryParseInt("0007", v));
    EXPECT_EQ(v, 7);

    // 2147483648 and -2147483649 lie one step outside the int range, and the twenty-digit number
    // does not fit 64 bits either, so accumulating in a wider type still needs an overflow check.
    // The NBSP literal is split because a hex escape takes in following hex digits, which would
    // swallow the "1".
    for (const char* bad : {"left", "", "   ", "2147483648", "-2147483649", "99999999999999999999", "3.0",
                            "1 2", "+", "-", "--1", "+-1", "0x10", "1e3", "\xEF\xBC\x91" /* fullwidth 1 */,
                            "\xC2\xA0" "1" /* NBSP is not number white space */}) {
        // The 99 makes the zero check meaningful: it passes if the failed call really wrote its
        // output.
        v = 99;
        EXPECT_FALSE(TryParseInt(bad, v)) << bad;
        EXPECT_EQ(v, 0) << bad;
    }
}

TEST(TextParseInt, Int64AndFallbacks) {
    int64_t v = 0;
    EXPECT_TRUE(TryParseInt64("-9223372036854775808", v));
    EXPECT_EQ(v, INT64_MIN);
    EXPECT_TRUE(TryParseInt64("9223372036854775807", v));
    EXPECT_EQ(v, INT64_MAX);
    EXPECT_FALSE(TryParseInt64("9223372036854775808", v));
    EXPECT_EQ(ParseIntOr("12", -1), 12);
    EXPECT_EQ(ParseIntOr("twelve", -1), -1);
    EXPECT_EQ(ParseInt64Or("", 5), 5);
    EXPECT_EQ(ParseFloatOr("x", 1.5f), 1.5f);
    EXPECT_EQ(ParseDoubleOr("2.25", 0.0), 2.25);
    EXPECT_EQ(ParseBoolOr("nope", true), true);
    // The fallback is true and the text parses to false, so this shows that a parsed value wins
    // over the fallback.
    EXPECT_EQ(ParseBoolOr(" FALSE ", true), false);
}

TEST(TextParseFloat, InvariantForms) {
    float f = -1;
    EXPECT_TRUE(TryParseFloat("0.5", f));
    EXPECT_EQ(f, 0.5f);
    EXPECT_TRUE(TryParseFloat(" -1.25 ", f));
    EXPECT_EQ(f, -1.25f);
    EXPECT_TRUE(TryParseFloat("+3", f));
    EXPECT_EQ(f, 3.0f);
    EXPECT_TRUE(TryParseFloat(".5", f));
    EXPECT_EQ(f, 0.5f);
    EXPECT_TRUE(TryParseFloat("5.", f));
    EXPECT_EQ(f, 5.0f);
    EXPECT_TRUE(TryParseFloat("1e3", f));
    EXPECT_EQ(f, 1000.0f);
    EXPECT_TRUE(TryParseFloat("2.5E-3", f));
    EXPECT_EQ(f, 0.0025f);
    EXPECT_TRUE(TryParseFloat("1E+05", f));
    EXPECT_EQ(f, 100000.0f);
    EXPECT_TRUE(TryParseFloat("0.1", f));
    EXPECT_EQ(f, 0.1f);  // correctly rounded to float, not via double
    EXPECT_TRUE(TryParseFloat("1e-50", f));  // underflow reads as zero
    EXPECT_EQ(f, 0.0f);
    EXPECT_TRUE(TryParseFloat("-1e-50", f));
    // The sign is tested by its bit because -0.0f compares equal to 0.0f, so an equality check
    // could not tell them apart.
    EXPECT_TRUE(std::signbit(f));
    EXPECT_TRUE(TryParseFloat("NaN", f));
    EXPECT_TRUE(std::isnan(f));
    EXPECT_TRUE(TryParseFloat("-Infinity", f));
    EXPECT_EQ(f, -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(TryParseFloat("infinity", f));
    EXPECT_EQ(f, std::numeric_limits<float>::infinity());

    // Overflow is a failure although underflow is accepted: -1e39 is beyond the largest float,
    // about 3.4e38. The short form "inf" is refused while the full word passes above.
    for (const char* bad : {"", " ", ".", "e5", "1e", "1e+", "1,5", "1,000", "1.2.3", "0x1p3", "abc", "1f", "--1",
                            "1e400", "-1e39", "inf", "1 .5"}) {
        f = 7;
        EXPECT_FALSE(TryParseFloat(bad, f)) << bad;
        EXPECT_EQ(f, 0.0f) << bad;
    }
}

TEST(TextParseFloat, Doubles) {
    double d = 0;
    EXPECT_TRUE(TryParseDouble("0.1", d));
    EXPECT_EQ(d, 0.1);
    EXPECT_TRUE(TryParseDouble("1e308", d));
    EXPECT_EQ(d, 1e308);
    EXPECT_FALSE(TryParseDouble("1e309", d));
    // The fraction .125 is 2^-3 and the whole number takes 27 bits, so a double holds the value
    // exactly. A float, with 24 bits, would not.
    EXPECT_TRUE(TryParseDouble("-123456789.125", d));
    EXPECT_EQ(d, -123456789.125);
    EXPECT_TRUE(TryParseDouble("0.000", d));
    EXPECT_EQ(d, 0.0);
    // 1e39 overflows float but not double.
    EXPECT_TRUE(TryParseDouble("1e39", d));
    EXPECT_EQ(d, 1e39);
}

TEST(TextParseBool, TrueFalseAnyCase) {
    bool b = false;
    EXPECT_TRUE(TryParseBool("True", b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(TryParseBool("  false\n", b));
    EXPECT_FALSE(b);
    EXPECT_TRUE(TryParseBool("TRUE", b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(TryParseBool("fAlSe", b));
    EXPECT_FALSE(b);
    for (const char* bad : {"", "1", "0", "yes", "tru", "true!", "t rue"}) {
        b = true;
        EXPECT_FALSE(TryParseBool(bad, b)) << bad;
        EXPECT_FALSE(b);
    }
}

// ---------------------------------------------------------------------------
// Case
// ---------------------------------------------------------------------------
TEST(TextCase, AsciiOnly) {
    EXPECT_TRUE(EqualsIgnoreCase("Hello", "hELLO"));
    EXPECT_FALSE(EqualsIgnoreCase("Hello", "Hell"));
    EXPECT_FALSE(EqualsIgnoreCase("a", "b"));
    EXPECT_TRUE(EqualsIgnoreCase("", ""));
    // The invariant rule: no Turkish dotless i, non-ASCII left alone.
    EXPECT_EQ(ToUpperAscii("title i"), "TITLE I");
    EXPECT_EQ(ToLowerAscii("ABC" + kEAcute), "abc" + kEAcute);
    // These bytes are U+00C9, the capital form of kEAcute. They must stay unequal because folding
    // stops at ASCII.
    EXPECT_FALSE(EqualsIgnoreCase(kEAcute, "\xC3\x89"));
    // The pairs are picked so that folding decides the result. By raw bytes 'a' (0x61) sorts after
    // 'B' (0x42), which would reverse this line and the next. The results are compared with
    // exactly -1, 0 and 1, not just by sign.
    EXPECT_EQ(CompareIgnoreCase("apple", "BANANA"), -1);
    EXPECT_EQ(CompareIgnoreCase("B", "a"), 1);
    EXPECT_EQ(CompareIgnoreCase("Same", "sAME"), 0);
    EXPECT_EQ(CompareIgnoreCase("ab", "abc"), -1);
}

// ---------------------------------------------------------------------------
// UTF-16 counting
// ---------------------------------------------------------------------------
TEST(TextUtf16, LengthCountsCodeUnits) {
    EXPECT_EQ(Utf16Length(""), 0);
    EXPECT_EQ(Utf16Length("abc"), 3);
    EXPECT_EQ(Utf16Length(kEAcute), 1);
    EXPECT_EQ(Utf16Length(kHan + kHan), 2);
    EXPECT_EQ(Utf16Length(kSmile), 2);
    EXPECT_EQ(Utf16Length("a" + kSmile + "b"), 4);
}

TEST(TextUtf16, Substring) {
    const std::string s = "a" + kSmile + "b" + kHan;  // units: a, hi, lo, b, han
    EXPECT_EQ(Utf16Substring(s, 0, 1), "a");
    EXPECT_EQ(Utf16Substring(s, 1, 2), kSmile);
    EXPECT_EQ(Utf16Substring(s, 3), "b" + kHan);
    EXPECT_EQ(Utf16Substring(s, 3, 100), "b" + kHan);
    EXPECT_EQ(Utf16Substring(s, -1, 3), "a\xEF\xBF\xBD");  // clipped to [0, 2); cuts the pair -> U+FFFD
    // A negative start uses up length: -5 + 2 ends at -3, before the text begins, so nothing is
    // left.
    EXPECT_EQ(Utf16Substring(s, -5, 2), "");
    EXPECT_EQ(Utf16Substring(s, -5), s);
    EXPECT_EQ(Utf16Substring(s, 2, 1), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf16Substring(s, 5, 1), "");
    EXPECT_EQ(Utf16Substring(s, 99, 1), "");
    EXPECT_EQ(Utf16Substring(s, 1, -1), "");
    EXPECT_EQ(Utf16Substring(s, 0, 0), "");
    EXPECT_EQ(Utf16Substring(s, 0, std::numeric_limits<int>::max()), s);
    // Start plus length does not fit an int here, so the end has to be found without adding them
    // in that type.
    EXPECT_EQ(Utf16Substring(s, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()), "");
}

TEST(TextUtf16, AtAndIndexOf) {
    const std::string s = "a" + kSmile + "b";
    EXPECT_EQ(Utf16At(s, 0), u'a');
    // For U+1F600, subtracting 0x10000 leaves 0xF600. Its upper ten bits, 0x3D, give 0xD83D and
    // its lower ten, 0x200, give 0xDE00.
    EXPECT_EQ(Utf16At(s, 1), char16_t{0xD83D});
    EXPECT_EQ(Utf16At(s, 2), char16_t{0xDE00});
    EXPECT_EQ(Utf16At(s, 3), u'b');
    EXPECT_EQ(Utf16At(s, 4), char16_t{0});
    EXPECT_EQ(Utf16At(s, -1), char16_t{0});
    EXPECT_EQ(Utf16IndexOf(s, "b"), 3);
    EXPECT_EQ(Utf16IndexOf(s, kSmile), 1);
    EXPECT_EQ(Utf16IndexOf(s, "a", 1), -1);
    EXPECT_EQ(Utf16IndexOf(s, "z"), -1);
    // An empty needle is found at the start index itself, here 2.
    EXPECT_EQ(Utf16IndexOf(s, "", 2), 2);
    EXPECT_EQ(Utf16IndexOf(s, "b", 99), -1);
}

TEST(TextUtf16, Characters) {
    const auto chars = Utf16Chars("a" + kSmile + kHan);
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_EQ(chars[0].text, "a");
    EXPECT_EQ(chars[0].utf16Width, 1);
    EXPECT_EQ(chars[1].text, kSmile);
    EXPECT_EQ(chars[1].utf16Width, 2);
    EXPECT_EQ(chars[1].codePoint, U'\U0001F600');
    EXPECT_EQ(chars[2].text, kHan);
    EXPECT_EQ(chars[2].utf16Width, 1);
    int total = 0;
    for (const auto& c : chars) total += c.utf16Width;
    EXPECT_EQ(total, Utf16Length("a" + kSmile + kHan));
    EXPECT_TRUE(Utf16Chars("").empty());
}

TEST(TextUtf16, ConversionRoundTrip) {
    const std::string s = "x" + kEAcute + kHan + kSmile;
    const std::u16string u = ToUtf16(s);
    EXPECT_EQ(u, u"x\u00E9\u4E2D\U0001F600");
    EXPECT_EQ(FromUtf16(u), s);
    // Lone surrogates become U+FFFD.
    EXPECT_EQ(FromUtf16(std::u16string(1, char16_t{0xD800})), "\xEF\xBF\xBD");
    EXPECT_EQ(FromUtf16(std::u16string{char16_t{0xDC00}, u'a'}), "\xEF\xBF\xBD" "a");
}

TEST(TextUtf16, InvalidBytesBecomeReplacement) {
    const std::string fffd = "\xEF\xBF\xBD";
    // The literal is split before "b" because b is a hex digit and would otherwise become part of
    // the escape.
    EXPECT_EQ(FromUtf16(ToUtf16("a\xFF" "b")), "a" + fffd + "b");
    EXPECT_EQ(FromUtf16(ToUtf16("\xC3")), fffd);                 // truncated
    EXPECT_EQ(FromUtf16(ToUtf16("\xC0\xAF")), fffd + fffd);      // overlong
    // ED A0 80 would spell U+D800. After ED a valid second byte ends at 9F, so the sequence breaks
    // at once and the three bytes are replaced one by one.
    EXPECT_EQ(FromUtf16(ToUtf16("\xED\xA0\x80")), fffd + fffd + fffd);  // encoded surrogate
    EXPECT_EQ(FromUtf16(ToUtf16("\xF4\x90\x80\x80")), fffd + fffd + fffd + fffd);  // > U+10FFFF
    // E4 B8 is a valid beginning of a three-byte sequence, so the two bytes share one replacement.
    // The decoder must then look at 'a' again instead of consuming it.
    EXPECT_EQ(FromUtf16(ToUtf16("\xE4\xB8" "a")), fffd + "a");   // maximal subpart, 'a' kept
    EXPECT_EQ(FromUtf16(ToUtf16("\x80\x80")), fffd + fffd);
    EXPECT_EQ(Utf16Length("a\xFF" "b"), 3);
    const auto chars = Utf16Chars("\xF0\x9F\x98");  // truncated 4-byte sequence
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].text, fffd);
    // Every byte string decodes without crashing.
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_GT(Utf16Length(all), 0);
    // Bytes 0 to 127 give one unit apiece and the stray bytes after them one replacement apiece,
    // so units 100 to 149 span the change from ASCII to malformed input.
    EXPECT_FALSE(Utf16Substring(all, 100, 50).empty());
    EXPECT_FALSE(Trim(all).empty());
}

// ---------------------------------------------------------------------------
// Ordinal helpers
// ---------------------------------------------------------------------------
TEST(TextSplit, KeepsEmptyPieces) {
    EXPECT_EQ(Split("a//b", '/'), (std::vector<std::string>{"a", "", "b"}));
    // The number of pieces is the number of separators plus one, so empty text still yields one
    // empty piece.
    EXPECT_EQ(Split("", '/'), (std::vector<std::string>{""}));
    EXPECT_EQ(Split("/", '/'), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(Split("abc", ','), (std::vector<std::string>{"abc"}));
    EXPECT_EQ(Split("a::b::", "::"), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(Split("a" + kHan + "b", kHan), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Split("abc", ""), (std::vector<std::string>{"abc"}));
    EXPECT_EQ(Split("", "::"), (std::vector<std::string>{""}));
}

TEST(TextSplit, JoinIsTheInverse) {
    const std::vector<std::string> parts{"a", "", "b"};
    EXPECT_EQ(Join(parts, "/"), "a//b");
    // No parts and one empty part both join to "", so an empty list does not survive a round trip
    // through Split.
    EXPECT_EQ(Join(std::vector<std::string>{}, ","), "");
    EXPECT_EQ(Join(std::vector<std::string>{"x"}, ","), "x");
    // The round trip holds because no part contains the separator.
    EXPECT_EQ(Split(Join(parts, ", "), ", "), parts);
}

TEST(TextTrim, UnicodeWhiteSpace) {
    EXPECT_EQ(Trim("  a b \t\r\n"), "a b");
    EXPECT_EQ(Trim("\xE3\x80\x80" "x" "\xC2\xA0"), "x");  // ideographic space, NBSP
    EXPECT_EQ(TrimStart("  x  "), "x  ");
    EXPECT_EQ(TrimEnd("  x  "), "  x");
    EXPECT_EQ(Trim(""), "");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim(kHan), kHan);
    EXPECT_EQ(Trim("--x-y--", "-"), "x-y");
    EXPECT_EQ(Trim("\"quoted\"", "\""), "quoted");
    EXPECT_TRUE(IsWhiteSpace(U'\u3000'));
    EXPECT_FALSE(IsWhiteSpace(U'\u200B'));  // zero-width space is not white space
}

TEST(TextReplace, AllOccurrences) {
    EXPECT_EQ(Replace("a.b.c", ".", "::"), "a::b::c");
    // Matches are taken from the left and do not overlap: the first two letters become "b" and the
    // single "a" left over cannot match.
    EXPECT_EQ(Replace("aaa", "aa", "b"), "ba");
    EXPECT_EQ(Replace("abc", "", "x"), "abc");
    EXPECT_EQ(Replace("abc", "z", "x"), "abc");
    EXPECT_EQ(Replace("{0}{0}", "{0}", "7"), "77");
    EXPECT_EQ(Replace("", "a", "b"), "");
}

TEST(TextOrdinal, StartsEndsContains) {
    EXPECT_TRUE(StartsWith("prefix_rest", "prefix"));
    EXPECT_FALSE(StartsWith("pre", "prefix"));
    EXPECT_TRUE(StartsWith("x", ""));
    EXPECT_TRUE(EndsWith("file.json", ".json"));
    EXPECT_FALSE(EndsWith("file.json", ".JSON"));
    EXPECT_TRUE(Contains("a" + kSmile, kSmile));
    EXPECT_FALSE(Contains("abc", "d"));
    EXPECT_TRUE(Contains("abc", 'b'));
    EXPECT_FALSE(Contains("", 'b'));
}
