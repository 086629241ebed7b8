// Draws the pictures of the friends'-help rows into the assets folder. Build and run from the
// repository root:
//   g++ -std=c++20 assets/tools/MakeFriendsAssets.cpp $(pkg-config --cflags --libs cairo) -o /tmp/make-friends-assets
//   /tmp/make-friends-assets assets
// Pictures are drawn at scale 2 and saved as "<name>@2x.png", 30 x 30 points: the confirm mark of a
// request, and the icons of guarantees given (an arrow leaving a hand-like cup) and received (an
// arrow coming into it).

#include "AssetDrawing.h"

#include <cairo.h>

#include <string>

namespace {

using namespace assetdrawing;

constexpr double kSize = 30;
constexpr Rgb kDark{0.16, 0.16, 0.17};
constexpr Rgb kGiven{0.91, 0.45, 0.18};
constexpr Rgb kReceived{0.20, 0.62, 0.42};

void confirmMark(cairo_t* cr) {
    const double c = kSize / 2;
    cairo_arc(cr, c, c, c - 0.5, 0, 2 * pi);
    setColor(cr, yellow);
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 2.6);
    setColor(cr, kDark);
    cairo_move_to(cr, 8.5, 15.5);
    cairo_line_to(cr, 13, 20);
    cairo_line_to(cr, 21.5, 10.5);
    cairo_stroke(cr);
}

// A cup open at the top, with an arrow leaving it (up) or coming into it (down).
void guaranteeIcon(cairo_t* cr, Rgb colour, bool leaving) {
    const double c = kSize / 2;
    cairo_arc(cr, c, c, c - 1, 0, 2 * pi);
    setColor(cr, colour, 0.15);
    cairo_fill(cr);

    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 2.2);
    setColor(cr, colour);
    cairo_move_to(cr, 7.5, 16);
    cairo_line_to(cr, 7.5, 20.5);
    cairo_curve_to(cr, 7.5, 22.5, 9, 23.5, 11, 23.5);
    cairo_line_to(cr, 19, 23.5);
    cairo_curve_to(cr, 21, 23.5, 22.5, 22.5, 22.5, 20.5);
    cairo_line_to(cr, 22.5, 16);
    cairo_stroke(cr);

    cairo_move_to(cr, c, 6.5);
    cairo_line_to(cr, c, 18.5);
    cairo_stroke(cr);
    const double tip = leaving ? 6.5 : 18.5;
    const double back = leaving ? 10.5 : 14.5;
    cairo_move_to(cr, c - 4, back);
    cairo_line_to(cr, c, tip);
    cairo_line_to(cr, c + 4, back);
    cairo_stroke(cr);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "assets";
    bool ok = save(dir, "确认支持", kSize, kSize, confirmMark);
    ok = save(dir, "矢量智能对象", kSize, kSize, [](cairo_t* cr) { guaranteeIcon(cr, kGiven, true); }) && ok;
    ok = save(dir, "矢量智能对象-副", kSize, kSize, [](cairo_t* cr) { guaranteeIcon(cr, kReceived, false); }) && ok;
    return ok ? 0 : 1;
}
