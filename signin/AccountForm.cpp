/*
 * Turns the field rules into answers. edit() judges each proposed text of a field by its tag while
 * typing. registrationProblem() and resetProblem() run their checks in order and return the first
 * failing message. Both forms use passwordProblem() for the password pair, so its checks run in
 * the same order in each.
 */
#include "signin/AccountForm.h"

#include "common/Validate.h"
#include "platform/foundation/Text.h"

#include <algorithm>

namespace zt {

bool AccountForm::isDigits(std::string_view text) {
    // Only ASCII '0' to '9' pass, and an empty text passes too, so clearing a field is accepted.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

AccountForm::Edit AccountForm::edit(int tag, std::string_view next, std::string_view password) {
    const std::size_t length = fnd::Text::utf16Length(next);
    switch (tag) {
    case phoneTag:
        // The text is refused at 12 UTF-16 units or more, so a number holds at most 11 digits. A
        // non-empty number must begin with '1', so a first key of "2" is refused at once.
        if (length >= phoneLimit || !isDigits(next) || (!next.empty() && next.front() != '1')) {
            return {false, "请输入正确的手机号"};
        }
        return {};
    case codeTag:
        if (!isDigits(next)) return {false, std::nullopt};
        if (length >= codeLimit) return {false, "验证码不能超过6位"};
        return {};
    case passwordTag:
        // The edit is still accepted: up to 5 units the text goes in and only the message shows,
        // while 6 units clears it.
        if (length <= shortPassword) return {true, "密码长度不能小于6位"};
        return {};
    case repeatTag:
        if (next != password) return {true, "与输入密码不一致"};
        return {};
    default:
        return {false, std::nullopt};
    }
}

namespace {

// The checks both forms make on the password pair, in order.
std::optional<std::string> passwordProblem(const AccountForm::Values& v) {
    if (v.password.empty()) return "请输入密码";
    if (v.repeat.empty()) return "请再次输入密码";
    const std::size_t length = fnd::Text::utf16Length(v.password);
    if (length < AccountForm::minPassword || length > AccountForm::maxPassword) return "请保持密码长度在6-20位之间";
    if (v.repeat != v.password) return "两次输入的密码不一致";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> AccountForm::registrationProblem(const Values& v, bool agreed) {
    if (v.phone.empty()) return "请输入手机号";
    if (v.code.empty()) return "请输入验证码";
    if (auto problem = passwordProblem(v)) return problem;
    if (!agreed) return "请阅读《用户使用协议》";
    return std::nullopt;
}

std::optional<std::string> AccountForm::resetProblem(const Values& v) {
    if (v.phone.empty()) return "请输入手机号";
    if (!Validate::validatePhoneNum(v.phone)) return "请输入正确有效的手机号";
    if (v.code.empty()) return "请输入验证码";
    return passwordProblem(v);
}

}  // namespace zt
