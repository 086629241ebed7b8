/*
 * Computes a subview's new frame after its superview changes size, running one helper per axis
 * that moves the origin and length while the trailing margin takes whatever is left.
 */
#include "platform/ui/AutoresizingMask.h"

namespace ui {
namespace {

// One axis: the leading margin, the length and the trailing margin of the frame in a superview
// of length `total`, grown by `delta`.
void resizeAxis(double& origin, double& length, double oldTotal, double delta, bool flexLead, bool flexLength,
                bool flexTrail) {
    const int flexible = int(flexLead) + int(flexLength) + int(flexTrail);
    // With nothing flexible or no size change the frame stays as it is, keeping its offset from
    // the top-left corner.
    if (flexible == 0 || delta == 0) return;
    const double lead = origin;
    const double trail = oldTotal - origin - length;
    double weightSum = 0;
    // A negative margin, from a frame that overhangs its superview, counts as zero weight.
    if (flexLead) weightSum += lead > 0 ? lead : 0;
    if (flexLength) weightSum += length > 0 ? length : 0;
    if (flexTrail) weightSum += trail > 0 ? trail : 0;
    // Example: oldTotal 100, origin 10 and length 50 give trail 40. With flexible width and right
    // margin and delta 30, weightSum is 90, so the length grows by about 16.7 and the trailing
    // margin takes the other 13.3. If every flexible part weighs nothing, each gets delta divided
    // by their count.
    auto share = [&](bool flex, double value) {
        if (!flex) return 0.0;
        if (weightSum > 0) return delta * (value > 0 ? value : 0) / weightSum;
        return delta / flexible;
    };
    const double leadGrowth = share(flexLead, lead);
    const double lengthGrowth = share(flexLength, length);
    origin += leadGrowth;
    length += lengthGrowth;
}

}  // namespace

gfx::Rect autoresizedFrame(const gfx::Rect& frame, AutoresizingMask mask, gfx::Size oldSize, gfx::Size newSize) {
    gfx::Rect r = frame;
    resizeAxis(r.origin.x, r.size.width, oldSize.width, newSize.width - oldSize.width,
               hasAny(mask, AutoresizingMask::flexibleLeftMargin), hasAny(mask, AutoresizingMask::flexibleWidth),
               hasAny(mask, AutoresizingMask::flexibleRightMargin));
    resizeAxis(r.origin.y, r.size.height, oldSize.height, newSize.height - oldSize.height,
               hasAny(mask, AutoresizingMask::flexibleTopMargin), hasAny(mask, AutoresizingMask::flexibleHeight),
               hasAny(mask, AutoresizingMask::flexibleBottomMargin));
    return r;
}

}  // namespace ui
