#pragma once
// The profile field editor's rules, apart from drawing: which request field each kind of value
// ("邮箱", "姓名", "身份证号") goes in, the check before sending and the toast when it fails. The
// value is sent trimmed of leading and trailing blanks and tabs, so a text of blanks only is
// empty.

#include <optional>
#include <string>
#include <string_view>

namespace zt {

class AlterField {
public:
    static constexpr const char* emptyMessage = "请输入修改内容";
    static constexpr const char* emailMessage = "邮箱格式不正确！";
    static constexpr const char* identityMessage = "身份证格式不正确！";

    // "email", "username" or "id_number"; none for a title the editor does not know.
    static std::optional<std::string> fieldName(std::string_view altitle);
    // What is sent for the typed text.
    static std::string value(std::string_view text);
    // The toast that stops a save; none when the value may be sent.
    static std::optional<std::string> problem(std::string_view altitle, std::string_view text);
};

}  // namespace zt
