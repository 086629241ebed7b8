// Draws the three guide pages and the launch picture into the assets folder. Build and run from
// the repository root:
//   g++ -std=c++20 assets/tools/MakeGuideAssets.cpp $(pkg-config --cflags --libs cairo) -o /tmp/make-guide-assets
//   /tmp/make-guide-assets assets
// Pictures are drawn for a 375 x 667 point screen at scale 2 and saved as "<name>@2x.png"; the
// guide stretches them to other screens (and crops them on 480-point ones), so nothing important
// sits near the edges. No text: the pictures must not depend on the fonts installed.
//
//   yindao1   a house on a light green field (what is funded)
//   yindao2   coins rising over a dark teal field (the guide's page control turns white here)
//   yindao3   a handshake of two rounded shapes on a light field (helping friends)
//   default-1 the launch picture: a dark field with the program's round mark; the white spinner
//             turns in its centre

#include "AssetDrawing.h"

#include <cairo.h>

#include <string>

namespace {

using namespace assetdrawing;

constexpr double W = 375, H = 667;

constexpr Rgb green{126 / 255.0, 219 / 255.0, 124 / 255.0};
constexpr Rgb teal{50 / 255.0, 185 / 255.0, 145 / 255.0};
constexpr Rgb mint{175 / 255.0, 231 / 255.0, 230 / 255.0};
constexpr Rgb darkTeal{18 / 255.0, 74 / 255.0, 70 / 255.0};
constexpr Rgb gold = yellow;
constexpr Rgb white{1, 1, 1};
constexpr Rgb ink{45 / 255.0, 45 / 255.0, 45 / 255.0};

void verticalGradient(cairo_t* cr, Rgb top, Rgb bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, H);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// Soft circles in the background, so that the fields are not flat.
void bubbles(cairo_t* cr, Rgb c, double alpha) {
    const double circles[][3] = {{60, 120, 70}, {320, 200, 90}, {90, 520, 110}, {330, 600, 60}};
    for (const auto& b : circles) {
        cairo_arc(cr, b[0], b[1], b[2], 0, 2 * pi);
        setColor(cr, c, alpha);
        cairo_fill(cr);
    }
}

void house(cairo_t* cr) {
    const double cx = W / 2, base = 400;
    // Roof.
    cairo_move_to(cr, cx - 120, base - 130);
    cairo_line_to(cr, cx, base - 230);
    cairo_line_to(cr, cx + 120, base - 130);
    cairo_close_path(cr);
    setColor(cr, teal);
    cairo_fill(cr);
    // Walls.
    roundedRect(cr, cx - 95, base - 135, 190, 150, 6);
    setColor(cr, white);
    cairo_fill(cr);
    // Door and windows.
    roundedRect(cr, cx - 22, base - 55, 44, 70, 4);
    setColor(cr, green);
    cairo_fill(cr);
    for (double x : {cx - 75, cx + 35}) {
        roundedRect(cr, x, base - 110, 40, 36, 4);
        setColor(cr, mint);
        cairo_fill(cr);
    }
    // Ground.
    roundedRect(cr, cx - 150, base + 15, 300, 10, 5);
    setColor(cr, white, 0.8);
    cairo_fill(cr);
}

void coins(cairo_t* cr) {
    const double cx = W / 2, base = 430;
    const double heights[] = {3, 5, 7};
    for (int col = 0; col < 3; ++col) {
        const double x = cx - 90 + col * 90;
        for (int i = 0; i < heights[col]; ++i) {
            const double y = base - i * 18;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, 1, 0.35);
            cairo_arc(cr, 0, 0, 34, 0, 2 * pi);
            cairo_restore(cr);
            setColor(cr, gold);
            cairo_fill_preserve(cr);
            setColor(cr, darkTeal, 0.6);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    }
    // An arrow rising over the stacks.
    cairo_set_line_width(cr, 8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, cx - 130, 300);
    cairo_line_to(cr, cx - 40, 250);
    cairo_line_to(cr, cx + 10, 270);
    cairo_line_to(cr, cx + 120, 180);
    setColor(cr, white);
    cairo_stroke(cr);
    cairo_move_to(cr, cx + 130, 172);
    cairo_line_to(cr, cx + 92, 178);
    cairo_line_to(cr, cx + 122, 208);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void hands(cairo_t* cr) {
    const double cx = W / 2, cy = 320;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 46);
    cairo_move_to(cr, cx - 150, cy + 60);
    cairo_line_to(cr, cx - 10, cy);
    setColor(cr, teal);
    cairo_stroke(cr);
    cairo_move_to(cr, cx + 150, cy + 60);
    cairo_line_to(cr, cx + 10, cy);
    setColor(cr, green);
    cairo_stroke(cr);
    // A heart above the meeting hands.
    cairo_move_to(cr, cx, cy - 40);
    cairo_curve_to(cr, cx - 60, cy - 90, cx - 30, cy - 150, cx, cy - 115);
    cairo_curve_to(cr, cx + 30, cy - 150, cx + 60, cy - 90, cx, cy - 40);
    setColor(cr, gold);
    cairo_fill(cr);
}

void mark(cairo_t* cr) {
    const double cx = W / 2, cy = H / 2;
    cairo_arc(cr, cx, cy, 70, 0, 2 * pi);
    setColor(cr, teal);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, 52, 0, 2 * pi);
    setColor(cr, darkTeal);
    cairo_fill(cr);
    roundedRect(cr, cx - 90, cy + 130, 180, 8, 4);
    setColor(cr, white, 0.35);
    cairo_fill(cr);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "assets";
    bool ok = true;
    ok &= save(dir, "yindao1", W, H, [](cairo_t* cr) {
        verticalGradient(cr, {0.93, 0.98, 0.93}, mint);
        bubbles(cr, white, 0.35);
        house(cr);
    });
    ok &= save(dir, "yindao2", W, H, [](cairo_t* cr) {
        verticalGradient(cr, teal, darkTeal);
        bubbles(cr, white, 0.08);
        coins(cr);
    });
    ok &= save(dir, "yindao3", W, H, [](cairo_t* cr) {
        verticalGradient(cr, {0.97, 0.99, 0.97}, {0.86, 0.95, 0.90});
        bubbles(cr, mint, 0.35);
        hands(cr);
    });
    ok &= save(dir, "default-1", W, H, [](cairo_t* cr) {
        verticalGradient(cr, darkTeal, ink);
        mark(cr);
    });
    return ok ? 0 : 1;
}
