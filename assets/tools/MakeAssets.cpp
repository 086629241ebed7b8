// Draws the program's simple built-in pictures into the assets folder.
// Build and run from the repository root:
//   g++ -std=c++20 assets/tools/MakeAssets.cpp $(pkg-config --cflags --libs cairo) -o /tmp/make-assets
//   /tmp/make-assets assets
// Pictures are drawn at scale 2 and saved as "<name>@2x.png".

#include "AssetDrawing.h"

#include <cairo.h>

#include <cmath>
#include <string>

namespace {

using namespace assetdrawing;

constexpr Rgb grey{0.58, 0.58, 0.58};
constexpr Rgb white{1, 1, 1};

// Outline for the plain tab pictures, filled shape for the selected ones.
void finish(cairo_t* cr, Rgb c, bool filled) {
    setColor(cr, c);
    if (filled) {
        cairo_fill(cr);
    } else {
        cairo_set_line_width(cr, 1.6);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
}

void home(cairo_t* cr, Rgb c, bool filled) {
    cairo_move_to(cr, 12.5, 3);
    cairo_line_to(cr, 23, 12);
    cairo_line_to(cr, 20, 12);
    cairo_line_to(cr, 20, 22);
    cairo_line_to(cr, 5, 22);
    cairo_line_to(cr, 5, 12);
    cairo_line_to(cr, 2, 12);
    cairo_close_path(cr);
    finish(cr, c, filled);
    // The door stays open in both forms.
    cairo_rectangle(cr, 10.5, 15, 4, 7);
    if (filled) {
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    } else {
        finish(cr, c, false);
    }
}

void bars(cairo_t* cr, Rgb c, bool filled) {
    cairo_rectangle(cr, 4, 13, 4, 9);
    cairo_rectangle(cr, 10.5, 8, 4, 14);
    cairo_rectangle(cr, 17, 3, 4, 19);
    finish(cr, c, filled);
}

void person(cairo_t* cr, double cx, double scale) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, 8 * scale + (1 - scale) * 10, 4.5 * scale, 0, 2 * pi);
    cairo_new_sub_path(cr);
    double top = 14 * scale + (1 - scale) * 12, r = 7.5 * scale;
    cairo_arc(cr, cx, top + r, r, pi, 2 * pi);
    cairo_line_to(cr, cx + r, 22);
    cairo_line_to(cr, cx - r, 22);
    cairo_close_path(cr);
}

void one(cairo_t* cr, Rgb c, bool filled) {
    person(cr, 12.5, 1.0);
    finish(cr, c, filled);
}

void two(cairo_t* cr, Rgb c, bool filled) {
    person(cr, 8.5, 0.8);
    person(cr, 16.5, 0.8);
    finish(cr, c, filled);
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : "assets";
    bool ok = true;
    struct Tab {
        const char* plain;
        const char* selected;
        void (*draw)(cairo_t*, Rgb, bool);
    } tabs[] = {
        {"首页a", "首页", home},
        {"我的众筹", "我的众筹点击", bars},
        {"朋友担保", "朋友担保点击", two},
        {"寄售平台", "寄售平台点击", one},
    };
    for (const Tab& t : tabs) {
        ok &= save(dir, t.plain, 25, 25, [&](cairo_t* cr) { t.draw(cr, grey, false); });
        ok &= save(dir, t.selected, 25, 25, [&](cairo_t* cr) { t.draw(cr, yellow, true); });
    }
    // The navigation bar's back arrow: a chevron.
    ok &= save(dir, "back", 12, 21, [](cairo_t* cr) {
        cairo_move_to(cr, 10, 2);
        cairo_line_to(cr, 2, 10.5);
        cairo_line_to(cr, 10, 19);
        cairo_set_line_width(cr, 2.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColor(cr, white);
        cairo_stroke(cr);
    });
    // The navigation bar's background (status bar included): dark, with a hairline at the bottom.
    ok &= save(dir, "状态栏", 320, 64, [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 45 / 255.0, 45 / 255.0, 45 / 255.0);
        cairo_paint(cr);
        cairo_rectangle(cr, 0, 63.5, 320, 0.5);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_fill(cr);
    });
    return ok ? 0 : 1;
}
