// Draws the pictures of the "我的" tab, the account summary and settings into the assets folder.
// Build and run from the repository root:
//   g++ -std=c++20 assets/tools/MakeMineAssets.cpp $(pkg-config --cflags --libs cairo) -o /tmp/make-mine-assets
//   /tmp/make-mine-assets assets
// Pictures are drawn at scale 2 and saved as "<name>@2x.png": the two header backgrounds (a warm
// gradient with soft circles), the default head picture, and 24-point line icons of the menu rows,
// the account rows and the settings rows, each a plain shape in the program's dark teal.

#include "AssetDrawing.h"

#include <cairo.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using namespace assetdrawing;

// Draws the header backgrounds, the default head picture and the line icons of the account pages;
// main passes each one to save, in most cases through icon. icon sets up round line caps and
// joins, a width of 1.8 and a colour (teal unless one is given), and then lets the shape function
// add only its paths, strokes and fills. Each shape strokes every separate part on its own:
// cairo_arc otherwise joins a new arc to the current point with a straight line. main combines the
// results so that every picture is still attempted after a failure.
constexpr Rgb kTeal{0.0, 93 / 255.0, 93 / 255.0};
constexpr Rgb kOrange{250 / 255.0, 173 / 255.0, 8 / 255.0};
constexpr double kIcon = 24;

void background(cairo_t* cr, double w, double h) {
    // The gradient runs diagonally from (0, 0) to (w, h). Its end is kOrange with the green scaled
    // by 0.85 (about 0.58), which gives a deeper orange.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgb(p, 0, yellow.r, yellow.g, yellow.b);
    cairo_pattern_add_color_stop_rgb(p, 1, kOrange.r, kOrange.g * 0.85, kOrange.b);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The circle positions and radii scale with the canvas. For 320 × 86, the first circle is
    // centred at (262.4, 17.2) with radius 60.2. The third is centred below the bottom edge, so
    // only its top shows.
    const double circles[][3] = {{w * 0.82, h * 0.2, h * 0.7}, {w * 0.95, h * 0.9, h * 0.5}, {w * 0.6, h * 1.1, h * 0.4}};
    for (const auto& c : circles) {
        cairo_arc(cr, c[0], c[1], c[2], 0, 2 * pi);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
        cairo_fill(cr);
    }
}

void person(cairo_t* cr, double size, Rgb fill, Rgb figure) {
    const double c = size / 2;
    cairo_arc(cr, c, c, c, 0, 2 * pi);
    setColor(cr, fill);
    cairo_fill(cr);
    cairo_save(cr);
    // The fill consumed the disc, so it is traced again to act as the clip.
    cairo_arc(cr, c, c, c, 0, 2 * pi);
    cairo_clip(cr);
    setColor(cr, figure);
    cairo_arc(cr, c, size * 0.4, size * 0.19, 0, 2 * pi);
    cairo_fill(cr);
    // A full circle centred near the bottom: for size 52, its centre is at y 50.96 with radius
    // 18.72. The clip cuts it down to shoulders that end at the disc's edge.
    cairo_arc(cr, c, size * 0.98, size * 0.36, 0, 2 * pi);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A 24-point line icon: the shape drawn by `shape` in teal with round ends.
bool icon(const std::string& dir, const std::string& name, const std::function<void(cairo_t*)>& shape,
          Rgb colour = kTeal) {
    // kIcon is both the width and the height in points, so every icon is a 24-point square.
    return save(dir, name, kIcon, kIcon, [&](cairo_t* cr) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, 1.8);
        setColor(cr, colour);
        shape(cr);
    });
}

void friends(cairo_t* cr) {
    // Stroking after each arc clears the path, so no connecting line joins the heads and the
    // shoulders.
    cairo_arc(cr, 9, 8, 3.5, 0, 2 * pi);
    cairo_stroke(cr);
    cairo_arc(cr, 9, 21, 7, pi, 2 * pi);
    cairo_stroke(cr);
    cairo_arc(cr, 17, 9, 3, 0, 2 * pi);
    cairo_stroke(cr);
    // The second figure's shoulders start at 1.2π instead of π, so the arc begins further right
    // and does not cross the first figure.
    cairo_arc(cr, 17.5, 20, 5, 1.2 * pi, 2 * pi);
    cairo_stroke(cr);
}

void wallet(cairo_t* cr) {
    cairo_rectangle(cr, 3, 6, 18, 14);
    cairo_stroke(cr);
    cairo_rectangle(cr, 14, 11, 7, 4);
    cairo_stroke(cr);
}

void trades(cairo_t* cr) {
    // Two arrows, one pointing right at y 8 and one pointing left at y 16. Each starts with
    // move_to, so both go out in a single stroke.
    cairo_move_to(cr, 4, 8);
    cairo_line_to(cr, 20, 8);
    cairo_line_to(cr, 16, 4);
    cairo_move_to(cr, 20, 16);
    cairo_line_to(cr, 4, 16);
    cairo_line_to(cr, 8, 20);
    cairo_stroke(cr);
}

void userCentre(cairo_t* cr) {
    cairo_arc(cr, 12, 9, 4.5, 0, 2 * pi);
    cairo_stroke(cr);
    // The shoulders span 1.1π to 1.9π around (12, 23) with radius 9, so they peak at y 14 and
    // leave the bottom edge open.
    cairo_arc(cr, 12, 23, 9, 1.1 * pi, 1.9 * pi);
    cairo_stroke(cr);
}

