/*
 * Tests fnd::Timer against a ManualClock installed as the process clock and a private RunLoop that
 * each test drives with advance, runOnce or runUntilIdle, so time moves only when a test moves it.
 * The cases cover the fire grid of repeating timers, pausing and resuming through the
 * distant-future and distant-past dates, invalidation from inside and outside callbacks, weak
 * targets, and the loop's ownership of scheduled timers. One case checks that a step of the wall
 * date leaves timers on the steady clock's schedule.
 */
#include "platform/foundation/Timer.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/support/OwnSteadyClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using fnd::Timer;

class TimerTest : public ::testing::Test {
protected:
    // Members, the clock included, are initialised before SetUp, so the clock is ready to install
    // before any timer is scheduled.
    void SetUp() override { fnd::setClock(clock); }
    // Removes the clock so later tests do not read this fixture's time.
    void TearDown() override { fnd::setClock(nullptr); }

    // Seconds since the test started, as seen by a callback.
    double elapsed() const { return clock->now() - start; }

    // A repeating timer that records the elapsed time of each fire.
    std::shared_ptr<Timer> recorder(double interval, std::vector<double>& fires) {
        // The callback holds this and fires by reference, so both must outlive every fire; each
        // caller keeps its vector in the test's own scope.
        return Timer::schedule(
            interval, true, [this, &fires](Timer&) { fires.push_back(elapsed()); }, loop);
    }

    // Shared so the fixture and fnd::setClock use one instance. start must be declared after
    // clock, because its initialiser reads it.
    std::shared_ptr<fnd::ManualClock> clock = std::make_shared<fnd::ManualClock>();
    double start = clock->now();
    fnd::RunLoop loop;
};

TEST_F(TimerTest, RepeatingTimerFiresEveryIntervalAtItsOwnDates) {
    std::vector<double> fires;
    auto timer = recorder(1.0, fires);
    // 3.5 s covers the fire dates 1, 2 and 3; the next date stays on the grid at 4, not at 3.5 +
    // 1.
    loop.advance(3.5);
    EXPECT_EQ(fires, (std::vector<double>{1.0, 2.0, 3.0}));
    EXPECT_EQ(timer->fireDate(), start + 4.0);
    EXPECT_EQ(elapsed(), 3.5);
}

TEST_F(TimerTest, PausedTimerFiresNothingHoweverFarTheClockGoes) {
    std::vector<double> fires;
    auto timer = recorder(1.0, fires);
    timer->pause();
    EXPECT_EQ(timer->fireDate(), Timer::distantFuture);
    // A paused timer's distant-future date leaves the loop with no timer date to wait for, yet the
    // timer stays valid through ten years.
    EXPECT_FALSE(loop.nextTimerDate().has_value());

    loop.advance(10.0 * 365 * 24 * 3600);
    EXPECT_TRUE(fires.empty());
    EXPECT_TRUE(timer->isValid());
}

TEST_F(TimerTest, DistantPastFiresAtTheNextPassThenEveryInterval) {
    std::vector<double> fires;
    auto timer = recorder(2.0, fires);
    timer->pause();
    loop.advance(5.0);
    timer->setFireDate(Timer::distantPast);

    // The distant-past date makes the timer due at once, so it fires at 5.0, and the next fires
    // follow from that fire: 7, then 9.
    EXPECT_TRUE(loop.runOnce());
    EXPECT_EQ(fires, (std::vector<double>{5.0}));
    loop.advance(4.0);
    EXPECT_EQ(fires, (std::vector<double>{5.0, 7.0, 9.0}));
}

