/*
 * Tests Validate's entry rules for mobile numbers, e-mail addresses, identity numbers, bank card
 * numbers and emoji, plus its range, trimming and shared-instance helpers. Most suites are
 * parameterised over Case rows. Each row's name becomes the test name through caseName and the
 * printed parameter through PrintTo. The entry rules trim blanks and tabs around their input
 * before checking, while the base isMobileNumber does not.
 */
#include "common/Validate.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using zt::Validate;

namespace {

// One row: a test-name-safe label, the input text and the expected answer.
struct Case {
    std::string name;
    std::string text;
    bool expected;
};

// gtest would otherwise print a Case as raw bytes in failure messages; the row name is printed
// instead.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// gtest parameter names must be unique and use only letters, digits and underscores, which every
// row name here does.
std::string caseName(const testing::TestParamInfo<Case>& info) { return info.param.name; }

// ---------------------------------------------------------------- mobile numbers

class MobileNumber : public testing::TestWithParam<Case> {};

TEST_P(MobileNumber, EntryRuleAnswers) {
    EXPECT_EQ(Validate::validatePhoneNum(GetParam().text), GetParam().expected) << GetParam().text;
}

// Eleven ASCII digits starting with 1 and then a digit from 3 to 9 pass. Surrounding blanks and
// tabs are trimmed, but a trailing line break, inner blanks, full-width digits and a country
// prefix all fail.
INSTANTIATE_TEST_SUITE_P(
    Validate, MobileNumber,
    testing::ValuesIn(std::vector<Case>{
        {"prefix13", "13812345678", true},
        {"prefix14", "14112345678", true},
        {"prefix15", "15412345678", true},
        {"prefix16", "16612345678", true},
        {"prefix17", "17112345678", true},
        {"prefix19", "19912345678", true},
        {"prefix18", "18012345678", true},
        {"blanksAndTabsAround", " \t13812345678  ", true},
        {"prefix12", "12812345678", false},
        {"prefix10", "10812345678", false},
        {"tenDigits", "1381234567", false},
        {"twelveDigits", "138123456789", false},
        {"fullWidthDigits", "１３８１２３４５６７８", false},
        {"countryCode", "+8613812345678", false},
        {"letterInside", "1381234567a", false},
        {"blankInside", "138 12345678", false},
        {"lineBreakAfter", "13812345678\n", false},
        {"blanksOnly", "   ", false},
        {"empty", "", false},
    }),
    caseName);

TEST(ValidateMobile, EveryPrefixFromThirteenToNineteenPasses) {
    for (char second = '3'; second <= '9'; ++second) {
        for (char third = '0'; third <= '9'; ++third) {
            // "1", the two prefix digits and eight zeros make eleven characters, for example
            // "13000000000". The loops cover all 70 prefixes from 130 to 199.
            std::string number = std::string("1") + second + third + "00000000";
            EXPECT_TRUE(Validate::isMobileNumber(number)) << number;
        }
    }
}

TEST(ValidateMobile, BaseRuleDoesNotTrim) {
    // The same number with a leading blank fails the base rule but passes the entry rule, which
    // trims first.
    EXPECT_FALSE(Validate::isMobileNumber(" 13812345678"));
    EXPECT_TRUE(Validate::validatePhoneNum(" 13812345678"));
}

// ---------------------------------------------------------------- e-mail

class Email : public testing::TestWithParam<Case> {};

// The local part may hold ASCII letters, digits, dots and plus signs, but not Chinese characters
// or nothing. The domain needs a dot, and its last label must be 2 to 4 letters: "info" passes
// while "c" and "museum" fail.
TEST_P(Email, EntryRuleAnswers) {
    EXPECT_EQ(Validate::perfectUserInformationForEmail(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Validate, Email,
                         testing::ValuesIn(std::vector<Case>{
                             {"plain", "a@b.cn", true},
                             {"dotsPlusAndSubdomain", "user.name+tag@mail.example.com", true},
                             {"fourLetterLabel", "x@y.info", true},
                             {"trimmed", "  a@b.cn\t", true},
                             {"fiveLetterLabel", "x@y.museum", false},
                             {"oneLetterLabel", "x@y.c", false},
                             {"noDotAfterAt", "x@ycom", false},
                             {"nothingBeforeAt", "@y.com", false},
                             {"noAt", "xy.com", false},
                             {"chineseLocalPart", "张@y.com", false},
                             {"blanksOnly", "  ", false},
                         }),
                         caseName);

// ---------------------------------------------------------------- identity numbers

class IdentityNumber : public testing::TestWithParam<Case> {};

// Eighteen characters means 17 digits plus a check character, digit or X in either case. Fifteen
// characters must all be digits. Both forms need a listed province code and a real calendar date.
// The fifteen-digit form reads its two-digit year as 19xx, so "00" for a 29 February gives 1900,
// which is not a leap year, and the number fails. For 440524188001010014 the weighted sum is 195,
// and 195 mod 11 is 8. Position 8 of the map is 4, matching the last digit.
TEST_P(IdentityNumber, EntryRuleAnswers) {
    EXPECT_EQ(Validate::validateIdentifyID(GetParam().text), GetParam().expected) << GetParam().text;
}

// Check characters computed with ISO 7064 MOD 11-2 (weights 7 9 10 5 8 4 2 1 6 3 7 9 10 5 8 4 2,
// "10X98765432"); 11010519491231002X is the standard's published example.
INSTANTIATE_TEST_SUITE_P(
    Validate, IdentityNumber,
    testing::ValuesIn(std::vector<Case>{
        {"publishedExample", "11010519491231002X", true},
        {"lowerCaseX", "11010519491231002x", true},
        {"digitCheck", "440524188001010014", true},
        {"digitCheckLeapDay2000", "110105200002290013", true},
        {"trimmed", " 440524188001010014\t", true},
        {"fifteenDigits", "110105491231002", true},
        {"fifteenDigitsOtherProvince", "440524800101001", true},
        {"digitInsteadOfX", "110105194912310021", false},
        {"wrongCheckDigit", "440524188001010015", false},
        {"xInsteadOfDigit", "44052418800101001X", false},
        {"provinceCode10", "100105194912310028", false},
        {"provinceCode99", "990105194912310023", false},
        {"february30", "110105194902300020", false},
        {"february29In1900", "110105190002290017", false},
        {"month13", "110105194913310021", false},
        {"fifteenDigitsFebruary30", "110105490230002", false},
        {"fifteenDigitsFebruary29In1900", "110105000229001", false},
        {"fifteenDigitsProvince10", "100105491231002", false},
        {"xAmongFirstSeventeen", "1101051949123100X2", false},
        {"sixteenCharacters", "1101051949123100", false},
        {"seventeenCharacters", "11010519491231002", false},
        {"nineteenCharacters", "11010519491231002X1", false},
        {"chineseCharacterEighteen", "11010519491231002中", false},
        {"chineseCharacterFifteen", "11010549123100中", false},
        {"letterInFifteen", "11010549123100A", false},
        {"fullWidthDigit", "11010519491231002１", false},
        {"blanksOnly", "   ", false},
    }),
    caseName);

TEST(ValidateIdentity, AreaCodesAreTheListedOnes) {
    // Listed codes pass; unlisted codes, one- or three-character codes and the empty string fail.
    for (const char* code : {"11", "15", "23", "46", "50", "54", "65", "71", "81", "82", "91"})
        EXPECT_TRUE(Validate::areaCode(code)) << code;
    for (const char* code : {"10", "16", "20", "30", "40", "47", "55", "66", "72", "99", "1", "110", ""})
        EXPECT_FALSE(Validate::areaCode(code)) << code;
}

// ---------------------------------------------------------------- bank cards

class CardNumber : public testing::TestWithParam<Case> {};

// Blanks between or around digit groups are dropped. The remaining 12 to 19 ASCII digits must pass
// Luhn. For 4111111111111111, the doubled leading 4 gives 8, seven doubled 1s give 14 and eight
// plain 1s give 8, so the sum 30 divides by 10. An eleven-digit number that passes Luhn still
// fails on length, and dashes or letters fail outright.
TEST_P(CardNumber, Answers) { EXPECT_EQ(Validate::checkCardNo(GetParam().text), GetParam().expected) << GetParam().text; }

// Every number here was checked with a Luhn computation: 6222020200112345678 fails it (its check
// digit would be 9).
INSTANTIATE_TEST_SUITE_P(Validate, CardNumber,
                         testing::ValuesIn(std::vector<Case>{
                             {"visaTest", "4111111111111111", true},
                             {"mastercardTest", "5500005555555559", true},
                             {"amexTest15", "378282246310005", true},
                             {"nineteenDigits", "6222020200112345679", true},
                             {"blanksBetweenGroups", "4111 1111 1111 1111", true},
                             {"blanksAround", " 5500005555555559\t", true},
                             {"twelveZeros", "000000000000", true},
                             {"nineteenDigitsFailingLuhn", "6222020200112345678", false},
                             {"lastDigitChanged", "4111111111111112", false},
                             {"zero", "0", false},
                             {"letterAndZero", "A0", false},
                             {"dashedZero", "12-0", false},
                             {"dashes", "4111-1111-1111-1111", false},
                             {"letterInside", "41111111a1111111", false},
                             {"elevenDigitsPassingLuhn", "79927398713", false},
                             {"twentyDigits", "41111111111111110000", false},
                             {"fullWidthDigits", "４１１１１１１１１１１１１１１１", false},
                             {"empty", "", false},
                             {"blanksOnly", "    ", false},
                         }),
                         caseName);

// Luhn catches every single-digit change, so all 16 × 9 variants of a valid number must fail.
TEST(ValidateCard, ChangingAnyOneDigitFails) {
    const std::string valid = "4111111111111111";
    ASSERT_TRUE(Validate::checkCardNo(valid));
    for (std::size_t i = 0; i < valid.size(); ++i) {
        for (int delta = 1; delta <= 9; ++delta) {
            std::string changed = valid;
            // Adding delta from 1 to 9 modulo 10 gives every other digit exactly once; for
            // example, '1' with delta 9 becomes '0'.
            changed[i] = char('0' + (valid[i] - '0' + delta) % 10);
            EXPECT_FALSE(Validate::checkCardNo(changed)) << changed;
        }
    }
}

// ---------------------------------------------------------------- emoji

class Emoji : public testing::TestWithParam<Case> {};

TEST_P(Emoji, Answers) { EXPECT_EQ(Validate::isContainsEmoji(GetParam().text), GetParam().expected) << GetParam().text; }

// The accepted set includes some symbols in the basic plane, keycaps, regional-indicator flags and
// parts of the supplementary emoji ranges. U+263B, U+1F914 and a combining accent still fail, so
// it is a fixed set of ranges rather than every pictograph.
INSTANTIATE_TEST_SUITE_P(Validate, Emoji,
                         testing::ValuesIn(std::vector<Case>{
                             {"copyright", "\u00A9", true},
                             {"tradeMark", "\u2122", true},
                             {"wavyDash", "\u3030", true},
                             {"keycapDigit", "1\u20E3", true},
                             {"grinningFace", "\U0001F600", true},
                             {"rocket", "\U0001F680", true},
                             {"flag", "\U0001F1E8\U0001F1F3", true},
                             {"amongText", "密码abc\U0001F600def", true},
                             {"blackStar", "\u2B50", true},
                             {"latin", "Password123", false},
                             {"chinese", "众筹平台", false},
                             {"blackSmilingFace", "\u263B", false},
                             {"thinkingFace", "\U0001F914", false},
                             {"accentedLetter", "e\u0301", false},
                             {"empty", "", false},
                         }),
                         caseName);

// ---------------------------------------------------------------- helpers

TEST(ValidateHelpers, RangesCountUtf16Units) {
    // The second number is a length counted in UTF-16 units. The emoji at index 1 takes two units,
    // and from index 1 of the four-unit Chinese-Latin string, two units give one Chinese character
    // and "a".
    EXPECT_EQ(Validate::getStringWithRangeValue1Value2("19491231", 0, 4), "1949");
    EXPECT_EQ(Validate::getStringWithRangeValue1Value2("a\U0001F600b", 1, 2), "\U0001F600");
    EXPECT_EQ(Validate::getStringWithRangeValue1Value2("中文ab", 1, 2), "文a");
}

TEST(ValidateHelpers, TrimmingKeepsLineBreaksAndInnerBlanks) {
    // Spaces, tabs, the ideographic space and the no-break space are stripped from both ends,
    // while the inner blank stays.
    EXPECT_EQ(Validate::getStringWithoutWhiteSpace(" \t\u3000a b\u00A0 "), "a b");
    // Line breaks count as content, so they survive even at the ends.
    EXPECT_EQ(Validate::getStringWithoutWhiteSpace("\na\n"), "\na\n");
}

TEST(ValidateHelpers, SharedInstanceIsOne) { EXPECT_EQ(&Validate::shareTool(), &Validate::shareTool()); }

}  // namespace
