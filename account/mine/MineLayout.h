#pragma once
// What the "我的" tab's screens (the tab, the account, withdrawal, trades, settings, the user
// centre, password change) share of their layout: the screens' layout scale and two colours (the
// logged-in user comes from Session).

#include "app/ScreenLayout.h"
#include "app/Session.h"
#include "platform/gfx/Color.h"

namespace zt::minelayout {

using screenlayout::scale;
using screenlayout::screen;

inline constexpr gfx::Color accent = gfx::Color::rgb(252, 211, 11);
// The background of grouped tables.
inline constexpr gfx::Color groupedBackground = gfx::Color::rgb(239, 239, 244);

}  // namespace zt::minelayout
