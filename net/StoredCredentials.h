#pragma once
// The credentials kept for the automatic login at the next start: the phone number of the last
// successful login in the user defaults under "username", its password in the keychain (service
// "zitong.login", account "password": one stored password at a time, whatever the phone number).
// The password never goes into the user defaults or the log.
//
// The login screen stores them, the guide screen's automatic login reads them, log-out
// (AppDelegate::logOut) removes them. A password that an earlier version left in plain text in the
// user defaults goes at the first successful login. Main thread (like the user defaults' other
// users).

#include <optional>
#include <string>
#include <string_view>

namespace zt {

class StoredCredentials {
public:
    static constexpr const char* usernameKey = "username";
    // The user-defaults key under which a password was once kept in plain text; it is only ever
    // removed.
    static constexpr const char* legacyPasswordKey = "password";
    static constexpr const char* keychainService = "zitong.login";
    static constexpr const char* keychainAccount = "password";

    std::optional<std::string> username;
    std::optional<std::string> password;

    // Both present and not empty: the automatic login may send them.
    bool isComplete() const;

    // What is stored now (absent parts stay absent).
    static StoredCredentials read();
    // Replaces the stored credentials and writes the defaults to storage; once the keychain holds
    // the password, a plain one in the defaults is removed. False when either part could not be
    // kept (the reason is logged, never the password).
    static bool store(std::string_view username, std::string_view password);
    // Removes a plain password from the defaults (a login with the keychain's password succeeded).
    static void removeLegacyPassword();
    // Forgets both parts (log-out). False when the keychain kept the password.
    static bool remove();
};

}  // namespace zt
