#pragma once
// The one read-only view of the login state for screens: whether somebody is logged in, who, and
// whether verified, read from the application delegate (its three writers are the only ones that
// change it). Logged out, or without a delegate, it reads as nobody: no user id, not verified, an
// empty record. Also the one way to the layout scale.
//
// Main thread only, like the screens.

#include "app/LayoutScale.h"
#include "net/LoginModel.h"

#include <string>

namespace zt {

class Session {
public:
    static bool loggedIn();
    // The logged-in user's id; empty when nobody is logged in (or the record has none).
    static std::string userId();
    // Whether the logged-in user has verified a real name (userStatus "1").
    static bool verified();
    // A copy of the logged-in user's record; an empty record when nobody is logged in.
    static LoginModel user();
    // Whether `id` is still the logged-in user's: a reply asked for one user is not applied to another.
    static bool isCurrentUser(const std::string& id);

    // The layout scale of the application delegate (1 and 1 without one).
    static LayoutScale layoutScale();
};

}  // namespace zt
