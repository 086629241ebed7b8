/*
 * Pins down fnd::Text's string helpers with table-driven and exhaustive gtest cases:
 * leading-number parsing, UTF-16 lengths, offsets, substrings and edits over UTF-8 text, trimming,
 * case mapping, splitting, searching and version comparison. Each parameterised suite pairs a
 * plain case struct with a PrintTo overload, so gtest labels a failing case by its text as
 * rendered by testsupport::shown. Two loops go past the tables. One feeds two-byte ill-formed
 * sequences to check that the UTF-16 functions agree with one another. The other checks the
 * whitespace sets against ICU's White_Space property for every BMP code point.
 */
#include "platform/foundation/Text.h"

#include "tests/platform/foundation/support/Shown.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

using fnd::Text;

namespace {

using testsupport::shown;

constexpr auto kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr auto kInt64Min = std::numeric_limits<std::int64_t>::min();
// Expected output wherever ill-formed input must come back as one replacement character: three
// bytes in UTF-8 but a single UTF-16 unit.
const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD

struct LeadingNumberCase {
    std::string text;
    std::int64_t integer;
    double decimal;
};

// gtest finds this overload by argument-dependent lookup when it prints a failing parameter; only
// the text is printed, since the expected numbers already appear in the assertion message.
void PrintTo(const LeadingNumberCase& c, std::ostream* os) { *os << shown(c.text); }

class LeadingNumber : public testing::TestWithParam<LeadingNumberCase> {};

// The integer reader stops at a decimal point or exponent while the double reader goes on, so
// "2.7" gives 2 and 2.7, and "1e3" gives 1 and 1000.
TEST_P(LeadingNumber, ReadsTheNumberAtTheStartLikeThePhonePlatform) {
    const auto& c = GetParam();
    EXPECT_EQ(Text::leadingInteger(c.text), c.integer);
    EXPECT_DOUBLE_EQ(Text::leadingDouble(c.text), c.decimal);
}

// Leading white space, including the ideographic space, is skipped, but a sign must touch its
// digits ("- 5" gives 0). Hex, inf and nan are not read. Integers out of range saturate at the
// int64 limits while the double keeps the magnitude, so "99999999999999999999" gives kInt64Max and
// 1e20.
INSTANTIATE_TEST_SUITE_P(Table, LeadingNumber, testing::Values(
    LeadingNumberCase{"", 0, 0.0},
    LeadingNumberCase{"abc", 0, 0.0},
    LeadingNumberCase{" 12abc", 12, 12.0},
    LeadingNumberCase{"-3", -3, -3.0},
    LeadingNumberCase{"+7", 7, 7.0},
    LeadingNumberCase{"2.7", 2, 2.7},
    LeadingNumberCase{"1e3", 1, 1000.0},
    LeadingNumberCase{"1E-2x", 1, 0.01},
    LeadingNumberCase{"1e", 1, 1.0},         // an exponent without digits is not read
    LeadingNumberCase{"1e+", 1, 1.0},
    LeadingNumberCase{".5", 0, 0.5},
    LeadingNumberCase{"-.5", 0, -0.5},
    LeadingNumberCase{"5.", 5, 5.0},
    LeadingNumberCase{".", 0, 0.0},
    LeadingNumberCase{"-", 0, 0.0},
    LeadingNumberCase{"- 5", 0, 0.0},
    LeadingNumberCase{"\t\n\r 42", 42, 42.0},
    LeadingNumberCase{"\xE3\x80\x80" "9", 9, 9.0},  // ideographic space
    LeadingNumberCase{"3,14", 3, 3.0},              // no locale: the comma ends the number
    LeadingNumberCase{"0x1A", 0, 0.0},
    LeadingNumberCase{"inf", 0, 0.0},
    LeadingNumberCase{"nan", 0, 0.0},
    LeadingNumberCase{"\xEF\xBC\x91\xEF\xBC\x92", 0, 0.0},  // full-width digits are not digits
    LeadingNumberCase{"007", 7, 7.0},
    LeadingNumberCase{"12\xFF", 12, 12.0},
    LeadingNumberCase{"\xFF" "12", 0, 0.0},
    LeadingNumberCase{"9223372036854775807", kInt64Max, 9223372036854775807.0},
    LeadingNumberCase{"99999999999999999999", kInt64Max, 1e20},
    LeadingNumberCase{"-9223372036854775808", kInt64Min, -9223372036854775808.0},
    LeadingNumberCase{"-99999999999999999999", kInt64Min, -1e20}));

// leadingInt32 clamps rather than wraps: 3000000000 is above 2147483647, so it returns the int32
// maximum, and "-12.9" stops at the point, giving -12. Decimals beyond double range become
// ±infinity, and 1e-400 underflows to 0.
TEST(LeadingNumberLimits, Int32SaturatesAndDecimalsOverflowToInfinity) {
    EXPECT_EQ(Text::leadingInt32("3000000000"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(Text::leadingInt32("-3000000000"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(Text::leadingInt32("-12.9"), -12);
    EXPECT_EQ(Text::leadingDouble("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Text::leadingDouble("-1e400"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(Text::leadingDouble("1e-400"), 0.0);
    EXPECT_EQ(Text::leadingFloat("1e39"), std::numeric_limits<float>::infinity());
    // Single precision is rounded once, from the text, not through a double.
    EXPECT_EQ(Text::leadingFloat("33333.33"), 33333.33f);
    EXPECT_EQ(Text::leadingFloat("0.1"), 0.1f);
}

struct LengthCase {
    std::string text;
    std::size_t units;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << shown(c.text); }

class Utf16Length : public testing::TestWithParam<LengthCase> {};

// Counts what a UTF-16 text field would report, not bytes or visible characters: "中文" is six bytes
// but two units, and "a😀b" is 1 + 2 + 1 = 4.
TEST_P(Utf16Length, CountsUtf16Units) { EXPECT_EQ(Text::utf16Length(GetParam().text), GetParam().units); }

INSTANTIATE_TEST_SUITE_P(Table, Utf16Length, testing::Values(
    LengthCase{"", 0},
    LengthCase{"abc", 3},
    LengthCase{"中文", 2},
    LengthCase{"😀", 2},
    LengthCase{"a😀b", 4},
    LengthCase{"e\xCC\x81", 2},              // e + combining acute: two units, as typed
    LengthCase{"👍🏽", 4},                    // emoji with skin tone: two astral characters
    LengthCase{"🇨🇳", 4},
    LengthCase{"\xFF", 1},                   // ill-formed bytes count as one U+FFFD each subpart
    LengthCase{"\xE4\xB8", 1},               // a truncated 中
    LengthCase{"\xE4\xB8" "a", 2},
    LengthCase{"\xED\xA0\x80", 3},           // an encoded surrogate is three ill-formed bytes
    LengthCase{"\xF4\x90\x80\x80", 4},       // above U+10FFFF
    LengthCase{"\xC0\xAF", 2}));             // overlong

struct RangeCase {
    std::string text;
    std::size_t location;
    std::size_t length;
    std::string expected;
};

// Prints the text with its range as [location, +length], both in UTF-16 units.
void PrintTo(const RangeCase& c, std::ostream* os) { *os << shown(c.text) << " [" << c.location << ", +" << c.length << "]"; }

class SubstringUtf16 : public testing::TestWithParam<RangeCase> {};

// Range ends that fall inside a surrogate pair are widened outward so that no half pair is
// returned. A location past the end gives an empty string, and the length is cut at the end, even
// at SIZE_MAX, without overflowing location + length.
TEST_P(SubstringUtf16, TakesWholeCharactersOfTheRange) {
    const auto& c = GetParam();
    EXPECT_EQ(Text::substringUtf16(c.text, c.location, c.length), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, SubstringUtf16, testing::Values(
    RangeCase{"中文字符", 1, 2, "文字"},
    RangeCase{"110101199003077777", 6, 4, "1990"},
    RangeCase{"a😀b", 1, 2, "😀"},
    RangeCase{"a😀b", 2, 1, "😀"},      // starts inside the pair: widened to its start
    RangeCase{"a😀b", 1, 1, "😀"},      // ends inside the pair: widened to its end
    RangeCase{"a😀b", 2, 2, "😀b"},
    RangeCase{"a😀b", 0, 2, "a😀"},
    RangeCase{"e\xCC\x81x", 0, 1, "e"},  // a combining mark is a unit of its own
    RangeCase{"abc", 2, 10, "c"},        // cut at the end
    RangeCase{"abc", 5, 1, ""},
    RangeCase{"abc", 1, 0, ""},
    RangeCase{"a\xFF" "b", 1, 1, kReplacement},
    RangeCase{"abc", 1, std::numeric_limits<std::size_t>::max(), "bc"}));

// Counts are in UTF-16 units and widen to whole pairs: a prefix of 1 or 3 over two emoji would
// split a pair, so it grows to 2 or 4 units. A suffix of 1 from "a😀" lands on the low surrogate
// and takes the whole pair. An over-long suffix gives the whole text, and a suffix of 0 gives
// nothing.
TEST(PrefixSuffixUtf16, KeepSurrogatePairsWhole) {
    EXPECT_EQ(Text::prefixUtf16("😀😀", 1), "😀");
    EXPECT_EQ(Text::prefixUtf16("😀😀", 3), "😀😀");
    EXPECT_EQ(Text::prefixUtf16("中文abc", 2), "中文");
    EXPECT_EQ(Text::suffixUtf16("a😀", 1), "😀");
    EXPECT_EQ(Text::suffixUtf16("中文abc", 4), "文abc");
    EXPECT_EQ(Text::suffixUtf16("abc", 5), "abc");
    EXPECT_EQ(Text::suffixUtf16("abc", 0), "");
}

struct ReplaceCase {
    std::string text;
    std::size_t location;
    std::size_t length;
    std::string replacement;
    std::string expected;
};

void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << shown(c.text) << " [" << c.location << ", +" << c.length << "] <- " << shown(c.replacement); }

class ReplaceUtf16 : public testing::TestWithParam<ReplaceCase> {};

// The edited range is widened to whole pairs before the replacement goes in. An insertion point
// inside a pair moves to its start, a location past the end appends, and an over-long length is
// cut at the end. Ill-formed bytes that are kept come out as U+FFFD.
TEST_P(ReplaceUtf16, AppliesAnEditAsATextFieldDoes) {
    const auto& c = GetParam();
    EXPECT_EQ(Text::replaceUtf16(c.text, c.location, c.length, c.replacement), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ReplaceUtf16, testing::Values(
    ReplaceCase{"中文", 1, 1, "国", "中国"},
    ReplaceCase{"中文", 2, 0, "字", "中文字"},
    ReplaceCase{"中文", 0, 0, "😀", "😀中文"},
    ReplaceCase{"中😀文", 1, 2, "", "中文"},       // deleting an emoji deletes both units
    ReplaceCase{"中😀文", 2, 1, "", "中文"},       // so does deleting only its second unit
    ReplaceCase{"中😀文", 2, 0, "x", "中x😀文"},    // an insertion inside a pair goes before it
    ReplaceCase{"中😀文", 3, 1, "字", "中😀字"},
    ReplaceCase{"abc", 1, 100, "Z", "aZ"},
    ReplaceCase{"abc", 10, 0, "d", "abcd"},         // past the end: appended
    ReplaceCase{"a\xFF", 0, 1, "b", "b" + kReplacement}));

TEST(Utf16Offsets, ConvertBetweenUnitsAndBytesAtCharacterStarts) {
    const std::string text = "a中😀b";  // bytes: a=0, 中=1..3, 😀=4..7, b=8; units: a=0, 中=1, 😀=2..3, b=4
    // Unit offset 3 points into the emoji's pair and maps back to that pair's first byte, 4.
    // Offsets past the end, such as 5 or 99, clamp to the byte length, 9.
    const std::vector<std::pair<std::size_t, std::size_t>> unitsToBytes = {
        {0, 0}, {1, 1}, {2, 4}, {3, 4}, {4, 8}, {5, 9}, {99, 9}};
    for (auto [units, bytes] : unitsToBytes) {
        EXPECT_EQ(Text::byteOffsetOfUtf16(text, units), bytes) << "unit offset " << units;
    }
    // Byte offsets inside a character, 2 in 中 and 6 in the emoji, round down to that character's
    // first unit. Any offset from 9 up gives the total of 5 units.
    const std::vector<std::pair<std::size_t, std::size_t>> bytesToUnits = {
        {0, 0}, {1, 1}, {2, 1}, {4, 2}, {6, 2}, {8, 4}, {9, 5}, {100, 5}};
    for (auto [bytes, units] : bytesToUnits) {
        EXPECT_EQ(Text::utf16OffsetOfByte(text, bytes), units) << "byte offset " << bytes;
    }
}

// Well-formed text round-trips exactly. Ill-formed UTF-8 and an unpaired surrogate of either kind,
// high at the end or low at the start, each become one U+FFFD on the other side.
TEST(Utf16Conversion, RoundTripsAndReplacesIllFormedInput) {
    const std::string text = "a中😀é";
    EXPECT_EQ(Text::toUtf16(text), u"a中😀é");
    EXPECT_EQ(Text::fromUtf16(Text::toUtf16(text)), text);
    EXPECT_EQ(Text::toUtf16("\xFF" "a"), u"\uFFFD" "a");
    EXPECT_EQ(Text::fromUtf16(u"x\xD83D"), "x" + kReplacement);  // a lone high surrogate
    EXPECT_EQ(Text::fromUtf16(std::u16string(1, char16_t(0xDE00)) + u"y"), kReplacement + "y");
}

// 128 lead bytes times 37 second bytes (0, 7, …, 252) make 4736 inputs. The trailing 'z' must
// survive whatever the first two bytes are. ASSERT stops at the first mismatch instead of flooding
// the log.
TEST(IllFormedInput, EveryTwoByteSequenceGivesWellFormedTextOfTheCountedLength) {
    // Whatever the bytes, the UTF-16 functions agree with one another and return well-formed text.
    for (int a = 0x80; a < 0x100; ++a) {
        for (int b = 0; b < 0x100; b += 7) {
            const std::string text{static_cast<char>(a), static_cast<char>(b), 'z'};
            const auto units = Text::utf16Length(text);
            // The whole-text substring acts as the normalised form: converting it to UTF-16 and
            // back must give it unchanged, and its length must equal the count taken from the raw
            // bytes.
            const auto whole = Text::substringUtf16(text, 0, units);
            ASSERT_EQ(Text::toUtf16(text).size(), units);
            ASSERT_EQ(Text::fromUtf16(Text::toUtf16(whole)), whole);
            ASSERT_EQ(Text::utf16Length(whole), units);
            ASSERT_EQ(whole.back(), 'z');
        }
    }
}

struct TrimCase {
    std::string text;
    // Expected result of trimWhitespace, whose set excludes line breaks.
    std::string whitespace;
    // Expected result of trimWhitespaceAndNewlines.
    std::string whitespaceAndNewlines;
};

void PrintTo(const TrimCase& c, std::ostream* os) { *os << shown(c.text); }

class Trimming : public testing::TestWithParam<TrimCase> {};

TEST_P(Trimming, RemovesTheSetAtBothEndsOnly) {
    const auto& c = GetParam();
    EXPECT_EQ(Text::trimWhitespace(c.text), c.whitespace);
    EXPECT_EQ(Text::trimWhitespaceAndNewlines(c.text), c.whitespaceAndNewlines);
}

// A line break at an end stops trimWhitespace, so "\n x \n" is kept whole and " \n" loses only the
// space. Ill-formed bytes pass through unchanged rather than becoming U+FFFD, unlike the case
// mapping below.
INSTANTIATE_TEST_SUITE_P(Table, Trimming, testing::Values(
    TrimCase{"", "", ""},
    TrimCase{"   ", "", ""},
    TrimCase{"  a b  ", "a b", "a b"},
    TrimCase{"\t 13800138000\t", "13800138000", "13800138000"},
    TrimCase{"\n x \n", "\n x \n", "x"},
    TrimCase{"\r\n", "\r\n", ""},
    TrimCase{" \n", "\n", ""},
    TrimCase{"\xE3\x80\x80中\xC2\xA0", "中", "中"},                  // ideographic and no-break space
    TrimCase{"\xE2\x80\xA8x\xE2\x80\xA9", "\xE2\x80\xA8x\xE2\x80\xA9", "x"},  // line and paragraph separators
    TrimCase{"\xC2\x85" "x", "\xC2\x85" "x", "x"},                    // next line
    TrimCase{"\xE2\x80\x8Bx", "\xE2\x80\x8Bx", "\xE2\x80\x8Bx"},      // a zero-width space is not white space
    TrimCase{" \xFF ", "\xFF", "\xFF"}));

// The two sets must be disjoint and together equal ICU's White_Space property over code points 0
// to 0xFFFF; a mismatch prints the code point in hex.
TEST(TrimmingSets, WhitespaceAndNewlinesIsExactlyUnicodeWhiteSpace) {
    for (char32_t c = 0; c < 0x10000; ++c) {
        const bool ours = Text::isWhitespace(c) || Text::isNewline(c);
        ASSERT_EQ(ours, static_cast<bool>(u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE)))
            << std::hex << static_cast<std::uint32_t>(c);
        ASSERT_FALSE(Text::isWhitespace(c) && Text::isNewline(c));
    }
}

// The root rules turn ß into two letters and pick the final sigma by position, and an ill-formed
// byte becomes U+FFFD. The ASCII pairs check the neighbours of each letter range: '@' and '['
// around A–Z, '`' and '{' around a–z.
TEST(CaseMapping, UsesRootRulesWhateverTheLanguage) {
    EXPECT_EQ(Text::toUpper("hello 中文"), "HELLO 中文");
    EXPECT_EQ(Text::toUpper("straße"), "STRASSE");
    EXPECT_EQ(Text::toUpper("i"), "I");  // not the Turkish dotted capital
    EXPECT_EQ(Text::toLower("ΣΑΣ"), "σας");
    EXPECT_EQ(Text::toLower("SUCCESS"), "success");
    EXPECT_EQ(Text::toLower("\xFF"), kReplacement);
    // ASCII maps letter by letter; the characters beside the letters stay.
    EXPECT_EQ(Text::toUpper("@az[`{~0"), "@AZ[`{~0");
    EXPECT_EQ(Text::toLower("@AZ[`{~0"), "@az[`{~0");
    EXPECT_EQ(Text::toUpper("\u017Fuccess"), "SUCCESS");  // the long s is an s in capitals
}

// Empty pieces are kept at both ends and between adjacent separators. Empty text gives one empty
// piece, an empty separator leaves the text whole, and a multi-byte separator such as "——" is
// matched as bytes.
TEST(SplitJoin, SplitsAtEverySeparatorAndJoinsBack) {
    using Pieces = std::vector<std::string>;
    const std::vector<std::tuple<std::string, std::string, Pieces>> cases = {
        {"a.jpg;b.jpg", ";", {"a.jpg", "b.jpg"}},
        {"a,b,,c", ",", {"a", "b", "", "c"}},
        {";a;", ";", {"", "a", ""}},
        {"", ";", {""}},
        {"abc", ";", {"abc"}},
        {"abc", "", {"abc"}},
        {"中文——字符", "——", {"中文", "字符"}},
    };
    for (const auto& [text, separator, pieces] : cases) {
        EXPECT_EQ(Text::split(text, separator), pieces) << text;
        // join is checked as the inverse of split only when a separator is given.
        if (!separator.empty()) {
            EXPECT_EQ(Text::join(pieces, separator), text);
        }
    }
    EXPECT_EQ(Text::join({}, ","), "");
}

// An empty needle, prefix or suffix gives false here, whereas std::string::find would find an
// empty needle at position 0.
TEST(Searching, FindsBytesAndNeverAnEmptyNeedle) {
    EXPECT_TRUE(Text::contains("支付金额：3000.00¥", "¥"));
    EXPECT_FALSE(Text::contains("abc", "abcd"));
    EXPECT_FALSE(Text::contains("abc", ""));
    EXPECT_TRUE(Text::hasPrefix("http://x", "http://"));
    EXPECT_FALSE(Text::hasPrefix("ht", "http"));
    EXPECT_FALSE(Text::hasPrefix("abc", ""));
    EXPECT_TRUE(Text::hasSuffix("pic.png", ".png"));
    EXPECT_FALSE(Text::hasSuffix("png", ".png"));
    EXPECT_FALSE(Text::hasSuffix("abc", ""));
}

TEST(VersionComparison, ComparesPartsAsNumbersNotAsText) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"10.0", "7.0", 1},   // as text "10.0" sorts before "7.0"
        {"9.3", "7.0", 1},    {"6.1.4", "7.0", -1}, {"7", "7.0", 0},
        {"7.0.1", "7.0", 1},  {"7.10", "7.9", 1},   {"", "7.0", -1},
    };
    for (const auto& c : cases) {
        const int got = Text::compareVersions(c.a, c.b);
        // compareVersions may return any value of the right sign, so the result is reduced to -1,
        // 0 or 1 before comparing. Parts are compared as numbers, so 10 > 9 in "7.10" against
        // "7.9", and missing parts behave as 0, so "7" equals "7.0".
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " vs " << c.b;
    }
}

}  // namespace
