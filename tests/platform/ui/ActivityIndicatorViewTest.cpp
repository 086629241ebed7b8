// Spinners on the clock.
#include "platform/ui/ActivityIndicatorView.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test runs on a fresh manual clock. TearDown advances 5 seconds to run any timers still
// pending, then clears the clock.
class ActivityIndicatorViewTest : public ::testing::Test {
protected:
    void SetUp() override { fnd::setClock(std::make_shared<fnd::ManualClock>()); }
    void TearDown() override {
        fnd::RunLoop::main().advance(5);
        fnd::setClock(nullptr);
    }
};

TEST_F(ActivityIndicatorViewTest, SpokesTurnWhileAnimatingAndTheViewHidesWhenStopped) {
    auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::whiteLarge);
    EXPECT_EQ(spinner->bounds().size, (gfx::Size{37, 37}));
    EXPECT_TRUE(spinner->isHidden());
    spinner->startAnimating();
    EXPECT_FALSE(spinner->isHidden());
    // Three step intervals plus a millisecond give three steps, so spoke 3 leads. Once stopped,
    // further time does not move it.
    fnd::RunLoop::main().advance(3 * ui::ActivityIndicatorView::stepInterval + 0.001);
    EXPECT_EQ(spinner->leadingSpoke(), 3);
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
    fnd::RunLoop::main().advance(1);
    EXPECT_EQ(spinner->leadingSpoke(), 3);

    // With hidesWhenStopped off, stopping leaves the spinner visible.
    spinner->setHidesWhenStopped(false);
    spinner->startAnimating();
    spinner->stopAnimating();
    EXPECT_FALSE(spinner->isHidden());
}

// The view dies as soon as its last shared pointer goes, even while animating, so its timer holds
// no strong reference. Advancing afterwards lets that timer fire with the view already gone.
TEST_F(ActivityIndicatorViewTest, SpinnerTimerDoesNotKeepItAlive) {
    auto spinner = std::make_shared<ui::ActivityIndicatorView>();
    spinner->startAnimating();
    std::weak_ptr<ui::ActivityIndicatorView> weak = spinner;
    spinner.reset();
    EXPECT_TRUE(weak.expired());
    fnd::RunLoop::main().advance(1);
}

}  // namespace
