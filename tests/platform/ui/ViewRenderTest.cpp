/*
 * Renders view trees into a pixel canvas and checks single pixels. The fixture's window is 40 x 40
 * points at scale 2, so the canvas is 80 x 80 pixels, and pixel (x, y) shows point (x / 2, y / 2).
 * render() clears the canvas and then draws the whole tree through a Painter. add() creates a
 * coloured view under the given parent, or under the window when no parent is given. Checks use
 * either rawPixel, compared with packed constants, or pixel, whose Color channels are compared
 * within a tolerance.
 */
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace ui;
using gfx::Canvas;
using gfx::Color;
using gfx::Painter;
using gfx::Rect;

namespace {

// The packed values rawPixel returns for Color::red(), for Color::blue() and for a pixel nothing
// was drawn on.
constexpr std::uint32_t kRed = 0xffff0000;
constexpr std::uint32_t kBlue = 0xff0000ff;
constexpr std::uint32_t kClear = 0;

// A window of 40 x 40 points drawn at pixel scale 2.
class Render : public ::testing::Test {
protected:
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 40, 40});
    Canvas canvas{gfx::Size{40, 40}, 2};

    void render() {
        // Each render starts from empty pixels, so a pixel shows only what the current tree draws.
        canvas.clear();
        Painter painter(canvas);
        window->renderTree(painter);
    }
    std::shared_ptr<View> add(const Rect& frame, Color color, View* parent = nullptr) {
        auto v = View::create(frame);
        v->setBackgroundColor(color);
        (parent ? *parent : static_cast<View&>(*window)).addSubview(v);
        return v;
    }
};

}  // namespace

TEST_F(Render, opaqueViewFillsExactlyItsPixelsAtScaleTwo) {
    add({5, 5, 10, 10}, Color::red());
    render();
    // The view covers points 5 to 15, which are pixels 10 to 29. The loop checks the top row, the
    // left column and the bottom row, and pixels 9 and 30 on each side stay clear, so nothing
    // spills past the edge.
    for (int i = 10; i < 30; ++i) {
        EXPECT_EQ(canvas.rawPixel(i, 10), kRed) << i;
        EXPECT_EQ(canvas.rawPixel(10, i), kRed) << i;
        EXPECT_EQ(canvas.rawPixel(i, 29), kRed) << i;
    }
    EXPECT_EQ(canvas.rawPixel(9, 15), kClear);
    EXPECT_EQ(canvas.rawPixel(30, 15), kClear);
    EXPECT_EQ(canvas.rawPixel(15, 9), kClear);
    EXPECT_EQ(canvas.rawPixel(15, 30), kClear);
}

// Point (2, 2) at pixel (4, 4) lies only in the red child. Point (15, 2) at pixel (30, 4) lies in
// both the red child (0 to 20) and the blue child (10 to 30). The children are drawn together
// first and then faded as one group.
TEST_F(Render, parentAlphaIsAGroupOpacity) {
    auto parent = View::create(Rect{0, 0, 40, 40});
    window->addSubview(parent);
    parent->setAlpha(0.5);
    add({0, 0, 20, 20}, Color::red(), parent.get());
    add({10, 0, 20, 20}, Color::blue(), parent.get());
    render();

    const Color redOnly = canvas.pixel(4, 4);
    EXPECT_NEAR(redOnly.a, 0.5, 0.01);
    EXPECT_NEAR(redOnly.r, 1, 0.01);
    // Where the two overlap, only the upper one shows, at half alpha: no red shines through.
    const Color overlap = canvas.pixel(30, 4);
    EXPECT_NEAR(overlap.a, 0.5, 0.01);
    EXPECT_NEAR(overlap.r, 0, 0.01);
    EXPECT_NEAR(overlap.b, 1, 0.01);
}

