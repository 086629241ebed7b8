// Draws the pictures of the call screen into the assets folder. Build and run from the repository
// root:
//   g++ -std=c++20 assets/tools/MakeCallAssets.cpp $(pkg-config --cflags --libs cairo) -o /tmp/make-call-assets
//   /tmp/make-call-assets assets
// Pictures are drawn at scale 2 and saved as "<name>@2x.png": the background "callBg" (375 x 667, a
// dark blue fall of light), the other party's picture "chatListCellHead" (50 x 50, a head and
// shoulders on grey), and the round 40 x 40 buttons of the silent microphone ("call_silence", a
// microphone; selected "call_silence_h", struck through on white) and of the loudspeaker
// ("call_out", a speaker with waves; selected "call_out_h", on white).

#include "AssetDrawing.h"

#include <cairo.h>

#include <string>

namespace {

using namespace assetdrawing;

constexpr double kButton = 40;
constexpr Rgb kNight{0.09, 0.13, 0.22};
constexpr Rgb kDusk{0.20, 0.29, 0.43};
constexpr Rgb kWhite{1, 1, 1};
constexpr Rgb kInk{0.12, 0.15, 0.22};

void background(cairo_t* cr) {
    cairo_pattern_t* fall = cairo_pattern_create_linear(0, 0, 0, 667);
    cairo_pattern_add_color_stop_rgb(fall, 0, kDusk.r, kDusk.g, kDusk.b);
    cairo_pattern_add_color_stop_rgb(fall, 1, kNight.r, kNight.g, kNight.b);
    cairo_rectangle(cr, 0, 0, 375, 667);
    cairo_set_source(cr, fall);
    cairo_fill(cr);
    cairo_pattern_destroy(fall);
}

void head(cairo_t* cr) {
    cairo_arc(cr, 25, 25, 25, 0, 2 * pi);
    setColor(cr, {0.78, 0.80, 0.84});
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    setColor(cr, kWhite);
    cairo_arc(cr, 25, 20, 9, 0, 2 * pi);
    cairo_fill(cr);
    cairo_arc(cr, 25, 48, 17, pi, 2 * pi);
    cairo_fill(cr);
}

// A ring, filled white when selected; the sign is drawn in the colour that stands out on it.
Rgb buttonBase(cairo_t* cr, bool selected) {
    const double c = kButton / 2;
    cairo_arc(cr, c, c, c - 1, 0, 2 * pi);
    if (selected) {
        setColor(cr, kWhite);
        cairo_fill(cr);
        return kInk;
    }
    setColor(cr, kWhite);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    return kWhite;
}

void microphone(cairo_t* cr, bool selected) {
    const Rgb ink = buttonBase(cr, selected);
    setColor(cr, ink);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The capsule, the cup around it and the stand.
    cairo_move_to(cr, 16.5, 13);
    cairo_arc(cr, 20, 13, 3.5, pi, 2 * pi);
    cairo_line_to(cr, 23.5, 20);
    cairo_arc(cr, 20, 20, 3.5, 0, pi);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_arc(cr, 20, 19, 7, 0, pi);
    cairo_stroke(cr);
    cairo_move_to(cr, 20, 26);
    cairo_line_to(cr, 20, 30);
    cairo_move_to(cr, 16, 30);
    cairo_line_to(cr, 24, 30);
    cairo_stroke(cr);
    if (selected) {
        cairo_move_to(cr, 11, 11);
        cairo_line_to(cr, 29, 29);
        cairo_stroke(cr);
    }
}

void speaker(cairo_t* cr, bool selected) {
    const Rgb ink = buttonBase(cr, selected);
    setColor(cr, ink);
    cairo_move_to(cr, 11, 17);
    cairo_line_to(cr, 15, 17);
    cairo_line_to(cr, 21, 12);
    cairo_line_to(cr, 21, 28);
    cairo_line_to(cr, 15, 23);
    cairo_line_to(cr, 11, 23);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double r : {4.0, 8.0}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 21, 20, r, -pi / 4, pi / 4);
    }
    cairo_stroke(cr);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "assets";
    bool ok = save(dir, "callBg", 375, 667, background);
    ok = save(dir, "chatListCellHead", 50, 50, head) && ok;
    ok = save(dir, "call_silence", kButton, kButton, [](cairo_t* cr) { microphone(cr, false); }) && ok;
    ok = save(dir, "call_silence_h", kButton, kButton, [](cairo_t* cr) { microphone(cr, true); }) && ok;
    ok = save(dir, "call_out", kButton, kButton, [](cairo_t* cr) { speaker(cr, false); }) && ok;
    ok = save(dir, "call_out_h", kButton, kButton, [](cairo_t* cr) { speaker(cr, true); }) && ok;
    return ok ? 0 : 1;
}
