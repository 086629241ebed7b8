#pragma once
// What the "我的" tab's screens (the tab, the account, withdrawal, trades, settings, the user
// centre, password change) share of their layout: the screens' layout scale, the logged-in user
// and two colours.

#include "app/AppDelegate.h"
#include "app/ScreenLayout.h"
#include "platform/gfx/Color.h"

namespace zt::minelayout {

using screenlayout::Scale;
using screenlayout::scale;
using screenlayout::screen;

// The logged-in user's record; an empty one while nobody is logged in.
inline LoginModel loginUser() {
    auto app = AppDelegate::shared();
    return app && app->loginUser ? *app->loginUser : LoginModel{};
}

inline constexpr gfx::Color accent = gfx::Color::rgb(252, 211, 11);
// The background of grouped tables.
inline constexpr gfx::Color groupedBackground = gfx::Color::rgb(239, 239, 244);

}  // namespace zt::minelayout
