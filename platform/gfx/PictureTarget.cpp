/*
 * Works out how many pixels a picture needs for the place it will be drawn, and makes a smaller
 * copy when it has more than that. pixelSizeFor turns the target's size to match the picture's
 * stored orientation, picks one shrink factor, and rounds each side up. scaled uses that size,
 * redraws the pixels onto a smaller cairo surface, and wraps the result as a new picture with the
 * original's orientation, insets and mode. It returns the input picture unchanged when no
 * shrinking is needed or when cairo fails at any step.
 */
#include "platform/gfx/PictureTarget.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace gfx {

namespace {

// A quarter-turned picture shows its stored height as its width.
bool isTurned(Orientation o) {
    return o == Orientation::left || o == Orientation::right || o == Orientation::leftMirrored ||
           o == Orientation::rightMirrored;
}

}  // namespace

std::string PictureTarget::text() const {
    return std::to_string(std::lround(pixels.width)) + "x" + std::to_string(std::lround(pixels.height)) +
           (fill ? " fill" : " fit");
}

// Example: stored 4000x3000, upright, target 400x400 fill gives fx 0.1 and fy 0.1333; fill takes
// 0.1333, so the sides become 534x400.
Size PictureTarget::pixelSizeFor(Size stored, bool turned) const {
    if (isEmpty() || !(stored.width > 0 && stored.height > 0)) return stored;
    const double uprightW = turned ? stored.height : stored.width;
    const double uprightH = turned ? stored.width : stored.height;
    const double fx = pixels.width / uprightW, fy = pixels.height / uprightH;
    const double factor = fill ? std::max(fx, fy) : std::min(fx, fy);
    // A factor of 1 or more never enlarges the picture, and a NaN factor also lands here.
    if (!(factor < 1)) return stored;
    // Rounded up, so that a covering picture still covers its target.
    const auto side = [factor](double n) { return std::max(1.0, std::ceil(n * factor - 1e-6)); };
    return {side(stored.width), side(stored.height)};
}

PictureRef PictureTarget::scaled(const PictureRef& picture) const {
    if (!picture) return picture;
    const int fromW = picture->pixelWidth(), fromH = picture->pixelHeight();
    const Size size = pixelSizeFor({double(fromW), double(fromH)}, isTurned(picture->orientation()));
    const int w = int(size.width), h = int(size.height);
    if (w == fromW && h == fromH) return picture;
    cairo_surface_t* surface = cairo_image_surface_create(picture->hasAlpha() ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, w, h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return picture;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_scale(cr, double(w) / fromW, double(h) / fromH);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(picture->surface());
    // As the painter draws a scaled picture: cairo's good filter, the edges padded.
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_pattern_destroy(pattern);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    // The point size stays the picture's, so that views lay it out as before.
    PictureRef result = Picture::fromSurface(surface, picture->scale() * w / fromW);
    cairo_surface_destroy(surface);
    if (!result) return picture;
    // The new picture starts upright, with zero insets and the default mode, so each of these is
    // restored.
    if (picture->orientation() != Orientation::up) result = result->withOrientation(picture->orientation());
    if (!picture->capInsets().isZero()) result = result->withCapInsets(picture->capInsets());
    if (picture->renderingMode() != result->renderingMode()) result = result->withRenderingMode(picture->renderingMode());
    return result;
}

}  // namespace gfx
