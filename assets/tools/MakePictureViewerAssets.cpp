// Draws the picture viewer's seven sample pictures and its white back arrow into the assets
// folder. Build and run from the repository root:
//   g++ -std=c++20 assets/tools/MakePictureViewerAssets.cpp $(pkg-config --cflags --libs cairo) -o /tmp/make-viewer-assets
//   /tmp/make-viewer-assets assets
// The sample pictures keep the file names the viewer lists ("pp.jpeg", "ppp.png" ...): each is a
// PNG (the program's decoder goes by the content), 320 x 200 points at scale 2, a sky over a field
// with a house, in a colour of its own. The arrow is "还回白色@x@2x.png", 22 x 22 points.

#include "AssetDrawing.h"

#include <cairo.h>

#include <string>

namespace {

using namespace assetdrawing;

void scene(cairo_t* cr, Rgb sky, Rgb field, Rgb roof, int index) {
    constexpr double w = 320, h = 200;
    setColor(cr, sky);
    cairo_paint(cr);
    setColor(cr, field);
    cairo_rectangle(cr, 0, h * 0.7, w, h * 0.3);
    cairo_fill(cr);
    setColor(cr, {1, 0.85, 0.2});
    cairo_arc(cr, 40 + index * 36, 38, 16, 0, 2 * pi);
    cairo_fill(cr);
    setColor(cr, {0.96, 0.92, 0.84});
    cairo_rectangle(cr, 120, 90, 80, 52);
    cairo_fill(cr);
    setColor(cr, roof);
    cairo_move_to(cr, 105, 92);
    cairo_line_to(cr, 160, 55);
    cairo_line_to(cr, 215, 92);
    cairo_close_path(cr);
    cairo_fill(cr);
    setColor(cr, {0.45, 0.3, 0.2});
    cairo_rectangle(cr, 152, 112, 16, 30);
    cairo_fill(cr);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "assets";
    struct Picture {
        const char* file;
        Rgb sky, field, roof;
    } pictures[] = {
        {"pp.jpeg", {0.64, 0.79, 0.92}, {0.55, 0.75, 0.45}, {0.8, 0.33, 0.26}},
        {"ppp.png", {0.95, 0.82, 0.6}, {0.7, 0.68, 0.4}, {0.6, 0.3, 0.2}},
        {"pppp.jpeg", {0.7, 0.85, 0.95}, {0.4, 0.65, 0.45}, {0.3, 0.4, 0.6}},
        {"ppp.jpeg", {0.9, 0.72, 0.8}, {0.6, 0.72, 0.5}, {0.5, 0.25, 0.4}},
        {"oo.jpg", {0.78, 0.76, 0.93}, {0.5, 0.7, 0.55}, {0.42, 0.37, 0.69}},
        {"ooo.jpg", {0.94, 0.88, 0.75}, {0.66, 0.6, 0.35}, {0.69, 0.54, 0.31}},
        {"oooo.jpg", {0.75, 0.89, 0.88}, {0.45, 0.7, 0.5}, {0.25, 0.62, 0.6}},
    };
    bool ok = true;
    int index = 0;
    for (const Picture& p : pictures) {
        const int i = index++;
        ok &= saveFile(dir, p.file, 320, 200, [&](cairo_t* cr) { scene(cr, p.sky, p.field, p.roof, i); });
    }
    ok &= save(dir, "还回白色@x", 22, 22, [](cairo_t* cr) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, 2.5);
        setColor(cr, {1, 1, 1});
        cairo_move_to(cr, 14, 4);
        cairo_line_to(cr, 7, 11);
        cairo_line_to(cr, 14, 18);
        cairo_stroke(cr);
    });
    return ok ? 0 : 1;
}
