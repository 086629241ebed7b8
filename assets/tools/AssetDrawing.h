#pragma once
// What the picture generators share: colours, the rounded-rectangle path and saving a drawing at
// scale 2 as "<name>@2x.png".

#include <cairo.h>

#include <cstdio>
#include <functional>
#include <string>

namespace assetdrawing {

constexpr double pi = 3.14159265358979323846;

struct Rgb {
    double r, g, b;
};

// The program's accent: selected tabs, checked boxes.
constexpr Rgb yellow{253 / 255.0, 212 / 255.0, 14 / 255.0};

// Draws `paint` on a w x h point canvas at scale 2 and writes dir/file; says what it wrote.
inline bool saveFile(const std::string& dir, const std::string& file, double w, double h,
                     const std::function<void(cairo_t*)>& paint) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w * 2), int(h * 2));
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, 2, 2);
    paint(cr);
    cairo_destroy(cr);
    std::string path = dir + "/" + file;
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
    return ok;
}

// The same, as the asset dir/name@2x.png.
inline bool save(const std::string& dir, const std::string& name, double w, double h,
                 const std::function<void(cairo_t*)>& paint) {
    return saveFile(dir, name + "@2x.png", w, h, paint);
}

inline void setColor(cairo_t* cr, Rgb c, double alpha = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// A new closed sub-path: the rectangle with corners of radius r.
inline void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

}  // namespace assetdrawing
