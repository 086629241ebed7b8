/*
 * Keeps the border at the origin and width of the given bounds but fixes its height at 50 times
 * the layout's vertical scale.
 */
#include "account/wallet/CustomFrameTextField.h"

#include "account/mine/MineLayout.h"

namespace zt {

gfx::Rect CustomFrameTextField::borderRectForBounds(const gfx::Rect& bounds) {
    return {bounds.origin.x, bounds.origin.y, bounds.size.width, 50 * minelayout::scale().y};
}

}  // namespace zt
