#include "platform/gfx/Canvas.h"
#include "platform/gfx/Painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace gfx;

namespace {

constexpr std::uint32_t clearPixel = 0;
constexpr std::uint32_t opaqueRed = 0xffff0000;

// Counts pixels equal to `value` inside and outside a pixel rect.
struct Census {
    int inside = 0;
    int outsideMatching = 0;
};

Census census(const Canvas& c, int x0, int y0, int x1, int y1, std::uint32_t value) {
    Census out;
    for (int y = 0; y < c.pixelHeight(); ++y)
        for (int x = 0; x < c.pixelWidth(); ++x) {
            bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
            bool match = c.rawPixel(x, y) == value;
            if (in && match) ++out.inside;
            if (!in && c.rawPixel(x, y) != clearPixel) ++out.outsideMatching;
        }
    return out;
}

}  // namespace

TEST(Painter, fillRectAtScaleTwoFillsExactlyItsPixels) {
    Canvas canvas(Size{10, 10}, 2);
    ASSERT_EQ(canvas.pixelWidth(), 20);
    ASSERT_EQ(canvas.pixelHeight(), 20);
    Painter p(canvas);
    p.fillRect(Rect{2, 3, 4, 5.5}, Color::red());
    Census c = census(canvas, 4, 6, 12, 17, opaqueRed);
    EXPECT_EQ(c.inside, 8 * 11);
    EXPECT_EQ(c.outsideMatching, 0);
}

TEST(Painter, canvasRoundsOddPixelSizesUp) {
    Canvas canvas(Size{10.25, 3}, 2);
    EXPECT_EQ(canvas.pixelWidth(), 21);
    EXPECT_EQ(canvas.pixelHeight(), 6);
}

TEST(Painter, clipToRoundedRectLeavesCornersClear) {
    Canvas canvas(Size{20, 20}, 2);
    Painter p(canvas);
    p.save();
    p.clipToRoundedRect(Rect{0, 0, 20, 20}, 8);
    p.fillRect(Rect{0, 0, 20, 20}, Color::red());
    p.restore();
    for (auto [x, y] : {std::pair{0, 0}, {39, 0}, {0, 39}, {39, 39}, {2, 2}}) EXPECT_EQ(canvas.rawPixel(x, y), clearPixel) << x << "," << y;
    for (auto [x, y] : {std::pair{20, 0}, {0, 20}, {39, 20}, {20, 39}, {20, 20}}) EXPECT_EQ(canvas.rawPixel(x, y), opaqueRed) << x << "," << y;
    // After restore the clip is gone.
    p.fillRect(Rect{0, 0, 1, 1}, Color::blue());
    EXPECT_EQ(canvas.rawPixel(0, 0), 0xff0000ffu);
}

TEST(Painter, groupOpacityAppliesOnceToOverlappingDrawing) {
    Canvas canvas(Size{10, 10}, 1);
    Painter p(canvas);
    p.beginGroup();
    p.fillRect(Rect{0, 0, 6, 10}, Color::red());
    p.fillRect(Rect{4, 0, 6, 10}, Color::red());
    p.endGroup(0.5);
    // The overlap is as transparent as the rest: alpha halved once, not compounded.
    EXPECT_NEAR(canvas.pixel(5, 5).a, 0.5, 0.01);
    EXPECT_NEAR(canvas.pixel(1, 5).a, 0.5, 0.01);
    EXPECT_NEAR(canvas.pixel(5, 5).r, 1.0, 0.01);
    // Later drawing is not affected by the group.
    p.fillRect(Rect{0, 0, 1, 1}, Color::blue());
    EXPECT_EQ(canvas.rawPixel(0, 0), 0xff0000ffu);
}

TEST(Painter, borderLiesInsideTheBounds) {
    Canvas canvas(Size{10, 10}, 2);
    Painter p(canvas);
    p.drawBorder(Rect{0, 0, 10, 10}, 0, Color::blue(), 1);
    EXPECT_EQ(canvas.rawPixel(0, 0), 0xff0000ffu);
    EXPECT_EQ(canvas.rawPixel(1, 1), 0xff0000ffu);
    EXPECT_EQ(canvas.rawPixel(19, 19), 0xff0000ffu);
    EXPECT_EQ(canvas.rawPixel(2, 2), clearPixel);
    EXPECT_EQ(canvas.rawPixel(10, 10), clearPixel);
}

TEST(Painter, transformsComposeInUserSpace) {
    Canvas canvas(Size{20, 20}, 1);
    Painter p(canvas);
    p.translate(10, 0);
    p.concat(AffineTransform::rotation(std::numbers::pi / 2));
    // After a quarter turn, +x of user space points down the canvas.
    auto t = p.transform();
    EXPECT_NEAR(t.apply(Point{5, 0}).x, 10, 1e-9);
    EXPECT_NEAR(t.apply(Point{5, 0}).y, 5, 1e-9);
    p.fillRect(Rect{2, 1, 3, 2}, Color::red());  // lands on x in [7, 9), y in [2, 5)
    Census c = census(canvas, 7, 2, 9, 5, opaqueRed);
    EXPECT_EQ(c.inside, 6);
    EXPECT_EQ(c.outsideMatching, 0);
}

