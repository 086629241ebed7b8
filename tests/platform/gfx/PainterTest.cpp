/*
 * Tests Painter by drawing onto a Canvas and reading the pixels back. It covers fills at scale
 * two, rounded clips, group opacity, borders, nested transforms and arcs. For pictures it covers
 * drawing at their own scale, stretching with caps, tinting, and resampling of scaled pictures
 * compared with cairo itself. Pixels are compared as raw 32-bit values or as Color through
 * pixel(). A noisy synthetic photo, a table of placements and drawPlaced let one resampling test
 * run the painter and raw cairo under the same clip, group and translation.
 */
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Painter.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>

using namespace gfx;

namespace {

constexpr std::uint32_t clearPixel = 0;
// Raw pixels read alpha, red, green and blue from the top byte down, so full red is 0xffff0000 and
// full blue 0xff0000ff.
constexpr std::uint32_t opaqueRed = 0xffff0000;

// Counts pixels equal to `value` inside and outside a pixel rect.
struct Census {
    int inside = 0;
    int outsideMatching = 0;
};

// The pixel rect is half-open, x0 to x1 and y0 to y1. inside counts pixels in it equal to value;
// outsideMatching counts every pixel outside it that is not clear, whatever its value, so stray
// drawing of any colour shows.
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
    // At two pixels a point, x 2 to 6 covers pixels 4 to 12 and y 3 to 8.5 covers pixels 6 to 17:
    // 8 columns by 11 rows.
    Census c = census(canvas, 4, 6, 12, 17, opaqueRed);
    EXPECT_EQ(c.inside, 8 * 11);
    EXPECT_EQ(c.outsideMatching, 0);
}

TEST(Painter, canvasRoundsOddPixelSizesUp) {
    Canvas canvas(Size{10.25, 3}, 2);
    // 10.25 points at scale 2 is 20.5 pixels, rounded up to 21.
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
    // At 40 x 40 pixels with a 16-pixel corner radius, the corners and (2, 2) fall outside the
    // rounded clip while the middle of each edge lies inside.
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
    // Red reads 1 at half alpha, so pixel() gives the colour with alpha not multiplied in.
    EXPECT_NEAR(canvas.pixel(5, 5).r, 1.0, 0.01);
    // Later drawing is not affected by the group.
    p.fillRect(Rect{0, 0, 1, 1}, Color::blue());
    EXPECT_EQ(canvas.rawPixel(0, 0), 0xff0000ffu);
}

TEST(Painter, borderLiesInsideTheBounds) {
    Canvas canvas(Size{10, 10}, 2);
    Painter p(canvas);
    p.drawBorder(Rect{0, 0, 10, 10}, 0, Color::blue(), 1);
    // A 1-point border at scale 2 covers pixels 0 and 1 on the near edges and 18 and 19 on the far
    // ones; pixel 2 is already inside it.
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
    // (5, 0) turned a quarter becomes (0, 5), and the earlier translation then moves it to (10,
    // 5): the later call acts on points first.
    EXPECT_NEAR(t.apply(Point{5, 0}).y, 5, 1e-9);
    p.fillRect(Rect{2, 1, 3, 2}, Color::red());  // lands on x in [7, 9), y in [2, 5)
    Census c = census(canvas, 7, 2, 9, 5, opaqueRed);
    // The rect spans x 2 to 5 and y 1 to 3; turned, x' = −y lies in −3 to −1 and y' = x in 2 to 5,
    // and the translation shifts x' to 7 to 9: 2 by 3 pixels.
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
    // The half-point red corner is one pixel; placed at (3, 4) points it lands on pixel (6, 8),
    // the picture's 10 pixels end at 15 and 17, and columns 16 and 5 stay outside.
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
    // Caps of 10 across and 5 down leave a single middle column (10) and row (5) to stretch over
    // the remaining width and height.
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
            // The right cap starts 10 pixels from each end, canvas 61 − 10 = 51 against picture 21
            // − 10 = 11; the bottom cap starts at 31 − 5 = 26 against 11 − 5 = 6.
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
    // Template pictures take the tint, or black without one; automatic ones take a tint when given
    // and keep their colours otherwise; original ones ignore the tint.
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
        // The angle is measured clockwise from 12 o'clock: sin gives the offset right and −cos the
        // offset up, as y grows down; points times 2 give pixels.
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
        // Pixel (50, 50) is the point (25, 25), the ring's centre, 20 points from the stroke.
        EXPECT_EQ(canvas.rawPixel(50, 50), clearPixel);  // the centre stays empty
    }
}

