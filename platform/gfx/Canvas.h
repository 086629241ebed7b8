#pragma once
// An off-screen ARGB32 pixel buffer of W*scale x H*scale pixels for a W x H point area.

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Picture.h"

#include <cstdint>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

class Canvas {
public:
    // Pixel sizes round up; the surface starts fully clear.
    Canvas(Size points, double scale = 1.0);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;

    Size size() const { return size_; }
    double scale() const { return scale_; }
    int pixelWidth() const;
    int pixelHeight() const;
    cairo_surface_t* surface() const { return surface_; }

    void clear(Color color = Color::clear());
    // A pixel, not premultiplied; clear outside the canvas.
    Color pixel(int x, int y) const;
    // The same as 0xAARRGGBB (premultiplied, as stored), for exact comparisons.
    std::uint32_t rawPixel(int x, int y) const;

    bool writePNG(const std::string& path) const;
    std::vector<std::uint8_t> encodePNG() const;
    // A picture of the current contents with the canvas's scale.
    PictureRef snapshot() const;

private:
    cairo_surface_t* surface_ = nullptr;
    Size size_;
    double scale_ = 1.0;
};

}  // namespace gfx
