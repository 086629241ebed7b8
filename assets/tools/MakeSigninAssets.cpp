// Draws the login screen's pictures into the assets folder: the background, the leaf logo, the
// phone and password icons, the back arrow and the eight frames of the loading cycle.
// Build and run from the repository root:
//   g++ -std=c++20 assets/tools/MakeSigninAssets.cpp $(pkg-config --cflags --libs cairo) -o /tmp/make-signin-assets
//   /tmp/make-signin-assets assets
// Pictures are drawn at scale 2 and saved as "<name>@2x.png".

#include "AssetDrawing.h"

#include <cairo.h>

#include <cmath>
#include <string>

namespace {

using assetdrawing::pi;
using assetdrawing::Rgb;
using assetdrawing::save;
using assetdrawing::setColor;

constexpr Rgb white{1, 1, 1};
constexpr Rgb yellow{1, 217 / 255.0, 22 / 255.0};  // warmer than the shared accent
constexpr Rgb deepTeal{0.05, 0.24, 0.27};
constexpr Rgb night{0.06, 0.10, 0.18};
constexpr Rgb leafGreen{0.36, 0.66, 0.38};

// A deep teal to night-blue wash with a few soft, pale discs, dark enough for white text.
void background(cairo_t* cr) {
    const double w = 320, h = 568;
    cairo_pattern_t* wash = cairo_pattern_create_linear(0, 0, w * 0.3, h);
    cairo_pattern_add_color_stop_rgb(wash, 0, deepTeal.r, deepTeal.g, deepTeal.b);
    cairo_pattern_add_color_stop_rgb(wash, 1, night.r, night.g, night.b);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, wash);
    cairo_fill(cr);
    cairo_pattern_destroy(wash);

    struct Disc {
        double x, y, r, alpha;
    };
    const Disc discs[] = {{40, 90, 120, 0.06}, {300, 40, 90, 0.05}, {280, 470, 160, 0.05}, {20, 560, 80, 0.04}};
    for (const auto& d : discs) {
        cairo_arc(cr, d.x, d.y, d.r, 0, 2 * pi);
        setColor(cr, white, d.alpha);
        cairo_fill(cr);
    }
}

// A broad, heart-based leaf on a short stalk, with a midrib and side veins.
void leafLogo(cairo_t* cr) {
    const double cx = 38;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, 70);
    cairo_curve_to(cr, 6, 58, 0, 28, 14, 14);
    cairo_curve_to(cr, 22, 6, 32, 8, cx, 16);
    cairo_curve_to(cr, 44, 8, 54, 6, 62, 14);
    cairo_curve_to(cr, 76, 28, 70, 58, cx, 70);
    cairo_close_path(cr);
    setColor(cr, leafGreen);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    setColor(cr, white, 0.9);
    cairo_stroke(cr);

    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, white, 0.85);
    cairo_set_line_width(cr, 1.6);
    cairo_move_to(cr, cx, 18);
    cairo_line_to(cr, cx, 86);  // midrib running into the stalk
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.1);
    for (int i = 0; i < 3; ++i) {
        const double y = 28 + i * 12;
        const double reach = 20 - i * 4;
        cairo_move_to(cr, cx, y + 6);
        cairo_line_to(cr, cx - reach, y);
        cairo_move_to(cr, cx, y + 6);
        cairo_line_to(cr, cx + reach, y);
    }
    cairo_stroke(cr);

    // A small sun-yellow bud above the leaf.
    cairo_arc(cr, cx, 7, 3, 0, 2 * pi);
    setColor(cr, yellow);
    cairo_fill(cr);
}

void personIcon(cairo_t* cr) {
    setColor(cr, white);
    cairo_arc(cr, 9.5, 6, 3.8, 0, 2 * pi);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 9.5, 18.5, 7.5, pi, 2 * pi);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void lockIcon(cairo_t* cr) {
    setColor(cr, white);
    cairo_set_line_width(cr, 1.8);
    cairo_new_path(cr);
    cairo_arc(cr, 9.5, 7.5, 4, pi, 2 * pi);
    cairo_line_to(cr, 13.5, 9);
    cairo_move_to(cr, 5.5, 9);
    cairo_line_to(cr, 5.5, 7.5);
    cairo_stroke(cr);
    cairo_rectangle(cr, 3, 9, 13, 9.5);
    cairo_fill(cr);
    setColor(cr, deepTeal);
    cairo_arc(cr, 9.5, 13, 1.6, 0, 2 * pi);
    cairo_fill(cr);
    cairo_rectangle(cr, 8.9, 13, 1.2, 3);
    cairo_fill(cr);
}

void backArrow(cairo_t* cr) {
    setColor(cr, white);
    cairo_set_line_width(cr, 2.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, 14, 4);
    cairo_line_to(cr, 5, 12.5);
    cairo_line_to(cr, 14, 21);
    cairo_stroke(cr);
}

// Eight dots on a ring; the dot of this frame is the brightest and the ones behind it fade.
void loadingFrame(cairo_t* cr, int frame) {
    const double c = 25, ring = 16;
    for (int i = 0; i < 8; ++i) {
        const double angle = -pi / 2 + i * pi / 4;
        const int behind = (frame - 1 - i + 8) % 8;
        const double alpha = 1.0 - behind * 0.11;
        const double r = behind == 0 ? 4.2 : 3.4;
        cairo_arc(cr, c + ring * std::cos(angle), c + ring * std::sin(angle), r, 0, 2 * pi);
        setColor(cr, behind == 0 ? yellow : white, alpha);
        cairo_fill(cr);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : "assets";
    bool ok = true;
    ok &= save(dir, "登录背景", 320, 568, background);
    ok &= save(dir, "头部桐叶", 76, 88, leafLogo);
    ok &= save(dir, "登录用户名", 19, 19, personIcon);
    ok &= save(dir, "登录密码", 19, 19, lockIcon);
    ok &= save(dir, "登录返回", 20, 25, backArrow);
    for (int i = 1; i <= 8; ++i) {
        ok &= save(dir, "加载" + std::to_string(i), 50, 50, [i](cairo_t* cr) { loadingFrame(cr, i); });
    }
    return ok ? 0 : 1;
}
