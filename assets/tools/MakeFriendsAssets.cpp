// Draws the pictures of the friends'-help rows into the assets folder. Build and run from the
// repository root:
//   g++ -std=c++20 assets/tools/MakeFriendsAssets.cpp $(pkg-config --cflags --libs cairo) -o /tmp/make-friends-assets
//   /tmp/make-friends-assets assets
// Pictures are drawn at scale 2 and saved as "<name>@2x.png", 30 x 30 points: the confirm mark of a
// request, and the icons of guarantees given (an arrow leaving a hand-like cup) and received (an
// arrow coming into it). For the invitation: the six share targets (60 x 60, a coloured disc with
// a generic sign: speech bubbles, a ring, a letter, a star, an envelope, an eye), the picker's
// toggle off ("请求支持", an open ring with a plus) and on ("已发送", the confirm mark),
// and the shared picture "轮换1" (300 x 150, a house on a sky).

#include "AssetDrawing.h"

#include <cairo.h>

#include <cmath>
#include <string>

namespace {

using namespace assetdrawing;

constexpr double kSize = 30;
constexpr Rgb kDark{0.16, 0.16, 0.17};
constexpr Rgb kGiven{0.91, 0.45, 0.18};
constexpr Rgb kReceived{0.20, 0.62, 0.42};

void confirmMark(cairo_t* cr) {
    const double c = kSize / 2;
    cairo_arc(cr, c, c, c - 0.5, 0, 2 * pi);
    setColor(cr, yellow);
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 2.6);
    setColor(cr, kDark);
    cairo_move_to(cr, 8.5, 15.5);
    cairo_line_to(cr, 13, 20);
    cairo_line_to(cr, 21.5, 10.5);
    cairo_stroke(cr);
}

// A cup open at the top, with an arrow leaving it (up) or coming into it (down).
void guaranteeIcon(cairo_t* cr, Rgb colour, bool leaving) {
    const double c = kSize / 2;
    cairo_arc(cr, c, c, c - 1, 0, 2 * pi);
    setColor(cr, colour, 0.15);
    cairo_fill(cr);

    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 2.2);
    setColor(cr, colour);
    cairo_move_to(cr, 7.5, 16);
    cairo_line_to(cr, 7.5, 20.5);
    cairo_curve_to(cr, 7.5, 22.5, 9, 23.5, 11, 23.5);
    cairo_line_to(cr, 19, 23.5);
    cairo_curve_to(cr, 21, 23.5, 22.5, 22.5, 22.5, 20.5);
    cairo_line_to(cr, 22.5, 16);
    cairo_stroke(cr);

    cairo_move_to(cr, c, 6.5);
    cairo_line_to(cr, c, 18.5);
    cairo_stroke(cr);
    const double tip = leaving ? 6.5 : 18.5;
    const double back = leaving ? 10.5 : 14.5;
    cairo_move_to(cr, c - 4, back);
    cairo_line_to(cr, c, tip);
    cairo_line_to(cr, c + 4, back);
    cairo_stroke(cr);
}

constexpr double kTarget = 60;

void disc(cairo_t* cr, Rgb colour) {
    const double c = kTarget / 2;
    cairo_arc(cr, c, c, c - 1, 0, 2 * pi);
    setColor(cr, colour);
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgb(cr, 1, 1, 1);
}

