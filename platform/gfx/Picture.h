#pragma once
// Immutable pictures: decoded pixels with a point size, a pixel scale, an orientation, cap insets
// for stretching and a rendering mode. Shared by pointer; "changing" one makes a new picture.

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Color.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

class Painter;
class Picture;
class PictureRenditions;
using PictureRef = std::shared_ptr<const Picture>;

// How a picture fills a bounds rect.
enum class ContentMode {
    scaleToFill,
    aspectFit,
    aspectFill,
    redraw,  // drawn like scaleToFill; the owner redraws when its size changes
    center,
    top,
    bottom,
    left,
    right,
    topLeft,
    topRight,
    bottomLeft,
    bottomRight,
};

// Where content of the given size lands inside bounds in the given mode.
Rect contentModeRect(ContentMode mode, Size content, const Rect& bounds);

// The way the stored pixels must be turned to appear upright (as cameras record it).
enum class Orientation {
    up,
    down,           // turned 180°
    left,           // turned 90° counter-clockwise
    right,          // turned 90° clockwise
    upMirrored,
    downMirrored,
    leftMirrored,
    rightMirrored,
};

enum class RenderingMode {
    original,    // always the picture's own colours, even where a tint is offered
    asTemplate,  // only the alpha counts; drawn in a tint colour
    automatic,   // as the drawer decides: tinted where it offers a tint (a tab bar), else original
};

class Picture {
public:
    // Decodes PNG or JPEG (told apart by their signatures). Nothing on bad data, over 64M pixels,
    // or for a JPEG of more than 100 scans (each a pass over the whole picture).
    static PictureRef decode(std::span<const std::uint8_t> bytes, double scale = 1.0);
    // Reads and decodes a file. Nothing when it cannot be read or decoded.
    static PictureRef fromFile(const std::string& path, double scale = 1.0);
    // The size in pixels that a PNG or JPEG declares, read from its header without decoding the
    // picture; nothing for other bytes and for a size that decode refuses.
    static std::optional<Size> pixelSizeOf(std::span<const std::uint8_t> bytes);
    // The same from the first 256 KB of a file.
    static std::optional<Size> pixelSizeOfFile(const std::string& path);
    // Draws a new picture of the given point size at the given pixel scale.
    static PictureRef draw(Size points, double scale, const std::function<void(Painter&)>& paint);
    // Copies the pixels of an ARGB32 or RGB24 cairo image surface.
    static PictureRef fromSurface(cairo_surface_t* surface, double scale = 1.0);

    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Size in points, as shown: pixels / scale, with width and height swapped for turned orientations.
    Size size() const;
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    double scale() const { return scale_; }
    Orientation orientation() const { return orientation_; }
    const EdgeInsets& capInsets() const { return capInsets_; }
    RenderingMode renderingMode() const { return renderingMode_; }
    bool hasAlpha() const { return hasAlpha_; }

    PictureRef withCapInsets(const EdgeInsets& insets) const;
    // Caps of leftCap and topCap points, with the one point column right of the left cap and the
    // one point row below the top cap as the stretched part (the rest are the right and bottom caps).
    PictureRef withStretchCaps(double leftCap, double topCap) const;
    PictureRef withRenderingMode(RenderingMode mode) const;
    PictureRef withOrientation(Orientation orientation) const;
    PictureRef withScale(double scale) const;
    // A copy whose pixels are turned upright (orientation up), keeping scale and insets.
    PictureRef upright() const;

    // Encodings of the stored pixels (orientation not applied). Empty on failure.
    std::vector<std::uint8_t> encodePNG() const;
    // quality from 0 (smallest) to 1 (best).
    std::vector<std::uint8_t> encodeJPEG(double quality) const;

    // A stored pixel (not premultiplied); clear outside the picture.
    Color pixel(int x, int y) const;

    // The pixels as a premultiplied ARGB32 cairo surface (owned by the picture).
    cairo_surface_t* surface() const { return surface_; }

private:
    struct Private {};

public:
    Picture(Private, cairo_surface_t* surface, double scale, bool hasAlpha);

private:
    friend class Painter;
    std::shared_ptr<Picture> copyWithSameSurface() const;

    cairo_surface_t* surface_ = nullptr;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    double scale_ = 1.0;
    bool hasAlpha_ = true;
    Orientation orientation_ = Orientation::up;
    EdgeInsets capInsets_;
    RenderingMode renderingMode_ = RenderingMode::automatic;
    // Its pixels resampled for where it was drawn (PictureRenditions), for the painter.
    std::unique_ptr<PictureRenditions> renditions_;
};

}  // namespace gfx