namespace {

// A picture of 160 x 160 pixels where neighbouring pixels differ, as in a photo, so that any
// difference in resampling shows.
PictureRef photo(double scale = 1) {
    Canvas canvas(Size{160, 160}, 1);
    // The pixels are written into the cairo surface directly, so cairo_surface_flush comes before
    // touching the data and cairo_surface_mark_dirty after it.
    cairo_surface_t* s = canvas.surface();
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x) {
            // A multiplicative hash of x and y gives neighbouring pixels unrelated colour bytes.
            const std::uint32_t h = std::uint32_t(x) * 73856093u ^ std::uint32_t(y) * 19349663u;
            auto* p = reinterpret_cast<std::uint32_t*>(data + y * stride) + x;
            const std::uint32_t alpha = x < 20 ? 0x80 : 0xff;  // a half-transparent band
            // Channels are scaled by alpha because cairo's ARGB32 surfaces hold premultiplied
            // colour.
            const auto channel = [&](int shift) { return ((h >> shift) & 0xff) * alpha / 0xff; };
            *p = alpha << 24 | channel(0) << 16 | channel(8) << 8 | channel(16);
        }
    cairo_surface_mark_dirty(s);
    return Picture::fromSurface(s, scale);
}

// The largest difference of a channel between two canvases of the same size.
int largestDifference(const Canvas& a, const Canvas& b) {
    int largest = 0;
    for (int y = 0; y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x) {
            const std::uint32_t p = a.rawPixel(x, y), q = b.rawPixel(x, y);
            // All four bytes are compared, alpha included.
            for (int shift = 0; shift < 32; shift += 8)
                largest = std::max(largest, std::abs(int(p >> shift & 0xff) - int(q >> shift & 0xff)));
        }
    return largest;
}

int paintedPixels(const Canvas& c) {
    int n = 0;
    for (int y = 0; y < c.pixelHeight(); ++y)
        for (int x = 0; x < c.pixelWidth(); ++x) n += c.rawPixel(x, y) != clearPixel;
    return n;
}

// Where and how a scaled picture is drawn; `paint` draws it with the painter's state set up.
struct Placement {
    const char* name;
    Rect bounds;
    Point shift;                  // the painter's translation, in points
    std::optional<Rect> clip;     // a rounded clip over the bounds' size, placed here
    bool group = false;           // inside a group started under a clip, so on a surface of its own
    bool mirrored = false;
    std::optional<Color> tint;
    // Opacity given to drawPicture, and in the cairo version to the paint or to the tint's alpha.
    double alpha = 1;
};

void drawPlaced(Canvas& canvas, const Picture& picture, const Placement& at,
                const std::function<void(Painter&, const Picture&, const Rect&)>& paint) {
    Painter p(canvas);
    // The rect clip comes before beginGroup so the group's surface is made under a clip;
    // translation and the rounded clip then apply inside the group.
    if (at.group) {
        p.clipToRect(Rect{5, 5, 150, 150});
        p.beginGroup();
    }
    p.translate(at.shift.x, at.shift.y);
    // A radius of half the width turns a square clip into a circle, as for a round head picture.
    if (at.clip) p.clipToRoundedRect(*at.clip, at.clip->width() / 2);
    paint(p, picture, at.bounds);
    if (at.group) p.endGroup(1);
}

// Fields fill in order: name, bounds, shift, clip, group, mirrored, tint, alpha.
const Placement placements[] = {
    {"a row's head picture, scaled down", Rect{11.13, 85.92, 57.42, 57.54}, {}, Rect{11.13, 85.92, 57.42, 57.54}},
    {"scaled down off the clip's centre", Rect{3.3, 7.7, 40, 30}, {0.25, 0.6}, Rect{10, 10, 40, 40}},
    {"scaled up", Rect{3.3, 7.7, 100, 90}, {}, std::nullopt},
    {"mirrored", Rect{20.4, 10.1, 60, 60}, {}, std::nullopt, false, true},
    {"in a group", Rect{20.4, 30.1, 60, 60}, {1.5, 0}, Rect{20.4, 30.1, 60, 60}, true},
    {"tinted, half transparent", Rect{7.25, 9.75, 70, 50}, {}, std::nullopt, false, false, Color::red(), 0.5},
};

}  // namespace

