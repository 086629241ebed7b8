/*
 * Stores, reads and removes secrets in the desktop Secret Service through libsecret. Each item is
 * keyed by two string attributes, service and account, under one schema that all three calls
 * share. available() is a separate check: over a private D-Bus connection to the session bus, it
 * asks whether the service's name has an owner right now, so a caller can decide before making any
 * libsecret call. A failed libsecret call is logged by its message only and turns into nullopt or
 * false, and its GError is freed each time.
 */
#include "platform/foundation/Keychain.h"

#include "platform/foundation/Log.h"

#include <gio/gio.h>
#include <libsecret/secret.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace fnd {
namespace {

const SecretSchema* schema() {
    // Built once, on the first call, as a function-local static, so the pointer stays valid for
    // the process. libsecret reads attributes up to the entry with a null name, so the third slot
    // ends the list.
    static const SecretSchema s = [] {
        SecretSchema v{};
        v.name = "org.zitong.Secret";
        v.flags = SECRET_SCHEMA_NONE;
        v.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
        v.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
        v.attributes[2] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
        return v;
    }();
    return &s;
}

// The session bus address without autolaunching a bus: the environment's, else the per-user bus
// socket of the runtime folder, else none.
std::string sessionBusAddress() {
    // An empty variable counts as unset, like an absent one.
    if (const char* env = std::getenv("DBUS_SESSION_BUS_ADDRESS"); env != nullptr && *env != '\0') return env;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
        std::string socket = std::string(runtime) + "/bus";
        struct stat st {};
        // Only an existing socket counts. A missing path, or one that is not a socket, gives no
        // address, so available() answers false instead of starting a bus.
        if (::stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return "unix:path=" + socket;
    }
    return {};
}

// Takes ownership of the error and frees it. A null error is logged as "unknown error".
void logError(const char* what, GError* error) {
    // Errors of the Secret Service name the item at most, never its secret.
    fnd::log("keychain: {} failed: {}", what, error != nullptr ? error->message : "unknown error");
    if (error != nullptr) g_error_free(error);
}

}  // namespace

bool SecretServiceKeychain::available() {
    std::string address = sessionBusAddress();
    if (address.empty()) return false;

    GError* error = nullptr;
    // A private connection of its own rather than GIO's shared one, so it can be closed and
    // released when the check ends. The flags make it authenticate as a client and register with
    // the bus, which it must do before it can call the bus daemon.
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (bus == nullptr) {
        if (error != nullptr) g_error_free(error);
        return false;
    }
    // Asks whether the service runs now; asking the service itself could start it and wait long.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", "org.freedesktop.secrets"), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NO_AUTO_START,
        500, nullptr, &error);
    // A failed call (an error, or no reply within 500 ms) leaves owned false, the same answer as a
    // name that has no owner.
    bool owned = false;
    if (reply != nullptr) {
        gboolean value = FALSE;
        g_variant_get(reply, "(b)", &value);
        owned = value != FALSE;
        g_variant_unref(reply);
    } else if (error != nullptr) {
        g_error_free(error);
    }
    // Every path that made a connection closes and drops it, so no bus connection outlives the
    // check.
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    return owned;
}

std::optional<std::string> SecretServiceKeychain::read(std::string_view service, std::string_view account) {
    const std::string s(service), a(account);
    GError* error = nullptr;
    // Both attributes must match. Finding no item gives a null secret with no error; that also
    // comes back as nullopt, differing only in that nothing is logged.
    gchar* secret = secret_password_lookup_sync(schema(), nullptr, &error, "service", s.c_str(), "account",
                                                a.c_str(), nullptr);
    if (error != nullptr) {
        logError("reading an item", error);
        return std::nullopt;
    }
    if (secret == nullptr) return std::nullopt;
    std::string value(secret);
    // The secret is copied into a std::string, then freed with libsecret's own free function,
    // which matches the lookup's allocation.
    secret_password_free(secret);
    return value;
}

bool SecretServiceKeychain::store(std::string_view service, std::string_view account, std::string_view secret) {
    const std::string s(service), a(account), value(secret);
    // The label is what a keyring viewer shows. It holds the service and the account, never the
    // secret.
    const std::string label = "zitong: " + s + " / " + a;
    GError* error = nullptr;
    // Stores in the default collection. libsecret updates an item whose attributes already match
    // instead of adding a second one.
    gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(),
                                             nullptr, &error, "service", s.c_str(), "account", a.c_str(), nullptr);
    if (error != nullptr) {
        logError("storing an item", error);
        return false;
    }
    return ok != FALSE;
}

bool SecretServiceKeychain::remove(std::string_view service, std::string_view account) {
    const std::string s(service), a(account);
    GError* error = nullptr;
    // The call's own result is not looked at, so clearing when no item matches still returns true;
    // only an error counts as failure.
    secret_password_clear_sync(schema(), nullptr, &error, "service", s.c_str(), "account", a.c_str(), nullptr);
    if (error != nullptr) {
        logError("removing an item", error);
        return false;
    }
    return true;
}

}  // namespace fnd
