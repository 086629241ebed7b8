// Draws the pictures of registration, real-name verification and the code-built login form into
// the assets folder: the back arrow, the agreement box (unticked and ticked), the head picture, the
// form's field icons, one plate per bank (its letters on a coloured badge; no bank's own mark) and
// the code-built form's background and icons. Build and run from the repository root:
//   g++ -std=c++20 assets/tools/MakeIdentityAssets.cpp $(pkg-config --cflags --libs cairo) -o /tmp/make-identity-assets
//   /tmp/make-identity-assets assets
// Pictures are drawn at scale 2 and saved as "<name>@2x.png". The bank "rcb" gets no plate on
// purpose: the chooser shows a bank without a picture by its name.

#include "AssetDrawing.h"

#include <cairo.h>

#include <cctype>
#include <cmath>
#include <string>

namespace {

using namespace assetdrawing;

// Defines the colours and shape-drawing functions for the identity screens, and main hands each
// one to save together with a file name and a size in points. Every drawing function receives a
// fresh cairo context and sets its own colour and line settings before it draws, so the functions
// do not depend on one another or on the order of the calls. The bank plates all come from one
// plate function, driven by a table of names and colours. main collects each save result into a
// single flag, and the process exits with 1 if any picture failed.
constexpr Rgb white{1, 1, 1};
constexpr Rgb grey{0.55, 0.55, 0.55};
constexpr Rgb lightGrey{0.67, 0.67, 0.67};
constexpr Rgb accent{1, 217 / 255.0, 22 / 255.0};
constexpr Rgb ink{0.2, 0.2, 0.2};

// A chevron pointing left inside a 22-point square, running from (14, 3) to (6, 11) and back to
// (14, 19); the round caps and join soften its three corners.
void backArrow(cairo_t* cr) {
    setColor(cr, white);
    cairo_set_line_width(cr, 2.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, 14, 3);
    cairo_line_to(cr, 6, 11);
    cairo_line_to(cr, 14, 19);
    cairo_stroke(cr);
}

void box(cairo_t* cr, bool ticked) {
    // The 0.75 inset keeps the 1.2-wide border inside the 15-point canvas: half the stroke reaches
    // 0.6 outward, leaving the outer edge at 0.15.
    roundedRect(cr, 0.75, 0.75, 13.5, 13.5, 2.5);
    if (ticked) {
        setColor(cr, accent);
        // The fill uses up the box's path, so the tick below starts a path of its own with
        // move_to.
        cairo_fill(cr);
        setColor(cr, white);
        cairo_set_line_width(cr, 1.8);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_move_to(cr, 3.5, 7.5);
        cairo_line_to(cr, 6.2, 10.2);
        cairo_line_to(cr, 11.5, 4.5);
        cairo_stroke(cr);
    } else {
        setColor(cr, lightGrey);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
}

// A person's bust, with a head disc of radius 0.2 × size and a half disc for the shoulders. For
// userIcon (15, 5, 22), the head is centred at y 11.16 with radius 4.4, and the shoulders are flat
// at y 25.9 and rise to 17.1.
void person(cairo_t* cr, double cx, double top, double size, Rgb colour) {
    setColor(cr, colour);
    cairo_arc(cr, cx, top + size * 0.28, size * 0.2, 0, 2 * pi);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, top + size * 0.95, size * 0.4, pi, 2 * pi);
    // Closing the arc draws the straight base line, which turns the upper half circle into a solid
    // half disc.
    cairo_close_path(cr);
    cairo_fill(cr);
}

void head(cairo_t* cr) {
    cairo_arc(cr, 50, 50, 50, 0, 2 * pi);
    setColor(cr, accent, 0.35);
    cairo_fill(cr);
    cairo_save(cr);
    // The fill above consumed the circle, so it is added again to serve as the clip that keeps the
    // white figure inside the disc.
    cairo_arc(cr, 50, 50, 50, 0, 2 * pi);
    cairo_clip(cr);
    person(cr, 50, 18, 70, white);
    cairo_restore(cr);
}

void userIcon(cairo_t* cr) { person(cr, 15, 5, 22, grey); }

void idCardIcon(cairo_t* cr) {
    roundedRect(cr, 3, 7, 24, 16, 2.5);
    setColor(cr, grey);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // The stroke cleared the card outline but kept the grey source, so the photo disc, the caption
    // bar and the three text lines below are filled in the same grey.
    cairo_arc(cr, 10, 13.5, 2.6, 0, 2 * pi);
    cairo_fill(cr);
    cairo_rectangle(cr, 6.5, 17.5, 7, 2);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        // The text lines sit at y 11, 14.5 and 18, 3.5 points apart, to the right of the photo.
        cairo_rectangle(cr, 16, 11 + i * 3.5, 8, 1.4);
        cairo_fill(cr);
    }
}

void withdrawIcon(cairo_t* cr) {
    roundedRect(cr, 3, 8, 24, 15, 2.5);
    setColor(cr, grey);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // A solid band across the card, from y 11.5 to 14.5, forms its stripe.
    cairo_rectangle(cr, 3, 11.5, 24, 3);
    cairo_fill(cr);
    cairo_rectangle(cr, 6, 18, 6, 1.6);
    cairo_fill(cr);
}

void emailIcon(cairo_t* cr) {
    roundedRect(cr, 4, 8, 22, 15, 2);
    setColor(cr, grey);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // The envelope's flap is a V from the top corners down to the middle, at (15, 16.5).
    cairo_move_to(cr, 5, 9.5);
    cairo_line_to(cr, 15, 16.5);
    cairo_line_to(cr, 25, 9.5);
    cairo_stroke(cr);
}

