/*
 * Checks a new password before sending and rewrites the kept credentials once the gateway has
 * accepted the change.
 */
#include "account/password/PasswordChange.h"

#include "net/StoredCredentials.h"

namespace zt {

std::optional<std::string> PasswordChange::problem(std::string_view newPassword, std::string_view repeat) {
    // The mismatch is checked first, so "" against "a" gives the mismatch toast and "" against ""
    // gives the empty one.
    if (newPassword != repeat) return mismatchMessage;
    if (newPassword.empty()) return emptyMessage;
    return std::nullopt;
}

bool PasswordChange::storeNewPassword(std::string_view password) {
    const StoredCredentials stored = StoredCredentials::read();
    // With no stored user name, or an empty one, there is nothing to rewrite, and that counts as
    // success.
    if (!stored.username || stored.username->empty()) return true;
    return StoredCredentials::store(*stored.username, password);
}

}  // namespace zt
