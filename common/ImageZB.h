#pragma once
// Named pictures made stretchable around an inner point: the column right of the left cap and the
// row below the top cap stretch, the rest keeps its size.

#include "platform/gfx/Picture.h"

#include <string_view>

namespace zt {

class ImageZB {
public:
    // Stretches around the centre point (left and top of one half).
    static gfx::PictureRef resizedImageWithName(std::string_view name);
    // Caps of width x left and height x top points, each truncated to whole points. Nothing when
    // the asset is missing.
    static gfx::PictureRef resizedImageWithNameLeftTop(std::string_view name, double left, double top);
};

}  // namespace zt
