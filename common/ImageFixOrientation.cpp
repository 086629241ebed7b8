/*
 * Returns a null or upright picture unchanged, and an upright redrawn copy of any other.
 */
#include "common/ImageFixOrientation.h"

namespace zt {

gfx::PictureRef ImageFixOrientation::fixOrientation(const gfx::PictureRef& picture) {
    if (!picture || picture->orientation() == gfx::Orientation::up) return picture;
    return picture->upright();
}

}  // namespace zt
