/*
 * Works out where content of a given size lands inside some bounds for each content mode. It uses
 * the standardized bounds, so bounds with a negative size behave like the same area with a
 * positive one.
 */
#include "platform/gfx/Picture.h"

#include <algorithm>

namespace gfx {

Rect contentModeRect(ContentMode mode, Size content, const Rect& boundsIn) {
    const Rect bounds = boundsIn.standardized();
    const double bw = bounds.size.width, bh = bounds.size.height;
    const double cw = content.width, ch = content.height;
    const double x0 = bounds.origin.x, y0 = bounds.origin.y;

    switch (mode) {
        case ContentMode::scaleToFill:
        case ContentMode::redraw:
            return bounds;
        case ContentMode::aspectFit:
        case ContentMode::aspectFill: {
            // Without a positive content size there is no scale, so an empty rect at the centre of
            // the bounds is returned.
            if (cw <= 0 || ch <= 0) return {bounds.midX(), bounds.midY(), 0, 0};
            double sx = bw / cw, sy = bh / ch;
            // Fit takes the smaller scale so that all of the content shows. Fill takes the larger
            // so that the bounds are covered, with the overflow split evenly. For example, 200 x
            // 100 content in 100 x 100 bounds: fit scales by 0.5 to 100 x 50 at y offset 25, and
            // fill scales by 1 to 200 x 100 at x offset -50.
            double s = mode == ContentMode::aspectFit ? std::min(sx, sy) : std::max(sx, sy);
            double w = cw * s, h = ch * s;
            return {x0 + (bw - w) / 2, y0 + (bh - h) / 2, w, h};
        }
        case ContentMode::center:
            // Unscaled modes keep the content size, so content larger than the bounds overhangs
            // them with negative offsets.
            return {x0 + (bw - cw) / 2, y0 + (bh - ch) / 2, cw, ch};
        case ContentMode::top:
            return {x0 + (bw - cw) / 2, y0, cw, ch};
        case ContentMode::bottom:
            return {x0 + (bw - cw) / 2, y0 + bh - ch, cw, ch};
        case ContentMode::left:
            return {x0, y0 + (bh - ch) / 2, cw, ch};
        case ContentMode::right:
            return {x0 + bw - cw, y0 + (bh - ch) / 2, cw, ch};
        case ContentMode::topLeft:
            return {x0, y0, cw, ch};
        case ContentMode::topRight:
            return {x0 + bw - cw, y0, cw, ch};
        case ContentMode::bottomLeft:
            return {x0, y0 + bh - ch, cw, ch};
        case ContentMode::bottomRight:
            return {x0 + bw - cw, y0 + bh - ch, cw, ch};
    }
    // Reached only for a value outside the enumerators; such a mode fills the bounds.
    return bounds;
}

}  // namespace gfx
