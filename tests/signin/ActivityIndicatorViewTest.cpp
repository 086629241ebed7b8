// The login screen's loading overlay: its layout and the cycle of its eight pictures on the clock.
#include "signin/ActivityIndicatorView.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/gfx/Assets.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zt::ActivityIndicatorView;

// Installs a manual clock before the overlay exists, so the overlay's timer runs on time the test
// advances. tick moves the main run loop by exactly one rollInterval.
class ActivityIndicatorViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::setClock(clock);
        overlay = ActivityIndicatorView::initWithFrame({0, 0, 100, 100});
    }
    void TearDown() override {
        // The overlay goes first, and the loop runs once more while the manual clock is still
        // installed; only then is the process clock restored.
        overlay.reset();
        fnd::RunLoop::main().advance(1);
        fnd::setClock(nullptr);
    }
    void tick() { fnd::RunLoop::main().advance(ActivityIndicatorView::rollInterval); }
    bool shows(int n) const {
        // Pictures are named by their number, from 1 to 8.
        return overlay->loadImageView->picture() == gfx::Assets::named("加载" + std::to_string(n));
    }

    std::shared_ptr<fnd::ManualClock> clock = std::make_shared<fnd::ManualClock>();
    std::shared_ptr<ActivityIndicatorView> overlay;
};

TEST_F(ActivityIndicatorViewTest, DarkBoxWithThePictureAboveTheLoadingText) {
    EXPECT_EQ(overlay->backgroundColor(), gfx::Color::clear());
    ASSERT_EQ(overlay->subviews().size(), 3u);
    const auto& box = *overlay->subviews()[0];
    EXPECT_EQ(box.frame(), (gfx::Rect{0, 0, 100, 100}));
    EXPECT_EQ(box.backgroundColor(), gfx::Color::black());
    EXPECT_EQ(box.alpha(), 0.7);
    EXPECT_EQ(box.cornerRadius(), 10);

    // A 50-point picture centred in a 100-point box starts at x = 25.
    EXPECT_EQ(overlay->loadImageView->frame(), (gfx::Rect{25, 15, 50, 50}));
    EXPECT_EQ(overlay->textLabel->frame(), (gfx::Rect{0, 67.5, 100, 25}));
    EXPECT_EQ(overlay->textLabel->text(), "正在加载");
    EXPECT_EQ(overlay->textLabel->textColor(), gfx::Color::white());
    EXPECT_EQ(overlay->textLabel->alpha(), 0.6);
    EXPECT_EQ(overlay->textLabel->font().size, 12);
}

TEST_F(ActivityIndicatorViewTest, PicturesCycleOneToEightTenTimesASecond) {
    EXPECT_EQ(overlay->loadImageView->picture(), nullptr);
    for (int n = 1; n <= 8; ++n) {
        tick();
        EXPECT_TRUE(shows(n)) << n;
    }
    // The counter is back at 0 after the eighth picture, so the ninth tick shows 1 again.
    EXPECT_EQ(overlay->nameCount, 0);
    tick();
    EXPECT_TRUE(shows(1));

    // Hidden or not, the cycle goes on.
    overlay->setHidden(true);
    tick();
    EXPECT_TRUE(shows(2));
}

TEST_F(ActivityIndicatorViewTest, DestructionStopsTheCycle) {
    // The timer is kept beyond the overlay so the test can see it invalidated. The last tick runs
    // the loop with the timer already invalid.
    auto timer = overlay->timer;
    ASSERT_TRUE(timer->isValid());
    overlay.reset();
    EXPECT_FALSE(timer->isValid());
    tick();
}

}  // namespace
