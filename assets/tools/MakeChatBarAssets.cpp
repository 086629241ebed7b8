// Draws the chat screen's bar pictures into the assets folder. Build and run from the repository
// root:
//   g++ -std=c++20 assets/tools/MakeChatBarAssets.cpp $(pkg-config --cflags --libs cairo) -o /tmp/make-chat-bar-assets
//   /tmp/make-chat-bar-assets assets
// Pictures are drawn at scale 2 and saved as "<name>@2x.png", white for the dark navigation bar, each
// 22 x 22: the group's members "group_detail" (two heads and shoulders, one behind the other) and
// emptying the conversation "delete" (a waste bin with its lid).

#include "AssetDrawing.h"

#include <cairo.h>

#include <string>

namespace {

using namespace assetdrawing;

constexpr double kSide = 22;
constexpr Rgb kWhite{1, 1, 1};

// A head and shoulders centred on x, the head's centre at y.
void person(cairo_t* cr, double x, double y, double scale) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, 3.6 * scale, 0, 2 * pi);
    cairo_fill(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y + 11 * scale, 7 * scale, pi, 2 * pi);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void members(cairo_t* cr) {
    setColor(cr, kWhite, 0.7);
    person(cr, 14.5, 6.5, 0.85);
    setColor(cr, kWhite);
    person(cr, 8.5, 8, 1);
}

void bin(cairo_t* cr) {
    setColor(cr, kWhite);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The lid and its handle.
    cairo_move_to(cr, 3.5, 5.5);
    cairo_line_to(cr, 18.5, 5.5);
    cairo_move_to(cr, 8.5, 5.5);
    cairo_line_to(cr, 9.5, 3);
    cairo_line_to(cr, 12.5, 3);
    cairo_line_to(cr, 13.5, 5.5);
    cairo_stroke(cr);
    // The body, narrowing to its foot, with two ribs.
    cairo_move_to(cr, 5.5, 8);
    cairo_line_to(cr, 6.5, 19);
    cairo_line_to(cr, 15.5, 19);
    cairo_line_to(cr, 16.5, 8);
    cairo_move_to(cr, 9.3, 10);
    cairo_line_to(cr, 9.6, 16.5);
    cairo_move_to(cr, 12.7, 10);
    cairo_line_to(cr, 12.4, 16.5);
    cairo_stroke(cr);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "assets";
    bool ok = save(dir, "group_detail", kSide, kSide, members);
    ok = save(dir, "delete", kSide, kSide, bin) && ok;
    return ok ? 0 : 1;
}
