// Draws the pictures of the pop-up menu frames and the radio buttons' check boxes into the assets
// folder. Build and run from the repository root:
//   g++ -std=c++20 assets/tools/MakeCommonAssets.cpp $(pkg-config --cflags --libs cairo) -o /tmp/make-common-assets
//   /tmp/make-common-assets assets
// Pictures are drawn at scale 2 and saved as "<name>@2x.png".
//
// The frames are 41 x 41 points and stretch around their centre (caps of 20 points each side), so
// the arrow sits wholly inside a cap: near the left edge, or near the right one.

#include "AssetDrawing.h"

#include <cairo.h>

#include <cmath>
#include <string>

namespace {

using namespace assetdrawing;

constexpr Rgb border{0.80, 0.80, 0.80};
constexpr Rgb panel{1, 1, 1};
constexpr Rgb boxGrey{0.62, 0.62, 0.62};

// A rounded panel below a small arrow whose tip is at x = arrowX on the top edge.
void frame(cairo_t* cr, double arrowX, Rgb fill, double fillAlpha) {
    const double w = 41, h = 41, top = 9, r = 6, half = 7, inset = 0.5;
    cairo_new_path(cr);
    cairo_move_to(cr, inset + r, top);
    cairo_line_to(cr, arrowX - half, top);
    cairo_line_to(cr, arrowX, inset + 1);
    cairo_line_to(cr, arrowX + half, top);
    cairo_arc(cr, w - inset - r, top + r, r, -pi / 2, 0);
    cairo_arc(cr, w - inset - r, h - inset - r, r, 0, pi / 2);
    cairo_arc(cr, inset + r, h - inset - r, r, pi / 2, pi);
    cairo_arc(cr, inset + r, top + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
    setColor(cr, fill, fillAlpha);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, border);
    cairo_stroke(cr);
}

void box(cairo_t* cr, bool checked) {
    const double r = 2.5;
    cairo_new_sub_path(cr);
    cairo_arc(cr, 1 + r, 1 + r, r, pi, 3 * pi / 2);
    cairo_arc(cr, 15 - r, 1 + r, r, 3 * pi / 2, 2 * pi);
    cairo_arc(cr, 15 - r, 15 - r, r, 0, pi / 2);
    cairo_arc(cr, 1 + r, 15 - r, r, pi / 2, pi);
    cairo_close_path(cr);
    if (!checked) {
        setColor(cr, {1, 1, 1});
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.2);
        setColor(cr, boxGrey);
        cairo_stroke(cr);
        return;
    }
    setColor(cr, yellow);
    cairo_fill(cr);
    cairo_move_to(cr, 4, 8.3);
    cairo_line_to(cr, 7, 11.2);
    cairo_line_to(cr, 12.2, 5);
    cairo_set_line_width(cr, 1.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, {1, 1, 1});
    cairo_stroke(cr);
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : "assets";
    bool ok = true;
    ok &= save(dir, "popover_background", 41, 41, [](cairo_t* cr) { frame(cr, 13, {0.97, 0.97, 0.97}, 0.98); });
    ok &= save(dir, "bankList", 41, 41, [](cairo_t* cr) { frame(cr, 13, panel, 1); });
    ok &= save(dir, "listImage", 41, 41, [](cairo_t* cr) { frame(cr, 28, panel, 1); });
    ok &= save(dir, "选择框@x", 16, 16, [](cairo_t* cr) { box(cr, false); });
    ok &= save(dir, "选择后@x", 16, 16, [](cairo_t* cr) { box(cr, true); });
    return ok ? 0 : 1;
}
