// Draws the pictures of the user centre and the password form into the assets folder: the phone
// row's icon, the password form's round picture and the icons of its two new-password fields.
// Build and run from the repository root:
//   g++ -std=c++20 assets/tools/MakeUserCentreAssets.cpp $(pkg-config --cflags --libs cairo) -o /tmp/make-usercentre-assets
//   /tmp/make-usercentre-assets assets
// Pictures are drawn at scale 2 and saved as "<name>@2x.png"; the icons are 30 x 30 points in the
// grey of the other row icons.

#include "AssetDrawing.h"

#include <cairo.h>

#include <string>

namespace {

using namespace assetdrawing;

constexpr Rgb white{1, 1, 1};
constexpr Rgb grey{0.55, 0.55, 0.55};
constexpr Rgb ink{0.2, 0.2, 0.2};

void phoneIcon(cairo_t* cr) {
    setColor(cr, grey);
    cairo_set_line_width(cr, 1.6);
    roundedRect(cr, 9, 4, 12, 22, 2.5);
    cairo_stroke(cr);
    cairo_rectangle(cr, 12.5, 6.5, 5, 1.3);
    cairo_fill(cr);
    cairo_arc(cr, 15, 22.5, 1.4, 0, 2 * pi);
    cairo_fill(cr);
}

// A padlock centred at (cx, cy) of the given size (its body's width).
void padlock(cairo_t* cr, double cx, double cy, double size, Rgb colour, double line) {
    setColor(cr, colour);
    cairo_set_line_width(cr, line);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy - size * 0.12, size * 0.3, pi, 2 * pi);
    cairo_line_to(cr, cx + size * 0.3, cy);
    cairo_move_to(cr, cx - size * 0.3, cy);
    cairo_line_to(cr, cx - size * 0.3, cy - size * 0.12);
    cairo_stroke(cr);
    roundedRect(cr, cx - size / 2, cy, size, size * 0.72, size * 0.1);
    cairo_fill(cr);
}

void passwordIcon(cairo_t* cr) { padlock(cr, 15, 13, 16, grey, 1.8); }

// The same padlock with a small circular arrow: the password once more.
void repeatIcon(cairo_t* cr) {
    padlock(cr, 13, 13, 14, grey, 1.7);
    setColor(cr, grey);
    cairo_set_line_width(cr, 1.5);
    cairo_new_path(cr);
    cairo_arc(cr, 23, 21, 4, -pi * 0.9, pi * 0.6);
    cairo_stroke(cr);
    cairo_move_to(cr, 17.8, 17.6);
    cairo_line_to(cr, 19.3, 20.8);
    cairo_line_to(cr, 21.6, 18.2);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The password form's round picture: a key-hole padlock on the accent colour.
void formPicture(cairo_t* cr) {
    cairo_arc(cr, 50, 50, 50, 0, 2 * pi);
    setColor(cr, yellow);
    cairo_fill(cr);
    padlock(cr, 50, 48, 40, white, 5);
    setColor(cr, ink, 0.8);
    cairo_arc(cr, 50, 57, 4, 0, 2 * pi);
    cairo_fill(cr);
    cairo_rectangle(cr, 48.5, 58, 3, 9);
    cairo_fill(cr);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "assets";
    bool ok = save(dir, "phone", 30, 30, phoneIcon);
    ok = save(dir, "忘记密码", 100, 100, formPicture) && ok;
    ok = save(dir, "输入密码", 30, 30, passwordIcon) && ok;
    ok = save(dir, "再次输入密码", 30, 30, repeatIcon) && ok;
    return ok ? 0 : 1;
}