void bubble(cairo_t* cr, double x, double y, double w, double h, bool fill) {
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_scale(cr, w / 2, h / 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
    cairo_restore(cr);
    if (fill) {
        cairo_fill(cr);
    } else {
        cairo_stroke(cr);
    }
}

void letter(cairo_t* cr, const char* text, double size) {
    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    cairo_move_to(cr, kTarget / 2 - e.width / 2 - e.x_bearing, kTarget / 2 - e.height / 2 - e.y_bearing);
    cairo_show_text(cr, text);
}

constexpr Rgb kChatGreen{0.27, 0.73, 0.33};
constexpr Rgb kQQBlue{0.16, 0.55, 0.90};
constexpr Rgb kZoneYellow{0.98, 0.70, 0.13};
constexpr Rgb kSmsGreen{0.35, 0.80, 0.45};
constexpr Rgb kWeiboRed{0.90, 0.25, 0.22};

void chatFriends(cairo_t* cr) {
    disc(cr, kChatGreen);
    bubble(cr, 12, 16, 24, 19, true);
    cairo_set_line_width(cr, 2.5);
    setColor(cr, kChatGreen);
    bubble(cr, 24, 25, 22, 17, true);
    cairo_set_source_rgb(cr, 1, 1, 1);
    bubble(cr, 26, 27, 18, 13, true);
}

void chatMoments(cairo_t* cr) {
    disc(cr, kChatGreen);
    cairo_set_line_width(cr, 5);
    for (int i = 0; i < 6; ++i) {
        const double from = i * pi / 3;
        cairo_arc(cr, 30, 30, 14, from, from + pi / 4);
        cairo_stroke(cr);
    }
}

void qqFriends(cairo_t* cr) {
    disc(cr, kQQBlue);
    letter(cr, "Q", 32);
}

void qqZone(cairo_t* cr) {
    disc(cr, kZoneYellow);
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? 17 : 7.5;
        const double a = -pi / 2 + i * pi / 5;
        const double x = 30 + r * std::cos(a), y = 31 + r * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
    cairo_fill(cr);
}

void textMessage(cairo_t* cr) {
    disc(cr, kSmsGreen);
    cairo_set_line_width(cr, 2.5);
    cairo_rectangle(cr, 15, 20, 30, 21);
    cairo_stroke(cr);
    cairo_move_to(cr, 15, 20);
    cairo_line_to(cr, 30, 32);
    cairo_line_to(cr, 45, 20);
    cairo_stroke(cr);
}

void weibo(cairo_t* cr) {
    disc(cr, kWeiboRed);
    cairo_set_line_width(cr, 3);
    bubble(cr, 13, 20, 30, 22, false);
    bubble(cr, 24, 27, 8, 8, true);
    cairo_arc(cr, 41, 19, 7, -pi / 2, 0);
    cairo_stroke(cr);
}

constexpr double kToggle = 30;

void toggleOff(cairo_t* cr) {
    const double c = kToggle / 2;
    cairo_set_line_width(cr, 2);
    cairo_arc(cr, c, c, c - 1.5, 0, 2 * pi);
    setColor(cr, kDark, 0.45);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, c, 9);
    cairo_line_to(cr, c, 21);
    cairo_move_to(cr, 9, c);
    cairo_line_to(cr, 21, c);
    cairo_stroke(cr);
}

void sharedPicture(cairo_t* cr) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 150);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.55, 0.78, 0.95);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.93, 0.96, 0.99);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    cairo_set_source_rgb(cr, 0.55, 0.75, 0.45);
    cairo_rectangle(cr, 0, 120, 300, 30);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.97, 0.95, 0.90);
    cairo_rectangle(cr, 105, 70, 90, 55);
    cairo_fill(cr);
    setColor(cr, yellow);
    cairo_move_to(cr, 95, 72);
    cairo_line_to(cr, 150, 32);
    cairo_line_to(cr, 205, 72);
    cairo_close_path(cr);
    cairo_fill(cr);
    setColor(cr, kDark, 0.8);
    cairo_rectangle(cr, 140, 95, 20, 30);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.45, 0.65, 0.85);
    cairo_rectangle(cr, 115, 82, 16, 14);
    cairo_rectangle(cr, 169, 82, 16, 14);
    cairo_fill(cr);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "assets";
    bool ok = save(dir, "确认支持", kSize, kSize, confirmMark);
    ok = save(dir, "矢量智能对象", kSize, kSize, [](cairo_t* cr) { guaranteeIcon(cr, kGiven, true); }) && ok;
    ok = save(dir, "矢量智能对象-副", kSize, kSize, [](cairo_t* cr) { guaranteeIcon(cr, kReceived, false); }) && ok;
    ok = save(dir, "微信好友", kTarget, kTarget, chatFriends) && ok;
    ok = save(dir, "微信朋友圈", kTarget, kTarget, chatMoments) && ok;
    ok = save(dir, "QQ好友", kTarget, kTarget, qqFriends) && ok;
    ok = save(dir, "QQ空间", kTarget, kTarget, qqZone) && ok;
    ok = save(dir, "短信", kTarget, kTarget, textMessage) && ok;
    ok = save(dir, "新浪微博", kTarget, kTarget, weibo) && ok;
    ok = save(dir, "请求支持", kToggle, kToggle, toggleOff) && ok;
    ok = save(dir, "已发送", kToggle, kToggle, confirmMark) && ok;  // the same mark: marked
    ok = save(dir, "轮换1", 300, 150, sharedPicture) && ok;
    return ok ? 0 : 1;
}
