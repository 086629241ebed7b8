#pragma once
// The layout scale of the screens' own views: they are laid out for the 320 x 568 design and
// stretched, x and widths by `x`, y and heights by `y`. The application delegate holds the factors;
// screens read them through Session::layoutScale() (1 and 1 without a delegate).

#include "platform/gfx/Geometry.h"

namespace zt {

struct LayoutScale {
    double x = 1;
    double y = 1;

    // A frame of the design, scaled.
    gfx::Rect rect(double left, double top, double width, double height) const {
        return {left * x, top * y, width * x, height * y};
    }
};

}  // namespace zt
