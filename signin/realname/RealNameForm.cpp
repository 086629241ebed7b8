/*
 * Checks the real-name form in a fixed order and reports the first failing check's message, then
 * turns the same input into the values the request sends, each normalised the way its check reads
 * it.
 */
#include "signin/realname/RealNameForm.h"

#include "common/Validate.h"
#include "platform/foundation/Text.h"

#include <string>

namespace zt {
namespace {

bool absentOrEmpty(const Text& text) { return !text || text->empty(); }

// The card number without the blanks its check skips (full-width and other spaces among them).
std::string withoutBlanks(std::string_view text) {
    // Works on UTF-16 units so that a blank outside ASCII is matched and removed as one unit; a
    // typed "6222 0200 1111" becomes "622202001111".
    std::u16string units = fnd::Text::toUtf16(text);
    std::erase_if(units, [](char16_t c) { return fnd::Text::isWhitespace(c); });
    return fnd::Text::fromUtf16(units);
}

std::string identityNumber(std::string_view typed) {
    std::string number = fnd::Text::trimWhitespace(typed);
    // Only a final lower-case "x" changes: a trimmed "…1234x" becomes "…1234X", and any other
    // character is left as typed.
    if (!number.empty() && number.back() == 'x') number.back() = 'X';
    return number;
}

}  // namespace

std::optional<std::string> RealNameForm::problem(const Input& in) {
    if (fnd::Text::trimWhitespace(in.name).empty()) return "用户名不能为空!";
    if (in.idNumber.empty()) return "身份证号不能为空!";
    if (!Validate::validateIdentifyID(in.idNumber)) return "请输入有效身份证号!";
    if (absentOrEmpty(in.bankName) || absentOrEmpty(in.bankCode)) return "请选择银行!";
    if (in.cardNo.empty()) return "提现银行卡号不能为空!";
    if (!Validate::checkCardNo(in.cardNo)) return "请输入有效银行卡号!";
    if (!in.email.empty() && !Validate::perfectUserInformationForEmail(in.email)) return "邮箱格式不正确!";
    // The user's id is checked last, so the form's own faults are reported before the request to
    // log in.
    if (absentOrEmpty(in.userId)) return "请先登录!";
    return std::nullopt;
}

RealNameForm::Values RealNameForm::values(const Input& in) {
    Values v;
    v.username = fnd::Text::trimWhitespace(in.name);
    v.id_number = identityNumber(in.idNumber);
    v.card_no = withoutBlanks(in.cardNo);
    // problem() refuses an absent bank or user id, but values() does not check: it puts an empty
    // string where one is absent.
    v.bankcode = in.bankCode.value_or("");
    v.bankname = in.bankName.value_or("");
    v.email = fnd::Text::trimWhitespace(in.email);
    v.user_id = in.userId.value_or("");
    return v;
}

}  // namespace zt
