/*
 * Supplies the chat views' pictures. Each getter either returns an asset found by name or draws
 * one through the cached helper, which paints it once at the main screen's scale and keeps it in a
 * static map under a string key. barButton and panelTile wrap cached with a shared frame: a
 * 30-point outlined circle for the input bar and a 50-point rounded tile for the more panel.
 * fillPolygon fills shapes through the painter's cairo context. Keys are built from the arguments
 * that change the drawing, with sizes truncated to whole points, so mapTile(150, 90) is kept as
 * map150x90.
 */
#include "chat/views/ChatPictures.h"

#include "platform/gfx/Assets.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/Screen.h"

#include <cairo.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>

namespace zt {

namespace {

const gfx::Color kIconGrey = gfx::Color::rgb(120, 120, 126);
const gfx::Color kPanelTint = gfx::Color::rgb(98, 106, 117);

// Drawn pictures are made once per key at the main screen's scale.
gfx::PictureRef cached(const std::string& key, gfx::Size size, const std::function<void(gfx::Painter&)>& paint) {
    // Static and never cleared, so each picture stays for the whole process. The scale is read
    // only when a key is first drawn, so a later scale change does not redraw a kept picture.
    static std::map<std::string, gfx::PictureRef> pictures;
    // operator[] inserts an empty reference for a new key, which the test below fills; a key seen
    // before returns its kept picture and ignores the size and paint passed now.
    auto& picture = pictures[key];
    if (!picture) picture = gfx::Picture::draw(size, ui::Screen::main().scale(), paint);
    return picture;
}

// A round button outline of the input bar, 30 points, with the content drawn inside.
gfx::PictureRef barButton(const std::string& key, const std::function<void(gfx::Painter&)>& inside) {
    return cached(key, {30, 30}, [&](gfx::Painter& p) {
        // The outline is a 1.5-point stroke on a 28-point circle inset one point; it is drawn
        // before the content, so the content lies on top.
        p.strokeEllipse({1, 1, 28, 28}, kIconGrey, 1.5);
        inside(p);
    });
}

// A rounded square tile of the more panel, 50 points, with a drawn symbol.
gfx::PictureRef panelTile(const std::string& key, const std::function<void(gfx::Painter&)>& symbol) {
    return cached(key, {50, 50}, [&](gfx::Painter& p) {
        // The half-point inset centres the 1-point border on the picture's outermost pixel row and
        // column, so it stays within the 50 points.
        p.fillRoundedRect({0.5, 0.5, 49, 49}, 10, gfx::Color::white());
        p.strokeRoundedRect({0.5, 0.5, 49, 49}, 10, gfx::Color::rgb(210, 210, 214), 1);
        symbol(p);
    });
}

void drawMicrophone(gfx::Painter& p, const gfx::Rect& r, gfx::Color color) {
    const double w = r.size.width, h = r.size.height;
    // The capsule takes the middle 36% of the width and the top 62% of the height; a corner radius
    // of half its width rounds both ends.
    const gfx::Rect capsule{r.origin.x + w * 0.32, r.origin.y, w * 0.36, h * 0.62};
    p.fillRoundedRect(capsule, capsule.size.width / 2, color);
    const gfx::Point c{r.origin.x + w / 2, r.origin.y + h * 0.42};
    // A half circle from 0 to pi; the stroke width scales with the rect but never drops below 1.5,
    // so the 14-point-wide bar icon (14 × 0.06 = 0.84) still gets 1.5.
    p.strokeArc(c, w * 0.3, 0, std::numbers::pi, color, std::max(1.5, w * 0.06), gfx::LineCap::round);
    // The stem runs from the arc's lowest point (c.y plus the radius) to 92% of the height; the
    // base line at 95% spans 36% of the width.
    p.drawLine({c.x, c.y + w * 0.3}, {c.x, r.origin.y + h * 0.92}, color, std::max(1.5, w * 0.06));
    p.drawLine({c.x - w * 0.18, r.origin.y + h * 0.95}, {c.x + w * 0.18, r.origin.y + h * 0.95}, color,
               std::max(1.5, w * 0.06));
}

void drawHandset(gfx::Painter& p, gfx::Point c, gfx::Color color) {
    // Ear and mouth pieces joined by a bow.
    p.strokeArc(c, 11, std::numbers::pi * 0.75, std::numbers::pi * 1.75, color, 4, gfx::LineCap::round);
    // The two pieces are 8-point dots on opposite diagonals from the centre, one at each end of
    // the bow.
    p.fillEllipse({c.x - 13, c.y + 1, 8, 8}, color);
    p.fillEllipse({c.x + 1, c.y - 13, 8, 8}, color);
}

}  // namespace

// Builds one closed path through the points in order and fills it straight on cairo. cairo_save
// and cairo_restore keep this path and source colour out of later painter calls. The colour's
// components go to cairo as they are, and cairo takes each in 0 to 1. An empty vector fills
// nothing.
void ChatPictures::fillPolygon(gfx::Painter& painter, const std::vector<gfx::Point>& points, gfx::Color color) {
    cairo_t* cr = painter.cairo();
    cairo_save(cr);
    cairo_new_path(cr);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            cairo_move_to(cr, points[i].x, points[i].y);
        else
            cairo_line_to(cr, points[i].x, points[i].y);
    }
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    cairo_fill(cr);
    cairo_restore(cr);
}

