#pragma once
// Design boxes of labels are sometimes lower than their font's line (a 22-point name in a 20-point
// box); the platform's label cuts what does not fit. growToLineHeight() makes such a label as high
// as its font's line, about the same centre, so the text sits where the design put it, whole.

namespace ui {
class Label;
}

namespace zt {

void growToLineHeight(ui::Label& label);

}  // namespace zt
