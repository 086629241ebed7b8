#pragma once
// How the login screen tells the screen that opened it what came of it. The login screen holds its
// delegate weakly and sends each message before its own dismissal starts; an opener implements
// only what it needs.

namespace zt {

class LoginDelegate {
public:
    virtual ~LoginDelegate() = default;
    // The user is logged in (AppDelegate loginBool and loginUser are set already).
    virtual void loginSuccess() {}
    // The user left the login screen with its back button.
    virtual void loginCancel() {}
};

}  // namespace zt