TEST_F(TimerTest, PauseAndResumeMoveTheFireDate) {
    struct Case {
        std::string name;
        void (*resume)(Timer&);
        std::vector<double> expected;  // fires within 9 s of resuming, the timer's interval being 3 s
    };
    // Interval 3, measured from the resume point. resumeAfter(2) gives 2, 5, 8. resume fires at
    // once and then at 3, 6 and 9, where 9 counts because it equals the end of the advance. A date
    // one second ahead gives 1, 4, 7.
    const std::vector<Case> cases = {
        {"resumeAfter(2)", [](Timer& t) { t.resumeAfter(2.0); }, {2.0, 5.0, 8.0}},
        {"resume", [](Timer& t) { t.resume(); }, {0.0, 3.0, 6.0, 9.0}},
        {"setFireDate(now + 1)", [](Timer& t) { t.setFireDate(fnd::now() + 1.0); }, {1.0, 4.0, 7.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> fires;
        auto timer = recorder(3.0, fires);
        timer->pause();
        loop.advance(10.0);
        // Resets the origin so elapsed() counts from the resume, not from the fixture's start.
        start = clock->now();
        c.resume(*timer);
        loop.advance(9.0);
        EXPECT_EQ(fires, c.expected);
        // Without this the timer would stay on the loop and fire during the next case's advance
        // into this iteration's vector, which is gone by then.
        timer->invalidate();
    }
}

// Timers keep to the steady clock: with the date stepped an hour back, or an hour ahead, while they
// wait, a repeating timer and a one-shot fire at their own times, neither an hour late nor at once,
// and the date keeps pace with the time that goes by.
TEST_F(TimerTest, AStepOfTheDateNeitherHoldsNorHastensTimers) {
    const testsupport::OwnSteadyClock own;
    const auto& steady = own.steady;
    // Steps the date an hour back and an hour ahead in turn; fire times are read from own.steady,
    // not from the date clock.
    for (const double step : {-3600.0, 3600.0}) {
        SCOPED_TRACE(step);
        const double begun = steady->now();
        const double dateBegun = clock->now();
        std::vector<std::pair<std::string, double>> fires;
        auto repeating = Timer::schedule(
            1.0, true, [&](Timer&) { fires.emplace_back("repeating", steady->now() - begun); }, loop);
        loop.after(2.5, [&] { fires.emplace_back("once", steady->now() - begun); });
        loop.advance(0.5);
        // Only the date clock jumps; the expected fires stay on the steady grid of 1, 2 and 3,
        // with the one-shot at 2.5.
        clock->advanceBy(step);
        loop.advance(3.0);
        const std::vector<std::pair<std::string, double>> expected = {
            {"repeating", 1.0}, {"repeating", 2.0}, {"once", 2.5}, {"repeating", 3.0}};
        EXPECT_EQ(fires, expected);
        // The fire date is on the steady clock's scale, so it is compared with begun rather than
        // with the date.
        EXPECT_EQ(repeating->fireDate(), begun + 4.0);
        // The date carries the step plus the 3.5 s the loop advanced in total.
        EXPECT_EQ(clock->now(), dateBegun + step + 3.5);
        repeating->invalidate();
    }
}

TEST_F(TimerTest, InvalidatedTimerIgnoresScheduleChanges) {
    int fired = 0;
    auto timer = Timer::schedule(
        1.0, true, [&](Timer&) { ++fired; }, loop);
    timer->invalidate();
    const double date = timer->fireDate();

    // After invalidation every scheduling call, fire() and a second invalidate change nothing: the
    // fire date stays as read and the callback never runs.
    timer->pause();
    timer->resume();
    timer->resumeAfter(1.0);
    timer->setFireDate(Timer::distantPast);
    timer->fire();
    timer->invalidate();
    loop.advance(5.0);

    EXPECT_FALSE(timer->isValid());
    EXPECT_EQ(timer->fireDate(), date);
    EXPECT_EQ(fired, 0);
}

TEST_F(TimerTest, LateRepeatingTimerFiresOnceAndKeepsItsGrid) {
    std::vector<double> fires;
    auto timer = recorder(1.0, fires);
    // The clock jumps 5.5 s without the loop running.
    clock->advanceBy(5.5);  // the loop did not run for a while
    loop.runUntilIdle();
    // A late repeating timer fires once to catch up, not five times, and its next date, 6.0, stays
    // on the original one-second grid.
    EXPECT_EQ(fires, (std::vector<double>{5.5}));
    EXPECT_EQ(timer->fireDate(), start + 6.0);
}

struct Ticker {
    int ticks = 0;
    void tick(Timer&) { ++ticks; }
};
// Has no tick of its own, so scheduling must accept a base-class member pointer with a derived
// target.
struct Pager : Ticker {};

TEST_F(TimerTest, WeakTargetKeepsNothingAliveAndStopsTheTimerWhenGone) {
    auto target = std::make_shared<Pager>();  // its tick is its base class's method
    std::weak_ptr<Pager> watch = target;
    // This overload keeps only a weak reference. After the last owner lets go, the next due date
    // invalidates the timer and drops it from the loop instead of calling into a dead object.
    auto timer = Timer::schedule(1.0, true, target, &Ticker::tick, loop);
    loop.advance(2.0);
    EXPECT_EQ(target->ticks, 2);

    target.reset();
    EXPECT_TRUE(watch.expired());
    loop.advance(1.0);
    EXPECT_FALSE(timer->isValid());
    EXPECT_FALSE(loop.nextTimerDate().has_value());
}

TEST_F(TimerTest, TimerInvalidatedByAnotherCallbackAtTheSameDateIsNotFired) {
    std::vector<std::string> fired;
    std::shared_ptr<Timer> second;
    auto first = Timer::schedule(
        1.0, false,
        [&](Timer&) {
            fired.push_back("first");
            second->invalidate();
        },
        loop);
    second = Timer::schedule(
        1.0, false, [&](Timer&) { fired.push_back("second"); }, loop);
    loop.advance(2.0);
    // Both are due at 1.0; the expectation requires first to run before second and second, already
    // invalidated by then, to be skipped.
    EXPECT_EQ(fired, (std::vector<std::string>{"first"}));
}

TEST_F(TimerTest, CallbackMayInvalidateOrRescheduleItsOwnTimer) {
    // A countdown that pauses itself at zero, then is started again from the distant past.
    int count = 3;
    std::vector<double> fires;
    auto countdown = Timer::schedule(
        1.0, true,
        [&](Timer& t) {
            fires.push_back(elapsed());
            if (--count == 0) t.pause();
        },
        loop);
    countdown->pause();
    countdown->setFireDate(Timer::distantPast);
    loop.advance(10.0);
    // Started from the distant past, it fires at 0, 1 and 2, then pauses itself at zero, leaving
    // the distant-future date.
    EXPECT_EQ(fires, (std::vector<double>{0.0, 1.0, 2.0}));
    EXPECT_EQ(countdown->fireDate(), Timer::distantFuture);

    // A repeating timer that ends itself on its second fire.
    int stopping = 0;
    // The returned pointer is discarded; the loop alone keeps the timer alive until it invalidates
    // itself.
    Timer::schedule(
        1.0, true,
        [&](Timer& t) {
            if (++stopping == 2) t.invalidate();
        },
        loop);
    // A one-shot that gives itself one more date.
    std::vector<double> again;
    auto once = Timer::schedule(
        1.0, false,
        [&](Timer& t) {
            again.push_back(elapsed());
            if (again.size() == 1) t.setFireDate(fnd::now() + 4.0);
        },
        loop);
    start = clock->now();
    loop.advance(10.0);
    EXPECT_EQ(stopping, 2);
    // The one-shot fires at 1, gives itself a date 4 s later and fires at 5; after that second
    // fire it is no longer valid.
    EXPECT_EQ(again, (std::vector<double>{1.0, 5.0}));
    EXPECT_FALSE(once->isValid());
    EXPECT_FALSE(loop.nextTimerDate().has_value());
}

TEST_F(TimerTest, LoopKeepsScheduledTimerUntilAOneShotHasFired) {
    int fired = 0;
    // Only a weak_ptr is kept, so the loop is the timer's sole owner until the one-shot fires.
    std::weak_ptr<Timer> watch = Timer::schedule(
        1.0, false, [&](Timer&) { ++fired; }, loop);
    EXPECT_FALSE(watch.expired());
    loop.advance(1.0);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(watch.expired());
}

TEST_F(TimerTest, FireRunsNowWithoutChangingTheSchedule) {
    std::vector<double> fires;
    auto repeating = recorder(2.0, fires);
    clock->advanceBy(0.5);
    // Fires at 0.5 outside the schedule; the regular date stays at 2.0, so the recorded fires are
    // 0.5 and 2.0.
    repeating->fire();
    EXPECT_EQ(repeating->fireDate(), start + 2.0);
    loop.advance(1.5);
    EXPECT_EQ(fires, (std::vector<double>{0.5, 2.0}));

    int once = 0;
    auto oneShot = Timer::schedule(
        5.0, false, [&](Timer&) { ++once; }, loop);
    // Firing a one-shot by hand uses it up, so it does not fire again at 5 s.
    oneShot->fire();
    EXPECT_FALSE(oneShot->isValid());
    loop.advance(10.0);
    EXPECT_EQ(once, 1);
}

TEST_F(TimerTest, SchedulesOnTheMainLoopByDefault) {
    int fired = 0;
    auto timer = Timer::schedule(1.0, false, [&](Timer&) { ++fired; });
    loop.advance(5.0);
    EXPECT_EQ(fired, 0);
    // Without a loop argument the timer goes on RunLoop::main(). The fixture's loop advance skips
    // it, but the shared clock is already 5 s on, so advancing main by 0 finds it due.
    fnd::RunLoop::main().advance(0.0);
    EXPECT_EQ(fired, 1);
}

}  // namespace
