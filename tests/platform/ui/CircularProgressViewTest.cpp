// The progress ring: what it draws at a few values, clamping, and its animation on the clock.
#include "platform/ui/CircularProgressView.h"

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/Label.h"
#include "support/UiTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using ui::CircularProgressView;

// Distinct colours so a pixel shows whether the track or the progress arc covers it.
constexpr gfx::Color kTrack = gfx::Color::blue();
constexpr gfx::Color kProgress = gfx::Color::red();

// The base fixture provides loop(), which advances the manual clock for the ring's animation.
class CircularProgressViewTest : public testsupport::ManualClockTest {
protected:
    // A 100 by 100 ring with a line width of 10, so the line's centre runs at radius 45 about (50,
    // 50).
    std::shared_ptr<CircularProgressView> ring = [] {
        auto view = std::make_shared<CircularProgressView>(gfx::Rect{0, 0, 100, 100});
        view->setTrackColor(kTrack);
        view->setProgressColor(kProgress);
        view->setLineWidth(10);
        return view;
    }();

    // The ring's own drawing (without the percentage label) at scale 2.
    gfx::Canvas render() {
        // Scale 2, so pixel coordinates are twice the point coordinates.
        gfx::Canvas canvas({100, 100}, 2);
        gfx::Painter painter(canvas);
        ring->draw(painter, ring->bounds());
        return canvas;
    }
};

// The colour on the ring's centre line (radius 45) at an angle clockwise from the top.
gfx::Color onRing(const gfx::Canvas& canvas, double clockwiseFromTop) {
    // The angle counts clockwise from the top: 0 gives point (50, 5), and π/2 gives (95, 50). Both
    // are doubled to pixels.
    const double x = 50 + 45 * std::sin(clockwiseFromTop), y = 50 - 45 * std::cos(clockwiseFromTop);
    return canvas.pixel(int(x * 2), int(y * 2));
}

TEST_F(CircularProgressViewTest, DrawsTheFractionClockwiseFromTheTopOverTheTrack) {
    constexpr double pi = std::numbers::pi;
    struct Case {
        double progress;
        gfx::Color at[4];  // at 1:30, 4:30, 7:30 and 10:30
    } cases[] = {
        {0, {kTrack, kTrack, kTrack, kTrack}},
        {0.25, {kProgress, kTrack, kTrack, kTrack}},
        {1, {kProgress, kProgress, kProgress, kProgress}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        ring->setProgress(c.progress);
        const gfx::Canvas canvas = render();
        // The positions are π/4 + i·π/2. A progress of 0.25 covers 0 to π/2, so only the first
        // position is inside the arc.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(onRing(canvas, pi / 4 + i * pi / 2), c.at[i]) << "position " << i;
        // Inside and outside the line nothing is drawn.
        EXPECT_TRUE(canvas.pixel(100, 100).isClear());
        EXPECT_TRUE(canvas.pixel(100, 2 * 35).isClear());
        EXPECT_TRUE(canvas.pixel(1, 1).isClear());
    }
}

TEST_F(CircularProgressViewTest, ValuesAreClampedAndShownAsWholePercents) {
    struct Case {
        double set;
        double progress;
        const char* text;
    } cases[] = {
        {0.5, 0.5, "50%"},
        {0.999, 0.999, "99%"},
        {1.7, 1, "100%"},
        {-0.2, 0, "0%"},
        {std::numeric_limits<double>::quiet_NaN(), 0, "0%"},
        {std::numeric_limits<double>::infinity(), 1, "100%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        ring->setProgress(c.set);
        EXPECT_EQ(ring->progress(), c.progress);
        EXPECT_EQ(ring->displayedProgress(), c.progress);
        EXPECT_EQ(ring->percentageLabel()->text(), c.text);
    }
}

TEST_F(CircularProgressViewTest, AnAnimatedChangeMovesOnTheClockAndAPlainOneStopsIt) {
    // progress takes the new value at once, while displayedProgress starts from 0 and follows the
    // clock.
    ring->setProgress(0.8, true);
    EXPECT_EQ(ring->progress(), 0.8);
    EXPECT_EQ(ring->displayedProgress(), 0);
    loop().advance(CircularProgressView::animationDuration / 2);
    EXPECT_GT(ring->displayedProgress(), 0);
    EXPECT_LT(ring->displayedProgress(), 0.8);
    loop().advance(CircularProgressView::animationDuration);
    EXPECT_EQ(ring->displayedProgress(), 0.8);
    EXPECT_EQ(ring->percentageLabel()->text(), "80%");

    ring->setProgress(0.2, true);
    loop().advance(0.1);
    // A plain set jumps the displayed value and cancels the animation toward 0.2, so a further
    // second changes nothing.
    ring->setProgress(0.6);
    EXPECT_EQ(ring->displayedProgress(), 0.6);
    loop().advance(1);
    EXPECT_EQ(ring->displayedProgress(), 0.6);
}

TEST_F(CircularProgressViewTest, ALineWidthOfNothingDrawsNothing) {
    ring->setProgress(0.5);
    // Zero, negative and NaN widths are all stored as 0. Pixel (100, 10) is point (50, 5), on the
    // ring's top, where a line would be drawn.
    for (double width : {0.0, -3.0, std::numeric_limits<double>::quiet_NaN()}) {
        ring->setLineWidth(width);
        EXPECT_EQ(ring->lineWidth(), 0);
        EXPECT_TRUE(render().pixel(100, 10).isClear());
    }
}

}  // namespace