TEST(Painter, scaledPictureIsResampledAsCairoResamplesIt) {
    const auto base = photo();
    for (const Placement& at : placements) {
        SCOPED_TRACE(at.name);
        // Tinted cases use a template picture, since an original picture ignores the tint.
        const auto picture = at.mirrored ? base->withOrientation(Orientation::upMirrored)
                                         : (at.tint ? base->withRenderingMode(RenderingMode::asTemplate) : base);
        Canvas drawn(Size{160, 160}, 2), direct(Size{160, 160}, 2);
        // Twice: the second drawing copies what the first resampled.
        for (int i = 0; i < 2; ++i) {
            drawn.clear();
            // The canvas is cleared each time, so only the second drawing is compared.
            drawPlaced(drawn, *picture, at, [&](Painter& p, const Picture& pic, const Rect& bounds) {
                p.drawPicture(pic, bounds, ContentMode::scaleToFill, at.tint, at.alpha);
            });
        }
        // cairo itself, straight from the picture's pixels.
        drawPlaced(direct, *picture, at, [&](Painter& p, const Picture& pic, const Rect& bounds) {
            cairo_t* cr = p.cairo();
            cairo_pattern_t* pattern = cairo_pattern_create_for_surface(pic.surface());
            // sx and sy are points per picture pixel; the pattern matrix maps user space back to
            // pixels, scaling by 1/sx after removing the origin. Mirrored, x maps to (maxX −
            // x)/sx, so maxX reads pixel 0 and minX reads pixel pixelWidth.
            const double sx = bounds.width() / pic.pixelWidth(), sy = bounds.height() / pic.pixelHeight();
            cairo_matrix_t m;
            if (at.mirrored) {
                cairo_matrix_init(&m, -1 / sx, 0, 0, 1 / sy, bounds.maxX() / sx, -bounds.minY() / sy);
            } else {
                cairo_matrix_init(&m, 1 / sx, 0, 0, 1 / sy, -bounds.minX() / sx, -bounds.minY() / sy);
            }
            cairo_pattern_set_matrix(pattern, &m);
            // PAD repeats the edge pixels beyond the picture, so samples at the bounds' edges do
            // not fade towards transparent.
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
            cairo_save(cr);
            cairo_rectangle(cr, bounds.minX(), bounds.minY(), bounds.width(), bounds.height());
            cairo_clip(cr);
            if (at.tint) {
                cairo_set_source_rgba(cr, at.tint->r, at.tint->g, at.tint->b, at.tint->a * at.alpha);
                // With a tint the picture only supplies alpha: the tint colour, its alpha times
                // at.alpha, is painted through it.
                cairo_mask(cr, pattern);
            } else {
                cairo_set_source(cr, pattern);
                cairo_paint_with_alpha(cr, at.alpha);
            }
            cairo_restore(cr);
            cairo_pattern_destroy(pattern);
        });
        // Requiring over 1000 painted pixels keeps two empty drawings from passing as equal.
        EXPECT_GT(paintedPixels(drawn), 1000);
        // cairo's own result varies by a step or two of the last bit with where on the surface
        // the picture lands.
        EXPECT_LE(largestDifference(drawn, direct), 2);
    }
}

TEST(Painter, scaledPictureShowsTheSamePixelsWhereverItLandsOnTheSamePhase) {
    struct Move {
        const char* name;
        Point by;       // in points, at two pixels a point
        // Whole pixels at scale 2: 0.5 points is one pixel and 8 points sixteen, while 0.125 and
        // 0.3 points are 0.25 and 0.6 of a pixel.
        bool wholePixels;
    } moves[] = {
        {"not moved", {0, 0}, true},
        {"scrolled by whole pixels", {0, 8}, true},
        {"moved by one pixel both ways", {0.5, -0.5}, true},
        {"moved by part of a pixel", {0.125, 0.3}, false},
    };
    const Rect first{11.13, 35.92, 57.42, 57.54};
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        // Each case starts from a fresh picture that no earlier case has drawn.
        const auto picture = photo();
        const Rect second = first.offset(move.by.x, move.by.y);
        const auto drawAt = [](const Picture& pic, const Rect& bounds) {
            auto canvas = std::make_unique<Canvas>(Size{90, 110}, 2);
            Painter p(*canvas);
            p.clipToRoundedRect(bounds, bounds.width() / 2);
            p.drawPicture(pic, bounds);
            return canvas;
        };
        const auto once = drawAt(*picture, first);
        // Drawing the same picture at the same place twice must give identical pixels.
        const auto again = drawAt(*picture, first);
        const auto moved = drawAt(*picture, second);
        EXPECT_EQ(largestDifference(*once, *again), 0);
        // As a picture that was never drawn before shows there.
        EXPECT_EQ(largestDifference(*moved, *drawAt(*photo(), second)), 0);
        if (move.wholePixels) {
            // The move in pixels: pixel (x, y) of the first drawing must reappear at (x + dx, y +
            // dy).
            const int dx = int(move.by.x * 2), dy = int(move.by.y * 2);
            int differing = 0;
            for (int y = 0; y < once->pixelHeight(); ++y)
                for (int x = 0; x < once->pixelWidth(); ++x)
                    differing += once->rawPixel(x, y) != moved->rawPixel(x + dx, y + dy);
            EXPECT_EQ(differing, 0);
        }
    }
}
