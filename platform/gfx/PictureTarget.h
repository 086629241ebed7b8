#pragma once
// Where a picture is to be drawn: the device pixels of the rect it covers (as aspectFill places it)
// or fits in (as aspectFit does). A worker that decodes a picture scales it to its target, so that
// the main thread draws it at about a copy's cost instead of resampling every pixel decoded.

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Picture.h"

#include <string>

namespace gfx {

struct PictureTarget {
    Size pixels;
    bool fill = true;

    bool isEmpty() const { return !(pixels.width > 0 && pixels.height > 0); }
    // "240x180 fill": tells targets apart in the keys of caches.
    std::string text() const;
    bool operator==(const PictureTarget&) const = default;

    // The stored pixel size a picture of `stored` pixels (turned by its orientation or not) is
    // scaled to: enough to cover the target, or to fit in it, and never more than its own.
    Size pixelSizeFor(Size stored, bool turned) const;
    // The picture resampled with the painter's filter to that size, aspect and point size kept; the
    // picture itself when it has no more pixels than that or the target is empty. Any thread: it
    // costs what drawing the picture so scaled once does, which is meant for a worker.
    PictureRef scaled(const PictureRef& picture) const;
};

}  // namespace gfx
