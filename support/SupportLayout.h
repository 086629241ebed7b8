#pragma once
// What the support screens' views share of their layout: the screens' layout scale and the few
// colours the views share.

#include "app/ScreenLayout.h"
#include "platform/gfx/Color.h"

namespace zt::supportlayout {

using screenlayout::scale;
using screenlayout::designRect;

inline constexpr gfx::Color grey = gfx::Color::rgb(137, 137, 137);
inline constexpr gfx::Color darkGrey = gfx::Color::rgb(65, 65, 65);
inline constexpr gfx::Color separator = gfx::Color::rgb(219, 219, 219);
inline constexpr gfx::Color accent = gfx::Color::rgb(252, 210, 21);
inline constexpr gfx::Color buttonTitle = gfx::Color::rgb(81, 81, 81);

}  // namespace zt::supportlayout
