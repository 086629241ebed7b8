/*
 * Grows a label's frame to its font's line height, rounded up, moving its top up by half the gain;
 * taller frames stay unchanged.
 */
#include "account/holdings/LabelFit.h"

#include "platform/ui/Label.h"

#include <cmath>

namespace zt {

void growToLineHeight(ui::Label& label) {
    const double line = std::ceil(label.font().lineHeight());
    gfx::Rect frame = label.frame();
    if (line <= frame.size.height) return;
    frame.origin.y -= (line - frame.size.height) / 2;
    frame.size.height = line;
    label.setFrame(frame);
}

}  // namespace zt
