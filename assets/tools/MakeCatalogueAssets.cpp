// Draws the pictures of the product pages and the launch form into the assets folder. Build and
// run from the repository root:
//   g++ -std=c++20 assets/tools/MakeCatalogueAssets.cpp $(pkg-config --cflags --libs cairo) -o /tmp/make-catalogue-assets
//   /tmp/make-catalogue-assets assets
// Pictures are drawn at scale 2 and saved as "<name>@2x.png": the pager's two arrows (white
// chevrons on a clear ground, 29 x 48 points; the view gives them their grey backing), the section
// icons (a diamond, a small house, a map pin, a box; 30 x 20 points) and the calendar of the date
// fields (25 x 25 points).

#include "AssetDrawing.h"

#include <cairo.h>

#include <string>

namespace {

using namespace assetdrawing;

constexpr Rgb kWhite{1, 1, 1};
constexpr Rgb kAccent{0.86, 0.33, 0.24};
constexpr Rgb kDark{0.33, 0.33, 0.36};

void chevron(cairo_t* cr, bool pointsLeft) {
    constexpr double w = 29, h = 48;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 3.5);
    setColor(cr, kWhite);
    const double tip = pointsLeft ? 9 : w - 9, back = pointsLeft ? w - 10 : 10;
    cairo_move_to(cr, back, h / 2 - 11);
    cairo_line_to(cr, tip, h / 2);
    cairo_line_to(cr, back, h / 2 + 11);
    cairo_stroke(cr);
}

void diamond(cairo_t* cr) {
    cairo_move_to(cr, 9, 3);
    cairo_line_to(cr, 21, 3);
    cairo_line_to(cr, 26, 8);
    cairo_line_to(cr, 15, 18);
    cairo_line_to(cr, 4, 8);
    cairo_close_path(cr);
    setColor(cr, kAccent);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    setColor(cr, kWhite, 0.7);
    cairo_move_to(cr, 4, 8);
    cairo_line_to(cr, 26, 8);
    cairo_stroke(cr);
}

void house(cairo_t* cr) {
    setColor(cr, kAccent);
    cairo_move_to(cr, 15, 2);
    cairo_line_to(cr, 25, 10);
    cairo_line_to(cr, 5, 10);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_rectangle(cr, 8, 10, 14, 8);
    cairo_fill(cr);
    setColor(cr, kWhite);
    cairo_rectangle(cr, 13, 12.5, 4, 5.5);
    cairo_fill(cr);
}

void mapPin(cairo_t* cr) {
    setColor(cr, kAccent);
    cairo_arc(cr, 15, 8, 6, 0, 2 * pi);
    cairo_fill(cr);
    cairo_move_to(cr, 9.7, 10.5);
    cairo_line_to(cr, 15, 19);
    cairo_line_to(cr, 20.3, 10.5);
    cairo_close_path(cr);
    cairo_fill(cr);
    setColor(cr, kWhite);
    cairo_arc(cr, 15, 8, 2.4, 0, 2 * pi);
    cairo_fill(cr);
}

void box(cairo_t* cr) {
    setColor(cr, kAccent);
    cairo_rectangle(cr, 6, 7, 18, 11);
    cairo_fill(cr);
    setColor(cr, kAccent, 0.7);
    cairo_move_to(cr, 6, 7);
    cairo_line_to(cr, 10, 2);
    cairo_line_to(cr, 28, 2);
    cairo_line_to(cr, 24, 7);
    cairo_close_path(cr);
    cairo_fill(cr);
    setColor(cr, kWhite);
    cairo_rectangle(cr, 13, 7, 4, 4);
    cairo_fill(cr);
}

void calendar(cairo_t* cr) {
    cairo_set_line_width(cr, 1.5);
    setColor(cr, kDark);
    cairo_rectangle(cr, 3.5, 5.5, 18, 16);
    cairo_stroke(cr);
    setColor(cr, kAccent);
    cairo_rectangle(cr, 3.5, 5.5, 18, 4.5);
    cairo_fill(cr);
    setColor(cr, kDark);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 8, 3.5);
    cairo_line_to(cr, 8, 7);
    cairo_move_to(cr, 17, 3.5);
    cairo_line_to(cr, 17, 7);
    cairo_stroke(cr);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            cairo_rectangle(cr, 6.5 + col * 4.5, 12.5 + row * 4, 2.5, 2.5);
        }
    }
    cairo_fill(cr);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "assets";
    bool ok = save(dir, "形状-1-副本", 29, 48, [](cairo_t* cr) { chevron(cr, true); });
    ok = save(dir, "形状右", 29, 48, [](cairo_t* cr) { chevron(cr, false); }) && ok;
    ok = save(dir, "图标钻石", 30, 20, diamond) && ok;
    ok = save(dir, "图标小屋", 30, 20, house) && ok;
    ok = save(dir, "图标地图", 30, 20, mapPin) && ok;
    ok = save(dir, "图标盒子", 30, 20, box) && ok;
    ok = save(dir, "日历", 25, 25, calendar) && ok;
    return ok ? 0 : 1;
}
