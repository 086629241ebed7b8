#pragma once
// Round pictures with a coloured ring.

#include "platform/gfx/Color.h"
#include "platform/gfx/Picture.h"

#include <string_view>

namespace zt {

class ImageZC {
public:
    // circleImageWithBorderWidthBorderColor of the named picture; nothing when it is missing.
    static gfx::PictureRef circleImageWithNameBorderWidthBorderColor(std::string_view name, double borderWidth,
                                                                    gfx::Color borderColor);
    // A picture of (w + 2b) x (h + 2b) points at the screen's scale: a disc in the ring colour of
    // the full width, and the picture at (b, b) clipped to the disc less the ring. The circle
    // follows the width, so a picture higher than wide is cut.
    static gfx::PictureRef circleImageWithBorderWidthBorderColor(const gfx::PictureRef& picture, double borderWidth,
                                                                gfx::Color borderColor);
};

}  // namespace zt
