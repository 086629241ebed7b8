#pragma once
// The user centre's rules, apart from drawing: the five rows as the logged-in user's record shows
// them, what a tap on each does, the header's two lines, and what a "morve.app.api.userinfo" reply
// changes in the record.
//
// A reply changes only the fields whose keys it holds: the gateway leaves out empty values, and an
// absent "user_status" must not turn a verified user back into an unverified one. A reply about
// another user than the one asked for changes nothing.

#include "net/LoginModel.h"
#include "net/UserCenterModel.h"

#include <string>
#include <string_view>

namespace zt {

class UserProfile {
public:
    enum Row { nameRow, idNumberRow, phoneRow, emailRow, cardRow, rowCount };
    enum class Action { none, realName, editEmail };

    static bool isVerified(const LoginModel& user);

    static const char* iconName(int row);
    static std::string rowText(int row, const LoginModel& user);
    static bool hasDisclosure(int row, const LoginModel& user);
    static Action action(int row, const LoginModel& user);

    // The header's name line, and its phone line (none: it keeps what it shows).
    static std::string headerName(const LoginModel& user);
    static std::optional<std::string> headerPhone(const LoginModel& user);

    // Copies the reply's fields into the record; false, and nothing copied, when the reply names
    // another user than `askedUserId`.
    static bool applyReply(const UserCenterModel& reply, std::string_view askedUserId, LoginModel& user);
};

}  // namespace zt
