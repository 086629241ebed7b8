/*
 * Tests TimerAddition's pause and resume helpers on fnd::Timer under a ManualClock, advancing the
 * main run loop by hand so every firing time is exact.
 */
#include "common/TimerAddition.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using zt::TimerAddition;

namespace {

class TimerAdditionTest : public testing::Test {
protected:
    void SetUp() override { fnd::setClock(clock_); }
    void TearDown() override { fnd::setClock(nullptr); }
    std::shared_ptr<fnd::ManualClock> clock_ = std::make_shared<fnd::ManualClock>();
};

TEST_F(TimerAdditionTest, PausedTimerResumesAfterTheIntervalThenKeepsItsOwn) {
    std::vector<double> fired;
    const double start = clock_->now();
    // Each firing records seconds since start, so the expected values read directly as offsets.
    auto timer = fnd::Timer::schedule(3, true, [&](fnd::Timer&) { fired.push_back(fnd::now() - start); });
    TimerAddition::pauseTimer(timer);
    fnd::RunLoop::main().advance(10);
    EXPECT_TRUE(fired.empty());

    TimerAddition::resumeTimerAfterTimeInterval(timer, 2);
    // Paused at 0 and resumed at 10 with a delay of 2, the timer fires at 12. It then keeps its
    // own 3-second period: 15 and 18 fall within the 18.5 reached.
    fnd::RunLoop::main().advance(8.5);
    EXPECT_EQ(fired, (std::vector<double>{12, 15, 18}));

    TimerAddition::resumeTimer(timer);
    // resumeTimer makes the timer due without any time passing, so draining the loop adds exactly
    // one firing.
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(fired.size(), 4u);
    // The repeating timer is invalidated so that it no longer fires after the test's locals are
    // gone.
    timer->invalidate();
}

// Pausing or resuming an invalidated timer must not revive it or put it back on the loop, and null
// timers pass through without effect.
TEST_F(TimerAdditionTest, InvalidatedOrMissingTimerIsLeftAlone) {
    auto timer = fnd::Timer::schedule(1, true, [](fnd::Timer&) {});
    timer->invalidate();
    TimerAddition::pauseTimer(timer);
    TimerAddition::resumeTimerAfterTimeInterval(timer, 2);
    EXPECT_FALSE(timer->isValid());
    // An empty nextTimerDate means the main loop holds no timer at all.
    EXPECT_FALSE(fnd::RunLoop::main().nextTimerDate());

    TimerAddition::pauseTimer(nullptr);
    TimerAddition::resumeTimer(nullptr);
}

}  // namespace
