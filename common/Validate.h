#pragma once
// The rules by which the forms check what a user typed before anything goes to the gateway: mobile
// numbers, e-mail addresses, resident identity numbers, bank-card numbers and emoji. Every rule is
// stateless and answers yes or no; the calling screen shows its own message.
//
// Lengths and positions are counted in UTF-16 code units, as the text fields count them.

#include <cstdint>
#include <string>
#include <string_view>

namespace zt {

class Validate {
public:
    // One shared instance (thread-safe); it carries nothing, every rule is a class operation.
    static Validate& shareTool();

    // 11 characters and a mainland mobile number: "1", then 3 to 9, then nine ASCII digits.
    static bool isMobileNumber(std::string_view text);
    // Whether any composed character sequence of the text counts as an emoji.
    static bool isContainsEmoji(std::string_view text);
    // Full match of the e-mail pattern; the last label is 2 to 4 Latin letters.
    static bool validateEmail(std::string_view text);
    // The part of the text at [start, start + length) in UTF-16 code units.
    static std::string getStringWithRangeValue1Value2(std::string_view text, std::int64_t value1, std::int64_t value2);
    // Whether a two-character text is a province code of the identity number.
    static bool areaCode(std::string_view code);
    // A valid identity number of 18 characters (check character included), or of the older
    // 15-digit form. A lower-case "x" as check character counts as "X".
    static bool chk18PaperId(std::string_view text);
    // The text without leading and trailing blanks, tabs and other space separators (line breaks
    // stay).
    static std::string getStringWithoutWhiteSpace(std::string_view text);

    // The entry rules: trim, refuse what is empty, then apply the base rule.
    static bool perfectUserInformationForEmail(std::string_view text);
    static bool validatePhoneNum(std::string_view text);
    static bool validateIdentifyID(std::string_view text);

    // A bank-card number: blanks removed, 12 to 19 ASCII digits that pass the Luhn check.
    static bool checkCardNo(std::string_view text);

    Validate(const Validate&) = delete;
    Validate& operator=(const Validate&) = delete;

private:
    Validate() = default;
};

}  // namespace zt