// A plate of 110 x 30 points: a coloured badge with the first letter, then the letters of the name.
void bankPlate(cairo_t* cr, const std::string& letters, Rgb colour) {
    // The 0.5 inset keeps the 1-wide border inside the 110 × 30 canvas. fill_preserve keeps the
    // path after the white fill, so the same outline is then stroked in the bank's colour at 80%
    // opacity.
    roundedRect(cr, 0.5, 0.5, 109, 29, 5);
    setColor(cr, white);
    cairo_fill_preserve(cr);
    setColor(cr, colour, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_arc(cr, 17, 15, 10, 0, 2 * pi);
    setColor(cr, colour);
    cairo_fill(cr);
    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 11);
    cairo_text_extents_t e;
    const std::string initial = letters.substr(0, 1);
    cairo_text_extents(cr, initial.c_str(), &e);
    setColor(cr, white);
    // Centres the initial on the badge at (17, 15) using its ink box. Because y_bearing is
    // negative for glyphs above the baseline, subtracting it moves the baseline down until the
    // glyph's middle lies on y 15.
    cairo_move_to(cr, 17 - e.width / 2 - e.x_bearing, 15 - e.height / 2 - e.y_bearing);
    cairo_show_text(cr, initial.c_str());
    cairo_set_font_size(cr, 12);
    cairo_text_extents(cr, letters.c_str(), &e);
    setColor(cr, ink);
    // The name starts at x 33, just past the badge's right edge at 27. Only its height is used to
    // centre it vertically; its width is not checked against the plate.
    cairo_move_to(cr, 33, 15 - e.height / 2 - e.y_bearing);
    cairo_show_text(cr, letters.c_str());
}

void welcome(cairo_t* cr) {
    // A vertical gradient over the full 568-point height. Once cairo_set_source holds the pattern,
    // it can be destroyed right after the fill.
    cairo_pattern_t* wash = cairo_pattern_create_linear(0, 0, 0, 568);
    cairo_pattern_add_color_stop_rgb(wash, 0, 0.29, 0.73, 0.72);
    cairo_pattern_add_color_stop_rgb(wash, 1, 0.10, 0.32, 0.36);
    cairo_rectangle(cr, 0, 0, 320, 568);
    cairo_set_source(cr, wash);
    cairo_fill(cr);
    cairo_pattern_destroy(wash);
    // A large disc at 6% white near the top right, partly off the canvas.
    cairo_arc(cr, 260, 90, 120, 0, 2 * pi);
    setColor(cr, white, 0.06);
    cairo_fill(cr);
}

void lockIcon(cairo_t* cr) {
    setColor(cr, white);
    cairo_set_line_width(cr, 2.2);
    cairo_new_path(cr);
    // The shackle is the upper half of a circle spanning y 6.5 to 12, and the body starts just
    // below it at y 13.
    cairo_arc(cr, 15, 12, 5.5, pi, 2 * pi);
    cairo_stroke(cr);
    cairo_rectangle(cr, 7, 13, 16, 12);
    cairo_fill(cr);
}

}  // namespace

int main(int argc, char** argv) {
    // With no argument, the pictures go to "assets" relative to the working directory.
    std::string dir = argc > 1 ? argv[1] : "assets";
    bool ok = true;
    // &= evaluates every save even after an earlier one has failed, so every picture is still
    // attempted, and any failure makes the exit status 1.
    ok &= save(dir, "注册返回", 22, 22, backArrow);
    ok &= save(dir, "注册未对勾", 15, 15, [](cairo_t* cr) { box(cr, false); });
    ok &= save(dir, "注册对勾", 15, 15, [](cairo_t* cr) { box(cr, true); });
    ok &= save(dir, "注册头", 100, 100, head);
    ok &= save(dir, "userName", 30, 30, userIcon);
    ok &= save(dir, "Id card", 30, 30, idCardIcon);
    ok &= save(dir, "iconfont-tixian", 30, 30, withdrawIcon);
    ok &= save(dir, "email", 30, 30, emailIcon);

    struct Bank {
        const char* name;
        Rgb colour;
    };
    // Each name is used as written for the file name, and in capitals for the letters drawn on the
    // plate.
    const Bank banks[] = {
        {"icbc", {0.78, 0.12, 0.14}}, {"abc", {0.0, 0.55, 0.47}},   {"boc", {0.70, 0.10, 0.16}},
        {"ccb", {0.0, 0.32, 0.64}},   {"bocom", {0.10, 0.25, 0.52}}, {"cmb", {0.80, 0.10, 0.18}},
        {"cmbc", {0.0, 0.40, 0.60}},  {"psbc", {0.0, 0.52, 0.30}},  {"citic", {0.76, 0.10, 0.12}},
        {"ceb", {0.45, 0.18, 0.55}},  {"hxb", {0.82, 0.16, 0.16}},  {"cgb", {0.75, 0.13, 0.15}},
        {"pab", {0.93, 0.42, 0.10}},  {"cib", {0.0, 0.30, 0.58}},   {"spdb", {0.0, 0.28, 0.50}},
        {"bob", {0.80, 0.12, 0.16}},  {"bosh", {0.85, 0.55, 0.05}},
    };
    for (const Bank& bank : banks) {
        std::string letters = bank.name;
        // Each char goes through unsigned char first, because passing a negative char value to
        // toupper is undefined.
        for (char& c : letters) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        ok &= save(dir, bank.name, 110, 30, [&](cairo_t* cr) { bankPlate(cr, letters, bank.colour); });
    }

    ok &= save(dir, "welcome", 320, 568, welcome);
    // The same bust as userIcon, in white instead of grey.
    ok &= save(dir, "user", 30, 30, [](cairo_t* cr) { person(cr, 15, 5, 22, white); });
    ok &= save(dir, "locked", 30, 30, lockIcon);
    return ok ? 0 : 1;
}
