// Page dots: taps on either half turn one page, the ends stop, and the current dot is drawn in its colour.
#include "platform/ui/PageControl.h"

#include "platform/foundation/Clock.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using ui::PageControl;

// Three pages of dots, 320 wide at y 100 to 120 in a 320 by 480 window; every valueChanged event
// is counted.
class PageControlTest : public ::testing::Test {
protected:
    // The manual clock is set before the window and control are made, so the tap timing depends
    // only on advanceBy.
    void SetUp() override {
        clock = std::make_shared<fnd::ManualClock>();
        fnd::setClock(clock);
        window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
        dots = std::make_shared<PageControl>(gfx::Rect{0, 100, 320, 20});
        dots->setNumberOfPages(3);
        window->addSubview(dots);
        dots->addAction(ui::ControlEvent::valueChanged, [this](ui::Control&) { ++changes; });
    }
    // Clears the global clock so no other test keeps this one.
    void TearDown() override { fnd::setClock(nullptr); }

    // A tap at y 110, mid-height of the dots: down, up 0.05 s later, then a full second passes
    // before the next tap.
    void tapAt(double x) {
        window->sendTouches(ui::TouchPhase::began, {{x, 110}});
        clock->advanceBy(0.05);
        window->sendTouches(ui::TouchPhase::ended, {{x, 110}});
        clock->advanceBy(1);
    }

    std::shared_ptr<fnd::ManualClock> clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<PageControl> dots;
    int changes = 0;
};

// Taps right of x 160 go forward and taps left go back. From page 0: 300 gives 1, 200 gives 2, 300
// stays at 2 with no event; then 20 gives 1, 100 gives 0, and 20 stays at 0.
TEST_F(PageControlTest, TapsOnEitherHalfTurnOnePageUntilTheEnds) {
    struct Step {
        double x;
        int page;
        int changes;
    } steps[] = {
        {300, 1, 1}, {200, 2, 2}, {300, 2, 2},  // the last page stays
        {20, 1, 3},  {100, 0, 4}, {20, 0, 4},   // the first page stays
    };
    for (const auto& s : steps) {
        tapAt(s.x);
        EXPECT_EQ(dots->currentPage(), s.page) << s.x;
        EXPECT_EQ(changes, s.changes) << s.x;
    }
}

// Pages set from code clamp into 0 to 2, and cutting the pages to 2 moves page 2 to 1; none of
// this sends valueChanged.
TEST_F(PageControlTest, PageFromCodeIsClampedAndSendsNothing) {
    dots->setCurrentPage(7);
    EXPECT_EQ(dots->currentPage(), 2);
    dots->setCurrentPage(-1);
    EXPECT_EQ(dots->currentPage(), 0);
    dots->setCurrentPage(2);
    dots->setNumberOfPages(2);
    EXPECT_EQ(dots->currentPage(), 1);
    EXPECT_EQ(changes, 0);
}

// A single dot shows by default; with hidesForSinglePage it hides and taps send nothing.
TEST_F(PageControlTest, SinglePageCanHideItsDot) {
    dots->setNumberOfPages(1);
    EXPECT_TRUE(dots->showsDots());
    dots->setHidesForSinglePage(true);
    EXPECT_FALSE(dots->showsDots());
    tapAt(300);
    EXPECT_EQ(changes, 0);
}

TEST_F(PageControlTest, CurrentDotIsDrawnInItsOwnColour) {
    dots->setCurrentPageIndicatorTintColor(gfx::Color::red());
    dots->setPageIndicatorTintColor(gfx::Color::rgb(128, 128, 128));
    dots->setCurrentPage(1);
    // Three 7 point dots with two 9 point gaps: 21 + 18 = 39 wide, 37 tall.
    EXPECT_EQ(dots->sizeThatFits({}), (gfx::Size{3 * 7 + 2 * 9, 37}));
    gfx::Canvas canvas({320, 20});
    gfx::Painter painter(canvas);
    dots->renderTree(painter);
    // Samples each dot's centre pixel: only page 1 is red.
    for (int page = 0; page < 3; ++page) {
        const gfx::Point c = dots->dotRect(page).center();
        const gfx::Color pixel = canvas.pixel(int(c.x), int(c.y));
        EXPECT_EQ(pixel, page == 1 ? gfx::Color::red() : gfx::Color::rgb(128, 128, 128)) << page;
    }
}

}  // namespace
