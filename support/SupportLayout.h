#pragma once
// The layout scale of the support screens' views: the application delegate's factors for the 320 x
// 568 design (1 and 1 without a delegate), and the few colours the views share.

#include "app/AppDelegate.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"

namespace zt::supportlayout {

struct Scale {
    double x = 1;
    double y = 1;
};

inline Scale scale() {
    if (auto app = AppDelegate::shared()) return {app->autoSizeScaleX.load(), app->autoSizeScaleY.load()};
    return {};
}

// A frame of the design, scaled: x and widths by the x factor, y and heights by the y factor.
inline gfx::Rect designRect(double x, double y, double width, double height) {
    const Scale s = scale();
    return {x * s.x, y * s.y, width * s.x, height * s.y};
}

inline constexpr gfx::Color grey = gfx::Color::rgb(137, 137, 137);
inline constexpr gfx::Color darkGrey = gfx::Color::rgb(65, 65, 65);
inline constexpr gfx::Color separator = gfx::Color::rgb(219, 219, 219);
inline constexpr gfx::Color accent = gfx::Color::rgb(252, 210, 21);
inline constexpr gfx::Color buttonTitle = gfx::Color::rgb(81, 81, 81);

}  // namespace zt::supportlayout
