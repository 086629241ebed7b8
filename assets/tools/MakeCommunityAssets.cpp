// Draws the pictures of the community feed and its post detail into the assets folder: the strip's
// items ("xiangmu-1", "添加图片") and open button ("展开"), the placeholder of the feed's pictures
// ("图片加载失败"), the avatar placeholder ("people"), the comment icon ("pay") and the clear bar
// picture ("透明栏"). The detail's picture placeholder ("图片加载失败-无") is the projects' one. Build and run from the repository root:
//   g++ -std=c++20 assets/tools/MakeCommunityAssets.cpp $(pkg-config --cflags --libs cairo) -o /tmp/make-community-assets
//   /tmp/make-community-assets assets
// Pictures are drawn at scale 2 and saved as "<name>@2x.png". A picture that is already in the
// folder is kept: other screens share some of these names and may bring their own.
//
// The placeholder's aspect matters: the feed sizes a row whose picture has not arrived from
// "图片加载失败" (2:1, like the feed's 320 x 150 picture area).

#include "AssetDrawing.h"

#include <cairo.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

using namespace assetdrawing;

constexpr Rgb placeholderGrey{0.90, 0.90, 0.91};
constexpr Rgb iconGrey{0.70, 0.70, 0.72};
constexpr Rgb sky{0.64, 0.80, 0.93};
constexpr Rgb lawn{0.55, 0.75, 0.45};
constexpr Rgb wall{0.96, 0.92, 0.84};
constexpr Rgb roof{0.80, 0.33, 0.26};
constexpr Rgb textGrey{0.42, 0.42, 0.42};

// A small framed picture with a mountain and a sun, centred at (cx, cy), `size` wide; torn when
// `broken`.
void pictureIcon(cairo_t* cr, double cx, double cy, double size, bool broken) {
    const double w = size, h = size * 0.78, x = cx - w / 2, y = cy - h / 2;
    roundedRect(cr, x, y, w, h, size * 0.08);
    cairo_set_line_width(cr, size * 0.06);
    setColor(cr, iconGrey);
    cairo_stroke(cr);
    cairo_arc(cr, x + w * 0.70, y + h * 0.32, size * 0.09, 0, 2 * pi);
    cairo_fill(cr);
    cairo_move_to(cr, x + w * 0.12, y + h * 0.85);
    cairo_line_to(cr, x + w * 0.40, y + h * 0.45);
    cairo_line_to(cr, x + w * 0.60, y + h * 0.70);
    cairo_line_to(cr, x + w * 0.72, y + h * 0.58);
    cairo_line_to(cr, x + w * 0.88, y + h * 0.85);
    cairo_close_path(cr);
    cairo_fill(cr);
    if (!broken) return;
    // The tear: a zig-zag of the background colour across the frame.
    cairo_move_to(cr, cx + w * 0.05, y - size * 0.06);
    cairo_line_to(cr, cx - w * 0.06, cy - h * 0.10);
    cairo_line_to(cr, cx + w * 0.06, cy + h * 0.12);
    cairo_line_to(cr, cx - w * 0.04, y + h + size * 0.06);
    cairo_set_line_width(cr, size * 0.07);
    setColor(cr, placeholderGrey);
    cairo_stroke(cr);
}

void placeholder(cairo_t* cr, double w, double h) {
    setColor(cr, placeholderGrey);
    cairo_paint(cr);
    const double icon = std::min(w, h) * 0.32;
    pictureIcon(cr, w / 2, h * 0.42, icon, true);
    cairo_select_font_face(cr, "Noto Sans CJK SC", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 12);
    const char* text = "图片加载失败";
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    cairo_move_to(cr, (w - extents.x_advance) / 2, h * 0.42 + icon * 0.5 + 18);
    setColor(cr, textGrey);
    cairo_show_text(cr, text);
}

