/*
 * Loads named assets and sets their stretch caps from fractions of their size.
 */
#include "common/ImageZB.h"

#include "platform/gfx/Assets.h"

#include <cmath>

namespace zt {

gfx::PictureRef ImageZB::resizedImageWithName(std::string_view name) {
    return resizedImageWithNameLeftTop(name, 0.5, 0.5);
}

gfx::PictureRef ImageZB::resizedImageWithNameLeftTop(std::string_view name, double left, double top) {
    gfx::PictureRef picture = gfx::Assets::named(name);
    if (!picture) return nullptr;
    const gfx::Size size = picture->size();
    // Example: a 101 x 60 picture at one half gets caps of 50 and 30.
    return picture->withStretchCaps(std::trunc(size.width * left), std::trunc(size.height * top));
}

}  // namespace zt
