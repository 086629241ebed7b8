#pragma once
// The withdrawal amount field: its border is 50 design points high, whatever its frame.

#include "platform/ui/TextField.h"

namespace zt {

class CustomFrameTextField : public ui::TextField {
public:
    using ui::TextField::TextField;

    gfx::Rect borderRectForBounds(const gfx::Rect& bounds) override;
};

}  // namespace zt
