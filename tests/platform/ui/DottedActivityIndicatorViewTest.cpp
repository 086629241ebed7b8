// Dots that swell in turn on the clock and stand still when stopped.
#include "platform/ui/DottedActivityIndicatorView.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class DottedActivityIndicatorViewTest : public ::testing::Test {
protected:
    // The fixture keeps no pointer to the manual clock, so tests move time only through
    // RunLoop::main().advance.
    void SetUp() override { fnd::setClock(std::make_shared<fnd::ManualClock>()); }
    void TearDown() override {
        // Draining five seconds of timers before the clock is removed keeps a running animation's
        // ticks out of the next test.
        fnd::RunLoop::main().advance(5);
        fnd::setClock(nullptr);
    }

    // Reads the a entry of each circle's transform, which the tests treat as that dot's scale.
    static std::vector<double> scales(const ui::DottedActivityIndicatorView& dots) {
        std::vector<double> s;
        for (const auto& c : dots.circles()) s.push_back(c->transform().a);
        return s;
    }
};

// Records which indices are asked for. It returns no colour for index 1 and rgb(index × 10, 0, 0)
// for every other index.
struct Colours : ui::DottedActivityIndicatorViewDelegate {
    std::vector<std::size_t> asked;
    std::optional<gfx::Color> dottedActivityIndicatorColorForCircleAtIndex(ui::DottedActivityIndicatorView&,
                                                                           std::size_t index) override {
        asked.push_back(index);
        if (index == 1) return std::nullopt;
        return gfx::Color::rgb(static_cast<int>(index) * 10, 0, 0);
    }
};

TEST_F(DottedActivityIndicatorViewTest, StartLaysTheDotsOutInACentredRowAskingForEachColour) {
    auto dots = std::make_shared<ui::DottedActivityIndicatorView>(gfx::Rect{25, 30, 100, 50});
    auto colours = std::make_shared<Colours>();
    dots->setDelegate(colours);
    dots->setNumberOfCircles(3);
    dots->setRadius(10);
    dots->setInternalSpacing(3);
    // Setting the count, radius and spacing builds no circles; they appear only when animation
    // starts.
    EXPECT_TRUE(dots->circles().empty());
    dots->startAnimating();

    ASSERT_EQ(dots->circles().size(), 3u);
    EXPECT_EQ(colours->asked, (std::vector<std::size_t>{0, 1, 2}));
    // 3 x 20 + 2 x 3 = 66 wide, centred in 100 x 50.
    const double lefts[] = {17, 40, 63};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& c = dots->circles()[i];
        EXPECT_EQ(c->bounds().size, (gfx::Size{20, 20}));
        // Centres are at 27, 50 and 73 across and 25 down, half the 50-point height. They are in
        // the view's own coordinates even though its frame starts at (25, 30).
        EXPECT_EQ(c->center(), (gfx::Point{lefts[i] + 10, 25}));
        EXPECT_EQ(c->cornerRadius(), 10);
    }
    EXPECT_EQ(dots->circles()[0]->backgroundColor(), gfx::Color::rgb(0, 0, 0));
    // The delegate gave index 1 no colour, so that dot keeps the view's dotColor.
    EXPECT_EQ(dots->circles()[1]->backgroundColor(), dots->dotColor());
    EXPECT_EQ(dots->circles()[2]->backgroundColor(), gfx::Color::rgb(20, 0, 0));

    // Starting again while running changes nothing.
    dots->startAnimating();
    EXPECT_EQ(colours->asked.size(), 3u);
}

TEST_F(DottedActivityIndicatorViewTest, DotsSwellInTurnAndStandStillWhenStopped) {
    auto dots = std::make_shared<ui::DottedActivityIndicatorView>(gfx::Rect{0, 0, 100, 50});
    dots->startAnimating();
    EXPECT_TRUE(dots->isAnimating());
    fnd::RunLoop::main().advance(0.5);
    const auto moving = scales(*dots);
    // Halfway through its swell the first dot is full size; the last has not begun.
    EXPECT_NEAR(moving.front(), 1.0, 0.05);
    // Exact equality: the last dot stays at minimumScale until its turn comes.
    EXPECT_DOUBLE_EQ(moving.back(), ui::DottedActivityIndicatorView::minimumScale);

    dots->stopAnimating();
    EXPECT_FALSE(dots->isAnimating());
    fnd::RunLoop::main().advance(0.4);
    // After stopping, another 0.4 seconds leaves every scale unchanged. The view stays visible and
    // keeps all five circles, the default count.
    EXPECT_EQ(scales(*dots), moving);
    EXPECT_FALSE(dots->isHidden());
    EXPECT_EQ(dots->circles().size(), 5u);
}

TEST_F(DottedActivityIndicatorViewTest, AnimationDoesNotKeepTheViewAlive) {
    auto dots = std::make_shared<ui::DottedActivityIndicatorView>(gfx::Rect{0, 0, 100, 50});
    dots->startAnimating();
    std::weak_ptr<ui::DottedActivityIndicatorView> weak = dots;
    dots.reset();
    EXPECT_TRUE(weak.expired());
    // Lets any pending animation ticks run after the view is gone.
    fnd::RunLoop::main().advance(1);
}

}  // namespace
