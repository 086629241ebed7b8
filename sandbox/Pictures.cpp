/*
 * Draws sample pictures with cairo on an RGB image surface sized by kind, then encodes them to PNG
 * in memory. The index picks palette colours and, for scenes, the number and heights of the
 * houses. storePictures draws pictures 1 to count and inserts each into the pictures table under
 * its path, with content type image/png.
 */
#include "sandbox/Pictures.h"

#include <cairo.h>
#include <fmt/format.h>

#include <array>
#include <stdexcept>

namespace sandbox {

namespace {

struct Rgb {
    double r, g, b;
};

constexpr std::array<Rgb, 8> kPalette = {{
    {0.16, 0.42, 0.62},
    {0.80, 0.45, 0.20},
    {0.30, 0.58, 0.36},
    {0.58, 0.30, 0.55},
    {0.85, 0.68, 0.18},
    {0.22, 0.55, 0.60},
    {0.70, 0.25, 0.28},
    {0.40, 0.44, 0.50},
}};

// cairo's PNG writer calls this once per chunk of encoded bytes. Closure is the vector drawPicture
// passes, so the chunks append in order; this callback never reports an error.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// A row of houses on a sky gradient: enough to tell pictures apart on a screen.
void drawScene(cairo_t* cr, int width, int height, int index) {
    // The index wraps at eight colours, and the houses take the colour three places on: index 6
    // gives sky colour 6 and house colour 1.
    const Rgb sky = kPalette[static_cast<std::size_t>(index) % kPalette.size()];
    const Rgb house = kPalette[static_cast<std::size_t>(index + 3) % kPalette.size()];
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgb(gradient, 0, sky.r, sky.g, sky.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1, 0.95, 0.95, 0.92);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);

    // The ground fills the lowest 22% of the picture, and the houses stand on its top edge.
    const double ground = height * 0.78;
    cairo_set_source_rgb(cr, 0.42, 0.62, 0.34);
    cairo_rectangle(cr, 0, ground, width, height - ground);
    cairo_fill(cr);

    // Two to four houses: index 1 gives 3, index 2 gives 4 and index 3 gives 2. Each house is
    // centred in an equal slot and takes 55% of its width.
    const int houses = 2 + index % 3;
    const double slot = static_cast<double>(width) / houses;
    for (int i = 0; i < houses; ++i) {
        // Heights cycle through 28%, 36% and 44% of the picture as the index plus the house's
        // place advances.
        const double w = slot * 0.55, h = height * (0.28 + 0.08 * ((index + i) % 3));
        const double x = slot * i + (slot - w) / 2, y = ground - h;
        cairo_set_source_rgb(cr, house.r, house.g, house.b);
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
        // The roof is the house colour darkened to 60%. It is a triangle that overhangs the walls
        // by a tenth of their width on each side and rises 35% of the wall height.
        cairo_set_source_rgb(cr, house.r * 0.6, house.g * 0.6, house.b * 0.6);
        cairo_move_to(cr, x - w * 0.1, y);
        cairo_line_to(cr, x + w / 2, y - h * 0.35);
        cairo_line_to(cr, x + w * 1.1, y);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1.0, 0.93, 0.6);
        // All four windows go on one path and are filled together in the light yellow set just
        // above.
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 2; ++col) {
                cairo_rectangle(cr, x + w * (0.15 + 0.45 * col), y + h * (0.2 + 0.35 * row), w * 0.25, h * 0.2);
            }
        }
        cairo_fill(cr);
    }
}

void drawHead(cairo_t* cr, int size, int index) {
    const Rgb back = kPalette[static_cast<std::size_t>(index) % kPalette.size()];
    cairo_set_source_rgb(cr, back.r, back.g, back.b);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.97, 0.94, 0.88);
    // 6.2832 is about two pi, so each arc is a full circle. The shoulders' circle is centred on
    // the bottom edge, so only its upper half shows.
    cairo_arc(cr, size / 2.0, size * 0.38, size * 0.18, 0, 6.2832);
    cairo_fill(cr);
    cairo_arc(cr, size / 2.0, size * 1.0, size * 0.38, 0, 6.2832);
    cairo_fill(cr);
}

}  // namespace

std::vector<unsigned char> drawPicture(PictureKind kind, int index) {
    int width = 0, height = 0;
    switch (kind) {
        case PictureKind::Banner:
            width = 750, height = 300;
            break;
        case PictureKind::Cover:
            width = 608, height = 316;
            break;
        case PictureKind::Photo:
            width = 640, height = 480;
            break;
        case PictureKind::Head:
            width = 160, height = 160;
            break;
    }
    // RGB24 has no alpha channel, so the PNG is opaque. The surface is destroyed after encoding
    // whether or not encoding succeeded.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    if (kind == PictureKind::Head) {
        drawHead(cr, width, index);
    } else {
        drawScene(cr, width, height, index);
    }
    // The drawing context is released before encoding, while the surface keeps the pixels.
    cairo_destroy(cr);
    std::vector<unsigned char> png;
    cairo_status_t status = cairo_surface_write_to_png_stream(surface, appendBytes, &png);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("picture could not be encoded");
    return png;
}

std::string picturePath(const char* kind, int n) {
    return fmt::format("/pictures/{}-{}.png", kind, n);
}

void storePictures(Database& db, const char* kind, PictureKind pictureKind, int count) {
    for (int i = 1; i <= count; ++i) {
        // Each picture is a statement of its own. Path is the table's primary key, so storing the
        // same kind and number twice fails.
        db.prepare("INSERT INTO pictures (path, content_type, data) VALUES (:path, 'image/png', :data)")
            .bind(":path", picturePath(kind, i))
            .bindBlob(":data", drawPicture(pictureKind, i))
            .run();
    }
}

}  // namespace sandbox
