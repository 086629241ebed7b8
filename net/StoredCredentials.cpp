/*
 * Reads, writes and erases the automatic-login credentials: the username lives in the user
 * defaults and the password in the keychain. Store and remove touch both, and failures are logged
 * without the password.
 */
#include "net/StoredCredentials.h"

#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

namespace zt {

bool StoredCredentials::isComplete() const {
    // A username or password that is present but empty counts as missing, so the automatic login
    // is not attempted.
    return username && !username->empty() && password && !password->empty();
}

StoredCredentials StoredCredentials::read() {
    StoredCredentials stored;
    stored.username = fnd::UserDefaults::standard().stringForKey(usernameKey);
    // With no keychain available the password simply stays absent instead of failing the read.
    if (auto keychain = fnd::Keychain::shared()) stored.password = keychain->read(keychainService, keychainAccount);
    return stored;
}

bool StoredCredentials::store(std::string_view username, std::string_view password) {
    auto& defaults = fnd::UserDefaults::standard();
    defaults.setString(usernameKey, std::string(username));
    bool ok = defaults.synchronize();
    if (!ok) fnd::log("login: the user defaults could not be written");

    auto keychain = fnd::Keychain::shared();
    // A keychain failure returns false even when the defaults were written. The legacy plain
    // password then stays, since it goes only once the keychain holds one.
    if (!keychain || !keychain->store(keychainService, keychainAccount, password)) {
        fnd::log("login: the password could not be kept in the keychain");
        return false;
    }
    removeLegacyPassword();
    // A failed defaults write still gives false here, after the keychain write and the legacy
    // cleanup.
    return ok;
}

void StoredCredentials::removeLegacyPassword() {
    auto& defaults = fnd::UserDefaults::standard();
    defaults.removeObjectForKey(legacyPasswordKey);
    if (!defaults.synchronize()) fnd::log("login: the user defaults could not be written");
}

bool StoredCredentials::remove() {
    auto& defaults = fnd::UserDefaults::standard();
    defaults.removeObjectForKey(usernameKey);
    defaults.removeObjectForKey(legacyPasswordKey);
    defaults.synchronize();
    auto keychain = fnd::Keychain::shared();
    // The synchronize result is ignored; only the keychain decides the result, and a missing
    // keychain counts as success.
    return !keychain || keychain->remove(keychainService, keychainAccount);
}

}  // namespace zt
