#pragma once
// Which parts of a view's frame follow its superview when the superview's bounds change size.

#include "platform/gfx/Geometry.h"

namespace ui {

enum class AutoresizingMask : unsigned {
    none = 0,
    flexibleLeftMargin = 1u << 0,
    flexibleWidth = 1u << 1,
    flexibleRightMargin = 1u << 2,
    flexibleTopMargin = 1u << 3,
    flexibleHeight = 1u << 4,
    flexibleBottomMargin = 1u << 5,
    flexibleSize = (1u << 1) | (1u << 4),
    flexibleMargins = (1u << 0) | (1u << 2) | (1u << 3) | (1u << 5),
    all = 0x3f,
};

constexpr AutoresizingMask operator|(AutoresizingMask a, AutoresizingMask b) {
    return AutoresizingMask(unsigned(a) | unsigned(b));
}
constexpr AutoresizingMask operator&(AutoresizingMask a, AutoresizingMask b) {
    return AutoresizingMask(unsigned(a) & unsigned(b));
}
constexpr AutoresizingMask& operator|=(AutoresizingMask& a, AutoresizingMask b) { return a = a | b; }
constexpr bool hasAny(AutoresizingMask mask, AutoresizingMask flags) { return (unsigned(mask) & unsigned(flags)) != 0; }

// The frame a subview gets when its superview's bounds size changes from oldSize to newSize.
// Along each axis the change is shared among the flexible parts (margins and size) in proportion
// to their present lengths, or equally when those lengths add up to nothing; with no flexible part
// the frame keeps its distance from the top-left corner.
gfx::Rect autoresizedFrame(const gfx::Rect& frame, AutoresizingMask mask, gfx::Size oldSize, gfx::Size newSize);

}  // namespace ui
