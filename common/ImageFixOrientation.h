#pragma once
// Pictures whose pixels stand upright.

#include "platform/gfx/Picture.h"

namespace zt {

class ImageFixOrientation {
public:
    // The very same picture when it is already upright; else a new upright picture showing what it
    // shows, at its scale.
    static gfx::PictureRef fixOrientation(const gfx::PictureRef& picture);
};

}  // namespace zt
