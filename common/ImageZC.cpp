/*
 * Draws a picture over a filled disc, clipped to an inner circle, which gives a ringed round
 * picture at the screen's scale.
 */
#include "common/ImageZC.h"

#include "platform/gfx/Assets.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace zt {

gfx::PictureRef ImageZC::circleImageWithNameBorderWidthBorderColor(std::string_view name, double borderWidth,
                                                                  gfx::Color borderColor) {
    return circleImageWithBorderWidthBorderColor(gfx::Assets::named(name), borderWidth, borderColor);
}

gfx::PictureRef ImageZC::circleImageWithBorderWidthBorderColor(const gfx::PictureRef& picture, double borderWidth,
                                                              gfx::Color borderColor) {
    if (!picture) return nullptr;
    const gfx::Size size = picture->size();
    const double b = borderWidth;
    const gfx::Size outer{size.width + 2 * b, size.height + 2 * b};
    // Example: a 100 x 100 picture with a 5-point ring gives a 110-point square with r 55, and an
    // inner clip circle of radius 50 at (5, 5), exactly over the picture.
    const double r = outer.width / 2;
    return gfx::Picture::draw(outer, ui::Screen::main().scale(), [&](gfx::Painter& painter) {
        painter.fillEllipse({0, 0, 2 * r, 2 * r}, borderColor);
        // Clamped so that a ring wider than the radius leaves an empty clip instead of a negative
        // one.
        const double inner = std::max(0.0, r - b);
        painter.clipToRoundedRect({r - inner, r - inner, 2 * inner, 2 * inner}, inner);
        painter.drawPicture(*picture, {b, b, size.width, size.height});
    });
}

}  // namespace zt