// A house on a lawn under a sky: the sample owners' item.
void house(cairo_t* cr, double s) {
    setColor(cr, sky);
    cairo_paint(cr);
    setColor(cr, lawn);
    cairo_rectangle(cr, 0, s * 0.74, s, s * 0.26);
    cairo_fill(cr);
    setColor(cr, wall);
    cairo_rectangle(cr, s * 0.26, s * 0.44, s * 0.48, s * 0.34);
    cairo_fill(cr);
    setColor(cr, roof);
    cairo_move_to(cr, s * 0.18, s * 0.46);
    cairo_line_to(cr, s * 0.50, s * 0.22);
    cairo_line_to(cr, s * 0.82, s * 0.46);
    cairo_close_path(cr);
    cairo_fill(cr);
    setColor(cr, {0.45, 0.30, 0.20});
    cairo_rectangle(cr, s * 0.45, s * 0.60, s * 0.10, s * 0.18);
    cairo_fill(cr);
    setColor(cr, {0.55, 0.75, 0.95});
    cairo_rectangle(cr, s * 0.31, s * 0.52, s * 0.09, s * 0.08);
    cairo_rectangle(cr, s * 0.60, s * 0.52, s * 0.09, s * 0.08);
    cairo_fill(cr);
    setColor(cr, yellow);
    cairo_arc(cr, s * 0.80, s * 0.16, s * 0.07, 0, 2 * pi);
    cairo_fill(cr);
}

void addPicture(cairo_t* cr, double s) {
    setColor(cr, {0.96, 0.96, 0.97});
    cairo_paint(cr);
    roundedRect(cr, s * 0.08, s * 0.08, s * 0.84, s * 0.84, s * 0.06);
    const double dash[] = {s * 0.04, s * 0.03};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, s * 0.015);
    setColor(cr, iconGrey);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_line_width(cr, s * 0.05);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, s * 0.5, s * 0.32);
    cairo_line_to(cr, s * 0.5, s * 0.68);
    cairo_move_to(cr, s * 0.32, s * 0.5);
    cairo_line_to(cr, s * 0.68, s * 0.5);
    cairo_stroke(cr);
}

void openChevron(cairo_t* cr) {
    cairo_arc(cr, 12.5, 12.5, 11, 0, 2 * pi);
    setColor(cr, {1, 1, 1});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    setColor(cr, iconGrey);
    cairo_stroke(cr);
    cairo_move_to(cr, 7.5, 10.5);
    cairo_line_to(cr, 12.5, 15.5);
    cairo_line_to(cr, 17.5, 10.5);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, textGrey);
    cairo_stroke(cr);
}

void person(cairo_t* cr, double s) {
    setColor(cr, {0.85, 0.86, 0.88});
    cairo_paint(cr);
    setColor(cr, {1, 1, 1});
    cairo_arc(cr, s / 2, s * 0.38, s * 0.18, 0, 2 * pi);
    cairo_fill(cr);
    cairo_arc(cr, s / 2, s * 1.02, s * 0.38, pi, 2 * pi);
    cairo_fill(cr);
}

void commentBubble(cairo_t* cr) {
    roundedRect(cr, 6, 8, 18, 12, 3);
    cairo_move_to(cr, 10, 20);
    cairo_line_to(cr, 9, 24);
    cairo_line_to(cr, 14, 20);
    cairo_set_line_width(cr, 1.3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, {0.42, 0.42, 0.42});
    cairo_stroke(cr);
    for (double x : {11.0, 15.0, 19.0}) {
        cairo_arc(cr, x, 14, 1, 0, 2 * pi);
        cairo_fill(cr);
    }
}

bool saveNew(const std::string& dir, const std::string& name, double w, double h,
             const std::function<void(cairo_t*)>& paint) {
    if (std::filesystem::exists(dir + "/" + name + "@2x.png")) {
        std::printf("kept %s/%s@2x.png\n", dir.c_str(), name.c_str());
        return true;
    }
    return save(dir, name, w, h, paint);
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : "assets";
    bool ok = true;
    ok &= saveNew(dir, "xiangmu-1", 120, 120, [](cairo_t* cr) { house(cr, 120); });
    ok &= saveNew(dir, "添加图片", 120, 120, [](cairo_t* cr) { addPicture(cr, 120); });
    ok &= saveNew(dir, "展开", 25, 25, openChevron);
    ok &= saveNew(dir, "图片加载失败", 320, 160, [](cairo_t* cr) { placeholder(cr, 320, 160); });
    ok &= saveNew(dir, "people", 60, 60, [](cairo_t* cr) { person(cr, 60); });
    ok &= saveNew(dir, "pay", 30, 30, commentBubble);
    ok &= saveNew(dir, "透明栏", 320, 64, [](cairo_t*) {});
    return ok ? 0 : 1;
}
