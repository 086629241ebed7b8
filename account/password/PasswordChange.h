#pragma once
// The password form's rules, apart from drawing: the checks before "morve.app.api.modifypassword"
// goes out, and keeping the new password for the automatic login once the gateway took it.
//
// The repeat must equal the new password exactly. An empty new password is refused on the phone:
// a gateway that took it would leave the user no password to log in with. Nothing else is checked
// here (the gateway judges the old password and the new one's length).

#include <optional>
#include <string>
#include <string_view>

namespace zt {

class PasswordChange {
public:
    static constexpr const char* mismatchMessage = "两次输入的密码不一致";
    static constexpr const char* emptyMessage = "请输入新密码";

    // The toast that stops the change; none when it may be sent.
    static std::optional<std::string> problem(std::string_view newPassword, std::string_view repeat);

    // The stored password becomes the new one; the stored phone number stays. Nothing is stored
    // while no credentials are kept (the automatic login is off then). False when it could not be
    // kept.
    static bool storeNewPassword(std::string_view password);
};

}  // namespace zt
