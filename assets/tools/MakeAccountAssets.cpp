// Draws the share stepper's plus and minus pictures of the redeem pop-up into the assets folder.
// Build and run from the repository root:
//   g++ -std=c++20 assets/tools/MakeAccountAssets.cpp $(pkg-config --cflags --libs cairo) -o /tmp/make-account-assets
//   /tmp/make-account-assets assets
// Pictures are drawn at scale 2 and saved as "<name>@2x.png": 27 x 27 points, a yellow disc with a
// dark sign, so that they read on the pop-up's light grey.

#include "AssetDrawing.h"

#include <cairo.h>

#include <string>

namespace {

using namespace assetdrawing;

constexpr double kSize = 27;
constexpr Rgb kSign{0.16, 0.16, 0.17};

void sign(cairo_t* cr, bool vertical) {
    const double c = kSize / 2;
    cairo_arc(cr, c, c, c - 0.5, 0, 2 * pi);
    setColor(cr, yellow);
    cairo_fill(cr);

    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2.4);
    setColor(cr, kSign);
    cairo_move_to(cr, c - 6.5, c);
    cairo_line_to(cr, c + 6.5, c);
    if (vertical) {
        cairo_move_to(cr, c, c - 6.5);
        cairo_line_to(cr, c, c + 6.5);
    }
    cairo_stroke(cr);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "assets";
    bool ok = save(dir, "加号", kSize, kSize, [](cairo_t* cr) { sign(cr, true); });
    ok = save(dir, "减号", kSize, kSize, [](cairo_t* cr) { sign(cr, false); }) && ok;
    return ok ? 0 : 1;
}
