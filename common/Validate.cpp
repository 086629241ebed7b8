/*
 * Implements the form checks with fixed patterns, tables and checksums. The identity check turns a
 * 15-digit number into 18 characters, then tests its province code, birth date and MOD 11-2 check
 * character in that order. The card check strips blanks and applies the Luhn sum. The emoji check
 * splits the text into grapheme clusters with an ICU character break iterator and tests the
 * leading code units of each. The entry rules trim the text before the base rule sees it.
 */
#include "common/Validate.h"

#include "platform/foundation/Dates.h"
#include "platform/foundation/Regex.h"
#include "platform/foundation/Text.h"

#include <fmt/format.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

namespace zt {

namespace {

// Every mainland mobile number in use: the operators' older lists left out the newer prefixes.
constexpr std::string_view kMobilePattern = "^1[3-9][0-9]{9}$";
constexpr std::string_view kEmailPattern = "[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}";

// Province codes of the identity number (the names are kept for reference only).
struct Province {
    std::string_view code;
    std::string_view name;
};
// areaCode matches only the code field; for example "11" is found and "10" is not.
constexpr std::array<Province, 35> kProvinces{{
    {"11", "北京"}, {"12", "天津"}, {"13", "河北"}, {"14", "山西"}, {"15", "内蒙古"},
    {"21", "辽宁"}, {"22", "吉林"}, {"23", "黑龙江"}, {"31", "上海"}, {"32", "江苏"},
    {"33", "浙江"}, {"34", "安徽"}, {"35", "福建"}, {"36", "江西"}, {"37", "山东"},
    {"41", "河南"}, {"42", "湖北"}, {"43", "湖南"}, {"44", "广东"}, {"45", "广西"},
    {"46", "海南"}, {"50", "重庆"}, {"51", "四川"}, {"52", "贵州"}, {"53", "云南"},
    {"54", "西藏"}, {"61", "陕西"}, {"62", "甘肃"}, {"63", "青海"}, {"64", "宁夏"},
    {"65", "新疆"}, {"71", "台湾"}, {"81", "香港"}, {"82", "澳门"}, {"91", "国外"},
}};

// ISO 7064 MOD 11-2 over the first 17 characters.
constexpr std::array<int, 17> kWeights{7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
constexpr std::string_view kCheckCharacters = "10X98765432";

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

char checkCharacterOf(std::string_view first17) {
    int sum = 0;
    // Expects at least 17 ASCII digits. Example: a weighted sum of 35 gives 35 % 11 = 2, and
    // position 2 of kCheckCharacters is "X"; a sum divisible by 11 gives "1".
    for (std::size_t i = 0; i < kWeights.size(); ++i) sum += (first17[i] - '0') * kWeights[i];
    return kCheckCharacters[std::size_t(sum % 11)];
}

bool isEmojiSequence(std::u16string_view seq) {
    if (seq.empty()) return false;
    const char16_t u0 = seq[0];
    // A high surrogate is combined with the next unit into a code point: 0xD83D and 0xDE00 give
    // 0x3D·0x400 + 0x200 + 0x10000 = 0x1F600, which lies inside the tested range.
    if (u0 >= 0xD800 && u0 <= 0xDBFF) {
        if (seq.size() < 2) return false;
        const char16_t u1 = seq[1];
        const std::uint32_t cp = (std::uint32_t(u0) - 0xD800) * 0x400 + (std::uint32_t(u1) - 0xDC00) + 0x10000;
        return cp >= 0x1D000 && cp <= 0x1F77F;
    }
    if (u0 >= 0x2100 && u0 <= 0x27FF && u0 != 0x263B) return true;
    if (u0 >= 0x2B05 && u0 <= 0x2B07) return true;
    if (u0 == 0x2934 || u0 == 0x2935) return true;
    if (u0 >= 0x3297 && u0 <= 0x3299) return true;
    if (u0 == 0x00A9 || u0 == 0x00AE || u0 == 0x231A) return true;
    if (u0 == 0x2B1B || u0 == 0x2B1C || u0 == 0x2B50 || u0 == 0x2B55) return true;
    if (u0 == 0x3030 || u0 == 0x303D) return true;
    // Otherwise a cluster also counts when its second unit is 0x20E3, whatever its first.
    return seq.size() >= 2 && seq[1] == 0x20E3;
}

}  // namespace

Validate& Validate::shareTool() {
    // A function-local static, created on first use; the language makes that first initialisation
    // thread-safe.
    static Validate instance;
    return instance;
}

bool Validate::isMobileNumber(std::string_view text) {
    if (fnd::Text::utf16Length(text) != 11) return false;
    return fnd::Regex::fullMatch(kMobilePattern, text);
}

bool Validate::isContainsEmoji(std::string_view text) {
    const std::u16string units = fnd::Text::toUtf16(text);
    if (units.empty()) return false;
    // This ICU constructor aliases units without copying, so units must outlive ustr and the
    // iterator's use of it.
    icu::UnicodeString ustr(false, units.data(), int32_t(units.size()));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !it) {
        // Without a break iterator every unit (or surrogate pair) stands alone.
        for (std::size_t i = 0; i < units.size(); ++i) {
            std::size_t len = (units[i] >= 0xD800 && units[i] <= 0xDBFF && i + 1 < units.size()) ? 2 : 1;
            if (isEmojiSequence(std::u16string_view(units).substr(i, len))) return true;
            // Together with the loop's ++i, this steps past the low surrogate of a pair.
            i += len - 1;
        }
        return false;
    }
    it->setText(ustr);
    int32_t start = it->first();
    // Boundaries are UTF-16 offsets into ustr, which aliases units, so they index units directly.
    for (int32_t end = it->next(); end != icu::BreakIterator::DONE; start = end, end = it->next()) {
        if (isEmojiSequence(std::u16string_view(units).substr(std::size_t(start), std::size_t(end - start))))
            return true;
    }
    return false;
}

bool Validate::validateEmail(std::string_view text) { return fnd::Regex::fullMatch(kEmailPattern, text); }

std::string Validate::getStringWithRangeValue1Value2(std::string_view text, std::int64_t value1, std::int64_t value2) {
    // A negative start or length is clamped to 0 before the conversion, so −3 reads as 0 rather
    // than wrapping to a huge size.
    return fnd::Text::substringUtf16(text, std::size_t(std::max<std::int64_t>(value1, 0)),
                                     std::size_t(std::max<std::int64_t>(value2, 0)));
}

bool Validate::areaCode(std::string_view code) {
    return std::any_of(kProvinces.begin(), kProvinces.end(), [&](const Province& p) { return p.code == code; });
}

bool Validate::chk18PaperId(std::string_view input) {
    std::string number(input);
    const std::size_t length = fnd::Text::utf16Length(number);
    if (length != 15 && length != 18) return false;

    if (length == 15) {
        if (number.size() != 15 || !std::all_of(number.begin(), number.end(), isAsciiDigit)) return false;
        // "19" goes in after the first six digits and the check character is computed from the
        // result, so for this form the final comparison always holds and only the area code and
        // date decide.
        number.insert(6, "19");
        number.push_back(checkCharacterOf(number));
    }

    if (!areaCode(getStringWithRangeValue1Value2(number, 0, 2))) return false;

    const int year = fnd::Text::leadingInt32(getStringWithRangeValue1Value2(number, 6, 4));
    const int month = fnd::Text::leadingInt32(getStringWithRangeValue1Value2(number, 10, 2));
    const int day = fnd::Text::leadingInt32(getStringWithRangeValue1Value2(number, 12, 2));
    // The time part is fixed, so only year, month and day decide whether parsing succeeds.
    if (!fnd::Dates::parse(fmt::format("{}-{}-{} 12:01:01", year, month, day), "yyyy-MM-dd HH:mm:ss")) return false;

    // Exactly 18 single-byte characters: 17 digits and a digit or "X" (either case) last.
    if (number.size() != 18) return false;
    if (!std::all_of(number.begin(), number.begin() + 17, isAsciiDigit)) return false;
    const char last = number[17] == 'x' ? 'X' : number[17];
    if (!isAsciiDigit(last) && last != 'X') return false;

    return checkCharacterOf(number) == last;
}

std::string Validate::getStringWithoutWhiteSpace(std::string_view text) { return fnd::Text::trimWhitespace(text); }

bool Validate::perfectUserInformationForEmail(std::string_view text) {
    const std::string trimmed = getStringWithoutWhiteSpace(text);
    return !trimmed.empty() && validateEmail(trimmed);
}

bool Validate::validatePhoneNum(std::string_view text) {
    const std::string trimmed = getStringWithoutWhiteSpace(text);
    return !trimmed.empty() && isMobileNumber(trimmed);
}

bool Validate::validateIdentifyID(std::string_view text) {
    const std::string trimmed = getStringWithoutWhiteSpace(text);
    return !trimmed.empty() && chk18PaperId(trimmed);
}

bool Validate::checkCardNo(std::string_view text) {
    // Blanks that people type between groups of digits are not part of the number.
    std::string digits;
    // Each UTF-16 unit is widened to char32_t, so a surrogate half is never a digit and rejects
    // the text.
    for (char32_t c : fnd::Text::toUtf16(text)) {
        if (fnd::Text::isWhitespace(c)) continue;
        if (c < U'0' || c > U'9') return false;
        digits.push_back(char(c));
    }
    if (digits.size() < 12 || digits.size() > 19) return false;

    int sum = 0;
    bool doubled = false;
    // From the rightmost digit, every second digit is doubled and 9 is taken off a two-digit
    // result: a doubled 8 gives 16, counted as 7.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        int value = *it - '0';
        if (doubled) {
            value *= 2;
            if (value > 9) value -= 9;
        }
        sum += value;
        doubled = !doubled;
    }
    return sum % 10 == 0;
}

}  // namespace zt
