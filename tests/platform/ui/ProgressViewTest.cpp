// Progress bars: clamping and animated progress on the clock.
#include "platform/ui/ProgressView.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class ProgressViewTest : public ::testing::Test {
protected:
    // Runs the loop 5 s and cancels animations at teardown so nothing still moving reaches the
    // next test.
    void SetUp() override { fnd::setClock(std::make_shared<fnd::ManualClock>()); }
    void TearDown() override {
        fnd::RunLoop::main().advance(5);
        ui::Animation::cancelAll();
        fnd::setClock(nullptr);
    }
};

// 1.5 clamps to 1 and NaN becomes 0 with an empty bar. An animated 0.5 sets progress at once,
// while the drawn width grows from 0 to 0.5 × 200 = 100.
TEST_F(ProgressViewTest, ProgressIsClampedAndAnimatesToTheExactValue) {
    auto bar = std::make_shared<ui::ProgressView>(gfx::Rect{0, 0, 200, 2});
    bar->setProgress(1.5);
    EXPECT_EQ(bar->progress(), 1);
    bar->setProgress(std::nan(""));
    EXPECT_EQ(bar->progress(), 0);
    EXPECT_EQ(bar->progressRect().size.width, 0);

    bar->setProgress(0.5, true);
    EXPECT_EQ(bar->progress(), 0.5);
    fnd::RunLoop::main().advance(0.1);
    EXPECT_GT(bar->progressRect().size.width, 0);
    EXPECT_LT(bar->progressRect().size.width, 100);
    fnd::RunLoop::main().advance(1);
    EXPECT_EQ(bar->progressRect().size.width, 100);
}

}  // namespace