gfx::PictureRef ChatPictures::playMark(double side) {
    // The key holds the side truncated to whole points, such as play40. The triangle is 42% of the
    // side tall, centred vertically, with its tip at 72% across: for side 40 its corners are
    // (15.2, 11.6), (28.8, 20) and (15.2, 28.4).
    return cached("play" + std::to_string(int(side)), {side, side}, [side](gfx::Painter& p) {
        p.fillEllipse({0, 0, side, side}, gfx::Color::white(0, 0.45));
        p.strokeEllipse({1, 1, side - 2, side - 2}, gfx::Color::white(), 1.5);
        const double h = side * 0.42;
        fillPolygon(p, {{side * 0.38, (side - h) / 2}, {side * 0.72, side / 2}, {side * 0.38, (side + h) / 2}},
                    gfx::Color::white());
    });
}

gfx::PictureRef ChatPictures::defaultHead() {
    // A named asset wins over the drawing and is looked up again on every call; the drawn head is
    // made only while the asset is absent.
    if (auto asset = gfx::Assets::named("头像")) return asset;
    return cached("head", {40, 40}, [](gfx::Painter& p) {
        p.fillRect({0, 0, 40, 40}, gfx::Color::rgb(205, 210, 216));
        p.fillEllipse({13, 7, 14, 14}, gfx::Color::white());
        p.fillEllipse({6, 23, 28, 26}, gfx::Color::white());
    });
}

gfx::PictureRef ChatPictures::imagePlaceholder() {
    // The first of the two names that resolves to an asset is returned; the drawing is the
    // fallback.
    for (const char* name : {"imageDownloadFail", "图片加载失败"})
        if (auto asset = gfx::Assets::named(name)) return asset;
    return cached("placeholder", {60, 60}, [](gfx::Painter& p) {
        p.fillRect({0, 0, 60, 60}, gfx::Color::rgb(230, 230, 232));
        p.fillEllipse({38, 12, 10, 10}, gfx::Color::rgb(190, 190, 196));
        fillPolygon(p, {{8, 48}, {24, 26}, {36, 40}, {42, 34}, {54, 48}}, gfx::Color::rgb(190, 190, 196));
    });
}

gfx::PictureRef ChatPictures::voiceWaves(bool sender, int step) {
    // Each side and step gets its own entry: an own message at step 1 uses the key wavesR1.
    const std::string key = std::string("waves") + (sender ? "R" : "L") + std::to_string(step);
    return cached(key, {20, 20}, [sender, step](gfx::Painter& p) {
        const gfx::Color color = sender ? gfx::Color::white() : gfx::Color::rgb(80, 80, 86);
        // Arcs open towards the pointer side: rightwards for own messages.
        const double base = sender ? 0 : std::numbers::pi;
        const gfx::Point c{sender ? 3.0 : 17.0, 10};
        p.fillEllipse({c.x - 2.5, c.y - 2.5, 5, 5}, color);
        // Arc radii grow by 4.5 points, giving 6, 10.5 and 15 for arcs 1 to 3. A step above 2
        // draws the same three arcs as 2, and a negative step draws only the dot.
        for (int i = 1; i <= std::min(step, 2) + 1; ++i)
            p.strokeArc(c, 4.5 * i + 1.5, base - std::numbers::pi / 4, base + std::numbers::pi / 4, color, 2,
                        gfx::LineCap::round);
    });
}

gfx::PictureRef ChatPictures::microphone(double side) {
    // The microphone fills the middle 80% of the width and the full height of the square picture.
    return cached("mic" + std::to_string(int(side)), {side, side},
                  [side](gfx::Painter& p) { drawMicrophone(p, {side * 0.1, 0, side * 0.8, side}, gfx::Color::white()); });
}

gfx::PictureRef ChatPictures::faceDelete() {
    if (auto asset = gfx::Assets::named("faceDelete")) return asset;
    return cached("faceDelete", {30, 22}, [](gfx::Painter& p) {
        // A key shape pointing left, with a white cross drawn over its body.
        fillPolygon(p, {{1, 11}, {9, 2}, {29, 2}, {29, 20}, {9, 20}}, kIconGrey);
        p.drawLine({14, 7}, {22, 15}, gfx::Color::white(), 2);
        p.drawLine({22, 7}, {14, 15}, gfx::Color::white(), 2);
    });
}

gfx::PictureRef ChatPictures::voiceButton() {
    // Fits the microphone into a 14 by 18 box inside the 30-point outline.
    return barButton("voice", [](gfx::Painter& p) { drawMicrophone(p, {8, 6, 14, 18}, kIconGrey); });
}

