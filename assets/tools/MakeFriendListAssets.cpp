// Draws the pictures of the friends screens into the assets folder. Build and run from the
// repository root:
//   g++ -std=c++20 assets/tools/MakeFriendListAssets.cpp $(pkg-config --cflags --libs cairo) -o /tmp/make-friend-list-assets
//   /tmp/make-friend-list-assets assets
// Pictures are drawn at scale 2 and saved as "<name>@2x.png": the navigation bar's add-friend
// button (a white head and shoulders with a plus, 24 x 24 points) and the search field's magnifier
// (grey, 18 x 18 points).

#include "AssetDrawing.h"

#include <cairo.h>

#include <string>

namespace {

using namespace assetdrawing;

constexpr Rgb kWhite{1, 1, 1};
constexpr Rgb kGrey{0.55, 0.56, 0.57};

void addFriend(cairo_t* cr) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, kWhite);
    cairo_set_line_width(cr, 1.8);
    cairo_arc(cr, 9.5, 8, 4, 0, 2 * pi);
    cairo_stroke(cr);
    cairo_move_to(cr, 2.5, 21);
    cairo_curve_to(cr, 2.5, 15.5, 5.5, 13.5, 9.5, 13.5);
    cairo_curve_to(cr, 13.5, 13.5, 16.5, 15.5, 16.5, 21);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 19.5, 6);
    cairo_line_to(cr, 19.5, 13);
    cairo_move_to(cr, 16, 9.5);
    cairo_line_to(cr, 23, 9.5);
    cairo_stroke(cr);
}

void magnifier(cairo_t* cr) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, kGrey);
    cairo_set_line_width(cr, 1.8);
    cairo_arc(cr, 7.5, 7.5, 5.5, 0, 2 * pi);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2.2);
    cairo_move_to(cr, 11.7, 11.7);
    cairo_line_to(cr, 16.5, 16.5);
    cairo_stroke(cr);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "assets";
    bool ok = save(dir, "添加好友", 24, 24, addFriend);
    ok = save(dir, "矢量智能对象(2)", 18, 18, magnifier) && ok;
    return ok ? 0 : 1;
}
