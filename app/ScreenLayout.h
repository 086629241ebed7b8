#pragma once
// The layout scale of the screens' own views: they are laid out for the 320 x 568 design and
// stretched by the application delegate's factors, x and widths by the first, y and heights by the
// second (1 and 1 without a delegate).

#include "app/AppDelegate.h"
#include "app/Session.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/Screen.h"

namespace zt::screenlayout {

struct Scale {
    double x = 1;
    double y = 1;
};

inline Scale scale() {
    const Session::Scale s = Session::layoutScale();
    return {s.x, s.y};
}

// A frame of the design, scaled.
inline gfx::Rect designRect(double x, double y, double width, double height) {
    const Scale s = scale();
    return {x * s.x, y * s.y, width * s.x, height * s.y};
}

// The main screen's size in points.
inline gfx::Size screen() { return ui::Screen::main().size(); }

}  // namespace zt::screenlayout