void launch(cairo_t* cr) {
    cairo_arc(cr, 12, 12, 9, 0, 2 * pi);
    cairo_stroke(cr);
    cairo_move_to(cr, 12, 7);
    cairo_line_to(cr, 12, 17);
    cairo_move_to(cr, 7, 12);
    cairo_line_to(cr, 17, 12);
    cairo_stroke(cr);
}

// The shackle's half circle stands on the body's top edge at y 11. The filled dot at y 16 is the
// keyhole.
void password(cairo_t* cr) {
    cairo_rectangle(cr, 5, 11, 14, 10);
    cairo_stroke(cr);
    cairo_arc(cr, 12, 11, 4.5, pi, 2 * pi);
    cairo_stroke(cr);
    cairo_arc(cr, 12, 16, 1.3, 0, 2 * pi);
    cairo_fill(cr);
}

void gear(cairo_t* cr) {
    // Eight spokes, one every 45°, each running from radius 6.5 to 9.5. For example, i = 2 (a =
    // π/2) runs from (12, 18.5) to (12, 21.5).
    for (int i = 0; i < 8; ++i) {
        const double a = i * pi / 4;
        cairo_move_to(cr, 12 + 6.5 * std::cos(a), 12 + 6.5 * std::sin(a));
        cairo_line_to(cr, 12 + 9.5 * std::cos(a), 12 + 9.5 * std::sin(a));
    }
    cairo_stroke(cr);
    cairo_arc(cr, 12, 12, 6.5, 0, 2 * pi);
    cairo_stroke(cr);
    cairo_arc(cr, 12, 12, 2.5, 0, 2 * pi);
    cairo_stroke(cr);
}

void exitIcon(cairo_t* cr) {
    // With y pointing down, the arc from −0.3π to 1.3π leaves its gap around the top (−0.5π), and
    // the line from y 3 to 12 passes through that gap.
    cairo_arc(cr, 12, 13, 8, -0.3 * pi, 1.3 * pi);
    cairo_stroke(cr);
    cairo_move_to(cr, 12, 3);
    cairo_line_to(cr, 12, 12);
    cairo_stroke(cr);
}

void card(cairo_t* cr) {
    cairo_rectangle(cr, 3, 6, 18, 12);
    cairo_stroke(cr);
    // A stripe across the card at y 10.
    cairo_move_to(cr, 3, 10);
    cairo_line_to(cr, 21, 10);
    cairo_stroke(cr);
}

void income(cairo_t* cr) {
    cairo_move_to(cr, 3, 19);
    cairo_line_to(cr, 9, 12);
    cairo_line_to(cr, 13, 15);
    cairo_line_to(cr, 21, 6);
    // An arrowhead at the line's upper end: from (16, 6) to the corner at (21, 6), then down to
    // (21, 11).
    cairo_move_to(cr, 16, 6);
    cairo_line_to(cr, 21, 6);
    cairo_line_to(cr, 21, 11);
    cairo_stroke(cr);
}

void broom(cairo_t* cr) {
    cairo_move_to(cr, 17, 3);
    cairo_line_to(cr, 11, 12);
    cairo_stroke(cr);
    cairo_move_to(cr, 6, 11);
    cairo_line_to(cr, 15, 14);
    cairo_line_to(cr, 12, 21);
    cairo_line_to(cr, 3, 18);
    cairo_close_path(cr);
    cairo_stroke(cr);
}

void update(cairo_t* cr) {
    // The arc from 0.2π to 1.8π leaves an opening at the right. The arrowhead's corner at (20, 8)
    // sits beside the arc's end.
    cairo_arc(cr, 12, 12, 8, 0.2 * pi, 1.8 * pi);
    cairo_stroke(cr);
    cairo_move_to(cr, 20, 3);
    cairo_line_to(cr, 20, 8);
    cairo_line_to(cr, 15, 8);
    cairo_stroke(cr);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "assets";
    // Each later line calls save before the && so that a failure already in ok does not skip the
    // remaining pictures. Writing ok && save would stop saving after the first failure.
    bool ok = save(dir, "图层-10", 320, 86, [](cairo_t* cr) { background(cr, 320, 86); });
    ok = save(dir, "userImage", 320, 133, [](cairo_t* cr) { background(cr, 320, 133); }) && ok;
    // A white disc with a light grey figure, the default head picture.
    ok = save(dir, "头像", 52, 52, [](cairo_t* cr) { person(cr, 52, {1, 1, 1}, {0.78, 0.80, 0.82}); }) && ok;
    ok = icon(dir, "我的好友", friends) && ok;
    ok = icon(dir, "我的账户", wallet) && ok;
    ok = icon(dir, "iconfont-wodejiaoyi", trades) && ok;
    ok = icon(dir, "iconfont-gerenzhongxin", userCentre) && ok;
    // The same 24-point line icon, drawn in near-black instead of teal.
    ok = icon(dir, "发起众筹黑", launch, {0.1, 0.1, 0.1}) && ok;
    ok = icon(dir, "iconfont-xiugaimima", password) && ok;
    ok = icon(dir, "设置", gear) && ok;
    ok = icon(dir, "iconfont-tuichu", exitIcon) && ok;
    ok = icon(dir, "iconfont-tie", card, kOrange) && ok;
    ok = icon(dir, "iconfont-huodeshouyi", income, kOrange) && ok;
    ok = icon(dir, "检测版本", broom) && ok;
    ok = icon(dir, "iconfont-banbengengxin", update) && ok;
    return ok ? 0 : 1;
}