gfx::PictureRef ChatPictures::keyboardButton() {
    return barButton("keyboard", [](gfx::Painter& p) {
        p.strokeRoundedRect({6, 9, 18, 12}, 2, kIconGrey, 1.5);
        // Two rows of four 2 by 1.6 key marks, 3.8 points apart, with a wider space bar below
        // them.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 4; ++col) p.fillRect({8.5 + col * 3.8, 11.5 + row * 3, 2, 1.6}, kIconGrey);
        p.fillRect({11, 17.5, 8, 1.6}, kIconGrey);
    });
}

gfx::PictureRef ChatPictures::faceButton() {
    return barButton("face", [](gfx::Painter& p) {
        p.fillEllipse({10, 10, 3, 3}, kIconGrey);
        p.fillEllipse({17, 10, 3, 3}, kIconGrey);
        p.strokeArc({15, 15}, 6.5, std::numbers::pi * 0.2, std::numbers::pi * 0.8, kIconGrey, 1.5, gfx::LineCap::round);
    });
}

gfx::PictureRef ChatPictures::moreButton() {
    return barButton("more", [](gfx::Painter& p) {
        p.drawLine({15, 8}, {15, 22}, kIconGrey, 1.8);
        p.drawLine({8, 15}, {22, 15}, kIconGrey, 1.8);
    });
}

gfx::PictureRef ChatPictures::photoEntry() {
    return panelTile("photo", [](gfx::Painter& p) {
        p.strokeRoundedRect({11, 14, 28, 22}, 2, kPanelTint, 2);
        p.fillEllipse({29, 18, 5, 5}, kPanelTint);
        fillPolygon(p, {{13, 34}, {21, 24}, {27, 30}, {31, 27}, {37, 34}}, kPanelTint);
    });
}

gfx::PictureRef ChatPictures::cameraEntry() {
    return panelTile("camera", [](gfx::Painter& p) {
        p.strokeRoundedRect({10, 17, 30, 20}, 3, kPanelTint, 2);
        p.fillRect({19, 13, 12, 4}, kPanelTint);
        p.strokeEllipse({19, 21, 12, 12}, kPanelTint, 2);
    });
}

gfx::PictureRef ChatPictures::locationEntry() {
    return panelTile("location", [](gfx::Painter& p) {
        p.fillEllipse({16, 10, 18, 18}, kPanelTint);
        fillPolygon(p, {{17.5, 23}, {25, 39}, {32.5, 23}}, kPanelTint);
        p.fillEllipse({22, 16, 6, 6}, gfx::Color::white());
    });
}

gfx::PictureRef ChatPictures::audioCallEntry() {
    // The handset is centred on the tile's middle, at 25, 25.
    return panelTile("audioCall", [](gfx::Painter& p) { drawHandset(p, {25, 25}, kPanelTint); });
}

gfx::PictureRef ChatPictures::videoCallEntry() {
    return panelTile("videoCall", [](gfx::Painter& p) {
        p.fillRoundedRect({9, 17, 22, 16}, 3, kPanelTint);
        fillPolygon(p, {{32, 25}, {41, 18}, {41, 32}}, kPanelTint);
    });
}

gfx::PictureRef ChatPictures::resend() {
    return cached("resend", {20, 20}, [](gfx::Painter& p) {
        p.fillEllipse({0, 0, 20, 20}, gfx::Color::rgb(230, 60, 60));
        p.drawLine({10, 4.5}, {10, 12}, gfx::Color::white(), 2.4);
        p.fillEllipse({8.6, 13.8, 2.8, 2.8}, gfx::Color::white());
    });
}

gfx::PictureRef ChatPictures::mapTile(double width, double height) {
    // Sizes are truncated into the key, so a fractional size is served the picture first drawn
    // under the same whole-point key.
    const std::string key = "map" + std::to_string(int(width)) + "x" + std::to_string(int(height));
    return cached(key, {width, height}, [width, height](gfx::Painter& p) {
        p.fillRect({0, 0, width, height}, gfx::Color::rgb(233, 229, 220));
        // The lower 38% is a green band; two white roads and a yellow one then cross the tile.
        p.fillRect({0, height * 0.62, width, height * 0.38}, gfx::Color::rgb(200, 223, 190));
        const gfx::Color road = gfx::Color::white();
        p.drawLine({0, height * 0.3}, {width, height * 0.45}, road, 6);
        p.drawLine({width * 0.35, 0}, {width * 0.55, height}, road, 5);
        p.drawLine({width * 0.75, 0}, {width * 0.7, height}, gfx::Color::rgb(250, 215, 120), 4);
        // The pin's tip is the tile's centre: the disc spans 20 to 6 points above it, the triangle
        // joins the disc to the tip, and the white dot sits in the disc's middle.
        const gfx::Point pin{width / 2, height / 2};
        p.fillEllipse({pin.x - 7, pin.y - 20, 14, 14}, gfx::Color::rgb(225, 65, 55));
        fillPolygon(p, {{pin.x - 6, pin.y - 10}, {pin.x, pin.y}, {pin.x + 6, pin.y - 10}}, gfx::Color::rgb(225, 65, 55));
        p.fillEllipse({pin.x - 2.5, pin.y - 15.5, 5, 5}, gfx::Color::white());
    });
}

}  // namespace zt
