// Draws the project detail's pictures into the assets folder. Build and run from the repository
// root:
//   g++ -std=c++20 assets/tools/MakeDetailAssets.cpp $(pkg-config --cflags --libs cairo) -o /tmp/make-detail-assets
//   /tmp/make-detail-assets assets
// Pictures are drawn at scale 2 and saved as "<name>@2x.png".
//
// - "右箭头": the arrow beside the project description that opens the product introduction, a gold
//   chevron in a thin gold ring (shown square, fitted).
// - "userImageBack": the records panel, a pale card with a soft gold edge and a light band under
//   its heading; it is stretched to the panel (about 2 : 1).

#include "AssetDrawing.h"

#include <cairo.h>

#include <string>

namespace {

using namespace assetdrawing;

constexpr Rgb gold{255 / 255.0, 217 / 255.0, 22 / 255.0};
constexpr Rgb card{252 / 255.0, 251 / 255.0, 246 / 255.0};
constexpr Rgb band{250 / 255.0, 243 / 255.0, 214 / 255.0};

void arrow(cairo_t* cr) {
    const double s = 40;
    cairo_set_line_width(cr, 2);
    setColor(cr, gold);
    cairo_arc(cr, s / 2, s / 2, s / 2 - 2, 0, 2 * pi);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 3.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, s * 0.42, s * 0.28);
    cairo_line_to(cr, s * 0.62, s * 0.5);
    cairo_line_to(cr, s * 0.42, s * 0.72);
    cairo_stroke(cr);
}

void recordsPanel(cairo_t* cr) {
    const double w = 290, h = 140;
    roundedRect(cr, 1, 1, w - 2, h - 2, 8);
    setColor(cr, card);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    setColor(cr, gold, 0.6);
    cairo_stroke(cr);
    cairo_save(cr);
    roundedRect(cr, 1, 1, w - 2, h - 2, 8);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, w, 31);
    setColor(cr, band);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "assets";
    bool ok = save(dir, "右箭头", 40, 40, arrow);
    ok = save(dir, "userImageBack", 290, 140, recordsPanel) && ok;
    return ok ? 0 : 1;
}
