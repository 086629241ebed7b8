/*
 * Wraps a cairo ARGB32 image surface sized in pixels from a point size and a scale, with the
 * surface's device scale set so drawing code works in points. The canvas alone owns the surface: a
 * move hands it over and leaves the source null, and the destructor releases it. Pixels are read
 * straight from the surface's memory after a flush. PNG output collects cairo's stream into a byte
 * vector, which writePNG then writes to a file.
 */
#include "platform/gfx/Canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace gfx {

namespace {

// cairo's PNG stream callback. The closure is the output vector, and each chunk cairo hands over
// is appended to it. Success is reported for every chunk, so cairo goes on writing the whole
// image.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Canvas::Canvas(Size points, double scale) : size_(points), scale_(scale > 0 ? scale : 1.0) {
    // The small epsilon keeps a product that lands just past a whole number through float error
    // from rounding up a pixel. For example, 10 points at scale 3 gives 30 pixels and 10.1 points
    // at scale 1 gives 11. A zero or negative size still gets a 1 x 1 surface.
    int w = std::max(1, int(std::ceil(std::max(0.0, points.width) * scale_ - 1e-9)));
    int h = std::max(1, int(std::ceil(std::max(0.0, points.height) * scale_ - 1e-9)));
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // With the device scale set, coordinates given to cairo on this surface are in points, and
    // pixels are width times scale.
    cairo_surface_set_device_scale(surface_, scale_, scale_);
}

Canvas::~Canvas() {
    if (surface_) cairo_surface_destroy(surface_);
}

// The moved-from canvas keeps a null surface, which pixelWidth, rawPixel and encodePNG treat as
// empty.
Canvas::Canvas(Canvas&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)), size_(other.size_), scale_(other.scale_) {}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    if (this != &other) {
        if (surface_) cairo_surface_destroy(surface_);
        surface_ = std::exchange(other.surface_, nullptr);
        size_ = other.size_;
        scale_ = other.scale_;
    }
    return *this;
}

int Canvas::pixelWidth() const { return surface_ ? cairo_image_surface_get_width(surface_) : 0; }
int Canvas::pixelHeight() const { return surface_ ? cairo_image_surface_get_height(surface_) : 0; }

void Canvas::clear(Color color) {
    cairo_t* cr = cairo_create(surface_);
    // SOURCE replaces pixels instead of blending, so a translucent or clear colour is stored as
    // given rather than mixed with what was already there.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    cairo_paint(cr);
    cairo_destroy(cr);
}

std::uint32_t Canvas::rawPixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) return 0;
    // Flush so that any drawing cairo still holds back is in memory before the bytes are read.
    cairo_surface_flush(surface_);
    // Rows are stride bytes apart, and the stride may exceed four times the width. ARGB32 stores
    // each pixel as a native-order 32-bit value, so the read gives alpha in the top byte.
    const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

Color Canvas::pixel(int x, int y) const {
    std::uint32_t p = rawPixel(x, y);
    double a = (p >> 24) & 0xff;
    // Stored channels are premultiplied, so each one is divided by alpha to undo that, and min
    // keeps rounding from going past 1. For example, alpha 128 with stored red 64 gives red 0.5
    // and alpha about 0.502. At alpha 0 no colour survives, so clear is returned.
    if (a == 0) return Color::clear();
    auto channel = [&](int shift) { return std::min(1.0, ((p >> shift) & 0xff) / a); };
    return {channel(16), channel(8), channel(0), a / 255.0};
}

bool Canvas::writePNG(const std::string& path) const {
    auto bytes = encodePNG();
    if (bytes.empty()) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose is checked as well, because buffered bytes only reach the file then. The result is
    // true only if both the write and the close succeeded.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

std::vector<std::uint8_t> Canvas::encodePNG() const {
    std::vector<std::uint8_t> out;
    if (!surface_) return out;
    cairo_surface_flush(surface_);
    // A failed encode gives an empty vector rather than a partial PNG, and writePNG reads empty as
    // failure.
    if (cairo_surface_write_to_png_stream(surface_, appendBytes, &out) != CAIRO_STATUS_SUCCESS) out.clear();
    return out;
}

PictureRef Canvas::snapshot() const { return Picture::fromSurface(surface_, scale_); }

}  // namespace gfx
