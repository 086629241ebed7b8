// The rules of the registration and reset forms: what each field takes while typing, and the
// checks before a request goes out, with their exact messages.
#include "signin/AccountForm.h"

#include <gtest/gtest.h>

namespace {

using zt::AccountForm;
using Edit = AccountForm::Edit;

// One keystroke case: the field's tag, the field's whole text after the keystroke, the password
// field's text (which only the repeat field compares with), and the expected verdict and message.
struct EditCase {
    const char* what;
    int tag;
    std::string next;
    std::string password;
    Edit expected;
};

TEST(AccountFormTest, KeystrokeRules) {
    // Verdict and message are independent. A five-character password is accepted with a hint, a
    // decimal point in the code is refused without one, and an unknown tag such as 99 is refused
    // silently.
    const EditCase cases[] = {
        {"phone, empty text allowed", AccountForm::phoneTag, "", "", {true, std::nullopt}},
        {"phone, eleven digits", AccountForm::phoneTag, "13800000001", "", {true, std::nullopt}},
        {"phone, a twelfth digit", AccountForm::phoneTag, "138000000012", "", {false, "请输入正确的手机号"}},
        {"phone, not beginning with 1", AccountForm::phoneTag, "23800000001", "", {false, "请输入正确的手机号"}},
        {"phone, a decimal point", AccountForm::phoneTag, "138.", "", {false, "请输入正确的手机号"}},
        {"code, six digits", AccountForm::codeTag, "123456", "", {true, std::nullopt}},
        {"code, a seventh", AccountForm::codeTag, "1234567", "", {false, "验证码不能超过6位"}},
        {"code, a decimal point", AccountForm::codeTag, "12.", "", {false, std::nullopt}},
        {"password, five characters", AccountForm::passwordTag, "abcde", "", {true, "密码长度不能小于6位"}},
        {"password, six characters", AccountForm::passwordTag, "abcdef", "", {true, std::nullopt}},
        {"repeat, differing", AccountForm::repeatTag, "abc", "abcdef", {true, "与输入密码不一致"}},
        {"repeat, equal", AccountForm::repeatTag, "abcdef", "abcdef", {true, std::nullopt}},
        {"another field", 99, "x", "", {false, std::nullopt}},
    };
    // Each case is named in its failure output, so one failing row does not hide the others.
    for (const auto& c : cases) {
        const Edit edit = AccountForm::edit(c.tag, c.next, c.password);
        EXPECT_EQ(edit.accepted, c.expected.accepted) << c.what;
        EXPECT_EQ(edit.message, c.expected.message) << c.what;
    }
}

// Values are phone, code, password and repeat, in that order. A nullopt expectation means the form
// would send.
struct CheckCase {
    const char* what;
    AccountForm::Values values;
    bool agreed;
    std::optional<std::string> registration;
    std::optional<std::string> reset;
};

// Only the first failing check is reported. With everything empty and the box unticked, both forms
// name the phone. The agreement is checked after every field, and the reset form never checks it.
TEST(AccountFormTest, SubmitChecksInOrder) {
    // Twenty characters sits on the upper bound and passes; twenty-one fails with the same message
    // as five.
    const std::string p20(20, 'a');
    const std::string p21(21, 'a');
    const CheckCase cases[] = {
        {"all empty", {"", "", "", ""}, false, "请输入手机号", "请输入手机号"},
        {"no code", {"13800000001", "", "abcdef", "abcdef"}, true, "请输入验证码", "请输入验证码"},
        // Registration leaves the number's pattern to the gateway; the reset checks it.
        {"number rejected by the rules", {"12345678901", "123456", "abcdef", "abcdef"}, true, std::nullopt,
         "请输入正确有效的手机号"},
        {"no password", {"13800000001", "1", "", ""}, true, "请输入密码", "请输入密码"},
        {"no repeat", {"13800000001", "1", "abcdef", ""}, true, "请再次输入密码", "请再次输入密码"},
        {"five characters", {"13800000001", "1", "abcde", "abcde"}, true, "请保持密码长度在6-20位之间",
         "请保持密码长度在6-20位之间"},
        {"twenty-one characters", {"13800000001", "1", p21, p21}, true, "请保持密码长度在6-20位之间",
         "请保持密码长度在6-20位之间"},
        {"twenty characters", {"13800000001", "1", p20, p20}, true, std::nullopt, std::nullopt},
        {"differing repeat", {"13800000001", "1", "abcdef", "abcdeg"}, true, "两次输入的密码不一致",
         "两次输入的密码不一致"},
        {"agreement not ticked, checked last", {"13800000001", "1", "abcdef", "abcdef"}, false,
         "请阅读《用户使用协议》", std::nullopt},
        {"complete", {"13800000001", "123456", "abcdef", "abcdef"}, true, std::nullopt, std::nullopt},
    };
    // Both checks see the same values, so each row shows where registration and reset differ, as
    // with the number pattern and the agreement.
    for (const auto& c : cases) {
        EXPECT_EQ(AccountForm::registrationProblem(c.values, c.agreed), c.registration) << c.what;
        EXPECT_EQ(AccountForm::resetProblem(c.values), c.reset) << c.what;
    }
}

}  // namespace
