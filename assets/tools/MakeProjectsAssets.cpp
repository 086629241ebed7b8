// Draws the placeholder picture that covers and banners show until their picture has arrived, or
// for good when it cannot be had, into the assets folder. Build and run from the repository root:
//   g++ -std=c++20 assets/tools/MakeProjectsAssets.cpp $(pkg-config --cflags --libs cairo) -o /tmp/make-projects-assets
//   /tmp/make-projects-assets assets
// Pictures are drawn at scale 2 and saved as "<name>@2x.png".
//
// A shade darker than the page grey of the lists, so that a card without its picture keeps its
// shape. It is stretched to fill covers (about 1.9 : 1) and banners (about 2.5 : 1), so its mark
// is small and plain enough to bear the stretch.

#include "AssetDrawing.h"

#include <cairo.h>

#include <string>

namespace {

using namespace assetdrawing;

constexpr Rgb background{0.86, 0.86, 0.88};
constexpr Rgb mark{0.98, 0.98, 0.99};

// A grey field with a framed landscape (two hills and a sun) in the middle.
void placeholder(cairo_t* cr) {
    const double w = 320, h = 166;
    setColor(cr, background);
    cairo_paint(cr);

    const double fw = 56, fh = 44, fx = (w - fw) / 2, fy = (h - fh) / 2;
    roundedRect(cr, fx, fy, fw, fh, 5);
    cairo_set_line_width(cr, 3);
    setColor(cr, mark);
    cairo_stroke(cr);

    cairo_save(cr);
    roundedRect(cr, fx, fy, fw, fh, 5);
    cairo_clip(cr);
    cairo_move_to(cr, fx, fy + fh);
    cairo_line_to(cr, fx + 18, fy + 22);
    cairo_line_to(cr, fx + 30, fy + 34);
    cairo_line_to(cr, fx + 38, fy + 26);
    cairo_line_to(cr, fx + fw, fy + fh);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_arc(cr, fx + 41, fy + 13, 5, 0, 2 * pi);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "assets";
    return save(dir, "图片加载失败-无", 320, 166, placeholder) ? 0 : 1;
}
