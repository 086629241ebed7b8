#pragma once
// The older password form's rules, apart from drawing. While typing it warns (a new password
// shorter than 6 characters, a repeat that differs from the new password) and always accepts the
// keystroke; on submit it checks the repeat and that the new password differs from the old one.
// The form sends nothing: a submit that passes the checks says so, rather than looking as if it
// had changed the password.

#include <optional>
#include <string>
#include <string_view>

namespace zt {

class OldPasswordCheck {
public:
    enum Tag : int { oldTag = 0, newTag = 1, repeatTag = 2 };

    static constexpr const char* tooShort = "密码长度不能小于6";
    static constexpr const char* repeatDiffers = "与输入密码不一致";
    static constexpr const char* mismatch = "两次输入的密码不一致";
    static constexpr const char* sameAsOld = "不能与原密码相同";
    static constexpr std::size_t minimumLength = 6;  // UTF-16 units

    struct Edit {
        bool accepted = false;
        std::optional<std::string> warning;
        bool matches = false;  // a repeat equal to the new password
    };

    // The field tagged `tag` would hold `next`; `newPassword` is the new password's present text.
    static Edit edit(int tag, std::string_view next, std::string_view newPassword);

    // The toast a submit shows; none when the checks pass.
    static std::optional<std::string> submit(std::string_view oldPassword, std::string_view newPassword,
                                             std::string_view repeat);
};

}  // namespace zt
