#pragma once
// The layout scale of the screens' own views (LayoutScale), the design's frames scaled by it, and
// the main screen's size.

#include "app/AppDelegate.h"
#include "app/LayoutScale.h"
#include "app/Session.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/Screen.h"

namespace zt::screenlayout {

inline LayoutScale scale() { return Session::layoutScale(); }

// A frame of the design, scaled.
inline gfx::Rect designRect(double x, double y, double width, double height) {
    return scale().rect(x, y, width, height);
}

// The main screen's size in points.
inline gfx::Size screen() { return ui::Screen::main().size(); }

}  // namespace zt::screenlayout
