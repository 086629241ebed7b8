/*
 * Maps the editor title to the request field name and checks the text in a fixed order. The text
 * must first be non-empty after trimming. Then "邮箱" must pass the email check and "身份证号" the
 * identity number check, while "姓名" only needs to be non-empty. Only the first failing check is
 * reported.
 */
#include "account/usercenter/AlterField.h"

#include "common/Validate.h"

namespace zt {

std::optional<std::string> AlterField::fieldName(std::string_view altitle) {
    if (altitle == "邮箱") return "email";
    if (altitle == "姓名") return "username";
    if (altitle == "身份证号") return "id_number";
    return std::nullopt;
}

std::string AlterField::value(std::string_view text) { return Validate::getStringWithoutWhiteSpace(text); }

std::optional<std::string> AlterField::problem(std::string_view altitle, std::string_view text) {
    if (value(text).empty()) return emptyMessage;
    if (altitle == "邮箱" && !Validate::perfectUserInformationForEmail(text)) return emailMessage;
    if (altitle == "身份证号" && !Validate::validateIdentifyID(text)) return identityMessage;
    return std::nullopt;
}

}  // namespace zt