TEST(Painter, pictureAtItsOwnScaleIsCopiedPixelForPixel) {
    auto picture = Picture::draw(Size{5, 5}, 2, [](Painter& p) {
        p.fillRect(Rect{0, 0, 5, 5}, Color::blue());
        p.fillRect(Rect{0, 0, 0.5, 0.5}, Color::red());
    });
    ASSERT_EQ(picture->pixelWidth(), 10);
    Canvas canvas(Size{20, 20}, 2);
    Painter p(canvas);
    p.drawPicture(*picture, Rect{3, 4, 10, 10}, ContentMode::topLeft);
    EXPECT_EQ(canvas.rawPixel(6, 8), opaqueRed);
    EXPECT_EQ(canvas.rawPixel(7, 8), 0xff0000ffu);
    EXPECT_EQ(canvas.rawPixel(15, 17), 0xff0000ffu);
    EXPECT_EQ(canvas.rawPixel(16, 8), clearPixel);
    EXPECT_EQ(canvas.rawPixel(5, 8), clearPixel);
}

TEST(Painter, stretchedPictureKeepsItsCornersUnscaled) {
    // Every pixel of the 21x11 picture has its own colour.
    auto picture = Picture::draw(Size{21, 11}, 1, [](Painter& p) {
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 21; ++x) p.fillRect(Rect{double(x), double(y), 1, 1}, Color::rgb(x * 12, y * 23, 77));
    });
    auto stretchable = picture->withStretchCaps(10, 5);
    Canvas canvas(Size{61, 31}, 1);
    Painter p(canvas);
    p.drawPicture(*stretchable, Rect{0, 0, 61, 31});

    auto expectSame = [&](int cx, int cy, int px, int py) {
        EXPECT_EQ(canvas.pixel(cx, cy), picture->pixel(px, py)) << "canvas " << cx << "," << cy << " picture " << px << "," << py;
    };
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 10; ++x) {
            expectSame(x, y, x, y);                      // top left
            expectSame(51 + x, y, 11 + x, y);            // top right
            expectSame(x, 26 + y, x, 6 + y);             // bottom left
            expectSame(51 + x, 26 + y, 11 + x, 6 + y);   // bottom right
        }
    // The middle column and row are what fills the stretch.
    expectSame(30, 2, 10, 2);
    expectSame(3, 15, 3, 5);
    expectSame(30, 15, 10, 5);
}

TEST(Painter, tintDrawsThroughThePicturesAlpha) {
    auto shape = Picture::draw(Size{10, 10}, 1, [](Painter& p) {
        p.fillRect(Rect{0, 0, 5, 10}, Color::green());
        p.fillRect(Rect{5, 0, 5, 10}, Color::green().withAlpha(0.5));
    });
    struct Case {
        RenderingMode mode;
        std::optional<Color> tint;
        Color left;  // colour at the opaque half
    } cases[] = {
        {RenderingMode::asTemplate, Color::red(), Color::red()},
        {RenderingMode::asTemplate, std::nullopt, Color::black()},
        {RenderingMode::automatic, Color::red(), Color::red()},
        {RenderingMode::automatic, std::nullopt, Color::green()},
        {RenderingMode::original, Color::red(), Color::green()},
    };
    for (const Case& c : cases) {
        Canvas canvas(Size{10, 10}, 1);
        Painter p(canvas);
        p.drawPicture(*shape->withRenderingMode(c.mode), Rect{0, 0, 10, 10}, ContentMode::scaleToFill, c.tint);
        EXPECT_EQ(canvas.pixel(2, 2), c.left) << int(c.mode);
        // The half-transparent half keeps its alpha whatever the colour.
        EXPECT_NEAR(canvas.pixel(7, 2).a, 0.5, 0.01) << int(c.mode);
    }
}

TEST(Painter, arcsRunClockwiseFromTheirStartAngle) {
    // A ring of radius 20 around (25, 25), 6 points wide, sampled on its centre line at the
    // clock positions 1:30, 4:30, 7:30 and 10:30.
    constexpr double pi = std::numbers::pi;
    const auto sample = [](const Canvas& canvas, double clockwiseFromTop) {
        const double x = 25 + 20 * std::sin(clockwiseFromTop), y = 25 - 20 * std::cos(clockwiseFromTop);
        return canvas.rawPixel(int(x * 2), int(y * 2)) == opaqueRed;
    };
    struct Case {
        const char* name;
        double start, end;
        bool painted[4];
    } cases[] = {
        {"a quarter from the top", -pi / 2, 0, {true, false, false, false}},
        {"half from the right", 0, pi, {false, true, true, false}},
        {"a sweep of 2π is the whole circle", -pi / 2, 3 * pi / 2, {true, true, true, true}},
        {"more than 2π too", 0, 7, {true, true, true, true}},
        {"an end before the start draws nothing", pi, 0, {false, false, false, false}},
        {"an empty sweep draws nothing", 1, 1, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(Size{50, 50}, 2);
        Painter p(canvas);
        p.strokeArc({25, 25}, 20, c.start, c.end, Color::red(), 6);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(sample(canvas, pi / 4 + i * pi / 2), c.painted[i]) << "position " << i;
        EXPECT_EQ(canvas.rawPixel(50, 50), clearPixel);  // the centre stays empty
    }
}