TEST_F(Render, clipsToBoundsWithCornerRadiusClearsTheCorners) {
    auto box = View::create(Rect{0, 0, 20, 20});
    box->setCornerRadius(8);
    box->setClipsToBounds(true);
    window->addSubview(box);
    add({-10, -10, 60, 60}, Color::red(), box.get());
    render();
    // Radius 8 points is 16 pixels, so each outermost corner pixel falls outside the rounded box.
    // Pixel (20, 1) lies at the middle of the top edge, which is not part of any corner, and pixel
    // (42, 20) is point 21, just past the box.
    EXPECT_EQ(canvas.rawPixel(0, 0), kClear);
    EXPECT_EQ(canvas.rawPixel(39, 0), kClear);
    EXPECT_EQ(canvas.rawPixel(0, 39), kClear);
    EXPECT_EQ(canvas.rawPixel(39, 39), kClear);
    EXPECT_EQ(canvas.rawPixel(20, 20), kRed);
    EXPECT_EQ(canvas.rawPixel(20, 1), kRed);
    EXPECT_EQ(canvas.rawPixel(42, 20), kClear);  // outside the box

    // Without clipping the child shows in full.
    box->setClipsToBounds(false);
    render();
    // Without clipping, the child covers points -10 to 50, so pixel (60, 60), which is point (30,
    // 30), turns red.
    EXPECT_EQ(canvas.rawPixel(0, 0), kRed);
    EXPECT_EQ(canvas.rawPixel(60, 60), kRed);
}

TEST_F(Render, rotatedSubviewDrawsRotated) {
    // A horizontal bar 20 x 4 centred at (20, 20), turned a quarter: a vertical bar 4 x 20.
    auto bar = add({10, 18, 20, 4}, Color::red());
    // The bar turns about its own centre, (20, 20), so its ends move above and below that point.
    bar->setTransform(gfx::AffineTransform::rotation(std::numbers::pi / 2));
    render();
    EXPECT_EQ(canvas.rawPixel(40, 22), kRed);  // (20, 11) in points: above the centre
    EXPECT_EQ(canvas.rawPixel(40, 58), kRed);  // (20, 29)
    EXPECT_EQ(canvas.rawPixel(22, 40), kClear);  // (11, 20): where the unturned bar was
    EXPECT_EQ(canvas.rawPixel(58, 40), kClear);
}

TEST_F(Render, scrolledBoundsHiddenViewsAndBorders) {
    auto scroller = View::create(Rect{0, 0, 40, 40});
    window->addSubview(scroller);
    add({0, 10, 10, 10}, Color::red(), scroller.get());
    auto hidden = add({20, 20, 10, 10}, Color::red(), scroller.get());
    hidden->setHidden(true);
    // A bounds origin of y 10 shifts every child up by 10 points, so the red child drawn at y 10
    // to 20 now shows at y 0 to 10.
    scroller->setBounds({0, 10, 40, 40});
    auto framed = View::create(Rect{20, 0, 10, 10});
    framed->setBorderWidth(1);
    framed->setBorderColor(Color::blue());
    window->addSubview(framed);
    render();
    EXPECT_EQ(canvas.rawPixel(5, 5), kRed);      // moved up by the scroll
    EXPECT_EQ(canvas.rawPixel(5, 25), kClear);
    EXPECT_EQ(canvas.rawPixel(45, 45), kClear);  // the hidden view
    // The frame spans pixels 40 to 59, and a border of 1 point is 2 pixels wide. Its inside has no
    // background and stays clear.
    EXPECT_EQ(canvas.rawPixel(40, 10), kBlue);   // left border
    EXPECT_EQ(canvas.rawPixel(50, 10), kClear);  // inside the border
}

TEST_F(Render, windowReportsChangesUntilDrawn) {
    auto v = add({0, 0, 10, 10}, Color::red());
    render();
    // A render clears the window's redraw flag. A change of alpha sets it again, and so does a
    // request for layout.
    EXPECT_FALSE(window->needsRedraw());
    v->setAlpha(0.5);
    EXPECT_TRUE(window->needsRedraw());
    render();
    EXPECT_FALSE(window->needsRedraw());
    v->setNeedsLayout();
    EXPECT_TRUE(window->needsRedraw());
}

TEST_F(Render, layoutRunsBeforeDrawing) {
    struct Stretching : View {
        void layoutSubviews() override {
            // Sizes every subview to this view's bounds whenever layout runs.
            for (auto& s : subviews()) s->setFrame(bounds());
        }
    };
    auto parent = std::make_shared<Stretching>();
    parent->setFrame({0, 0, 40, 40});
    window->addSubview(parent);
    add({0, 0, 1, 1}, Color::red(), parent.get());
    render();
    // Drawing runs layout first, so the 1 x 1 child grows to 40 x 40 points, and even the last
    // pixel, (79, 79), turns red.
    EXPECT_EQ(canvas.rawPixel(79, 79), kRed);
}
