/*
 * Reads the login state from the shared application delegate, treating a missing delegate, a
 * cleared loginBool or a missing loginUser alike as nobody logged in; each accessor builds its
 * answer from that one lookup.
 */
#include "app/Session.h"

#include "app/AppDelegate.h"

#include <memory>

namespace zt {

namespace {

// The logged-in user's record, or none.
std::shared_ptr<const LoginModel> current() {
    auto app = AppDelegate::shared();
    if (!app || !app->loginBool || !app->loginUser) return nullptr;
    return app->loginUser;
}

}  // namespace

bool Session::loggedIn() { return current() != nullptr; }

std::string Session::userId() {
    const auto user = current();
    return user ? user->user_id.value_or("") : std::string();
}

bool Session::verified() {
    const auto user = current();
    // A record without userStatus compares unequal to "1", so it reads as unverified.
    return user && user->userStatus == std::optional<std::string>("1");
}

LoginModel Session::user() {
    const auto user = current();
    return user ? *user : LoginModel{};
}

bool Session::isCurrentUser(const std::string& id) {
    const auto user = current();
    // A record with no user_id matches no id, not even an empty one.
    return user && user->user_id == std::optional(id);
}

LayoutScale Session::layoutScale() {
    if (auto app = AppDelegate::shared()) return {app->autoSizeScaleX.load(), app->autoSizeScaleY.load()};
    return {};
}

}  // namespace zt
