/*
 * Tests fnd::RunLoop under a manual clock installed through fnd::setClock. Posted tasks run in
 * passes in posting order, and timers from after() fire in date order as advance() moves the
 * clock, with tasks a timer posts running before the next timer. Other tests post from worker
 * threads, sleep in run() until woken, stop runUntil at its timeout, refuse advance() on a real
 * steady clock and let a poster outlive its loop.
 */
#include "platform/foundation/RunLoop.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

class RunLoopTest : public ::testing::Test {
protected:
    void SetUp() override { fnd::setClock(clock); }
    void TearDown() override { fnd::setClock(nullptr); }

    double elapsed() const { return clock->now() - start; }

    // Must stay declared before start, which reads it during construction.
    std::shared_ptr<fnd::ManualClock> clock = std::make_shared<fnd::ManualClock>();
    double start = clock->now();
    fnd::RunLoop loop;
};

TEST_F(RunLoopTest, PostedTasksRunLaterInOrder) {
    std::vector<int> ran;
    loop.post([&] { ran.push_back(1); });
    loop.post([&] {
        ran.push_back(2);
        // Posted while a pass runs, so it is left for a later pass.
        loop.post([&] { ran.push_back(4); });  // a task's own posts wait for the next pass
    });
    loop.post([&] { ran.push_back(3); });
    EXPECT_TRUE(ran.empty());

    // One pass runs the three tasks queued before it began and reports true because something ran.
    EXPECT_TRUE(loop.runOnce());
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    loop.runUntilIdle();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
    // Returns false once the queue is empty.
    EXPECT_FALSE(loop.runOnce());
}

TEST_F(RunLoopTest, RunUntilIdleReturnsFromATaskThatRepostsItselfForEver) {
    int runs = 0;
    std::function<void()> again = [&] {
        ++runs;
        // Reposts itself each time, so the queue never empties; runUntilIdle must still return,
        // and more than one run shows it went past the first pass.
        loop.post(again);
    };
    loop.post(again);
    loop.runUntilIdle();
    EXPECT_GT(runs, 1);
}

TEST_F(RunLoopTest, AfterRunsAtExactlyItsDelay) {
    std::vector<double> ran;
    loop.after(1.5, [&] { ran.push_back(elapsed()); });
    // Advancing 1.0 of the 1.5 seconds leaves the timer pending; the next 0.5 reaches its date
    // exactly, so elapsed() reads 1.5.
    loop.advance(1.0);
    EXPECT_TRUE(ran.empty());
    loop.advance(0.5);
    EXPECT_EQ(ran, (std::vector<double>{1.5}));

    loop.after(1.5, [&] { ran.push_back(elapsed()); });
    // Scheduled at 1.5 + 1.5 = 3.0; advancing by 10 fires it at 3.0, then the clock ends at 1.5 +
    // 10 = 11.5.
    loop.advance(10.0);  // stops at the timer's own date on the way
    EXPECT_EQ(ran, (std::vector<double>{1.5, 3.0}));
    EXPECT_EQ(elapsed(), 11.5);
}

TEST_F(RunLoopTest, AdvanceFiresTimersInDateOrderWithTheirTasksInBetween) {
    std::vector<std::pair<std::string, double>> events;
    auto note = [&](std::string what) { events.emplace_back(std::move(what), elapsed()); };
    loop.after(3.0, [&] { note("three"); });
    loop.after(1.0, [&] {
        note("one");
        loop.post([&] { note("posted by one"); });
    });
    loop.after(2.0, [&] { note("two, first scheduled"); });
    loop.after(2.0, [&] {
        note("two, second scheduled");
        loop.after(0.5, [&] { note("scheduled by two"); });
    });
    // Timers with the same date fire in the order they were scheduled, a task posted by a timer
    // runs before the next timer, and a timer scheduled at 2.0 + 0.5 fires at 2.5, before the one
    // at 3.0.
    loop.advance(5.0);
    const std::vector<std::pair<std::string, double>> expected = {
        {"one", 1.0}, {"posted by one", 1.0}, {"two, first scheduled", 2.0}, {"two, second scheduled", 2.0},
        {"scheduled by two", 2.5}, {"three", 3.0},
    };
    EXPECT_EQ(events, expected);
}

TEST_F(RunLoopTest, NextTimerDateIgnoresPausedTimers) {
    EXPECT_FALSE(loop.nextTimerDate().has_value());
    auto paused = fnd::Timer::schedule(1.0, true, [](fnd::Timer&) {}, loop);
    // A paused timer is not counted, so there is still no next date.
    paused->pause();
    EXPECT_FALSE(loop.nextTimerDate().has_value());
    auto soon = loop.after(4.0, [] {});
    auto sooner = loop.after(2.0, [] {});
    EXPECT_EQ(loop.nextTimerDate(), start + 2.0);
    // Invalidating the 2.0 timer leaves the 4.0 one as the earliest.
    sooner->invalidate();
    EXPECT_EQ(loop.nextTimerDate(), start + 4.0);
}

// Timers are on the steady clock; advance() moves the date by as much, whether the date is the
// steady clock too or a test installed a steady clock of its own.
TEST_F(RunLoopTest, AdvanceMovesTheSteadyClockAndTheDateTogether) {
    struct Restore {
        ~Restore() { fnd::setSteadyClock(nullptr); }
    } restore;
    for (const bool ownSteady : {false, true}) {
        SCOPED_TRACE(ownSteady);
        // When ownSteady is false, the date clock also serves as the steady clock, so both
        // readings move by the same 2.0; when it is true, a separate manual clock starting at 1000
        // must move along with the date.
        const auto steady = ownSteady ? std::make_shared<fnd::ManualClock>(1000.0) : clock;
        fnd::setSteadyClock(ownSteady ? steady : nullptr);
        const double steadyBegun = steady->now();
        const double dateBegun = clock->now();
        std::vector<double> ran;
        loop.after(1.5, [&] { ran.push_back(steady->now() - steadyBegun); });
        loop.advance(2.0);
        EXPECT_EQ(ran, (std::vector<double>{1.5}));
        EXPECT_EQ(steady->now(), steadyBegun + 2.0);
        EXPECT_EQ(clock->now(), dateBegun + 2.0);
    }
}

TEST(RunLoopRealClock, AdvanceRefusesARealSteadyClock) {
    struct Restore {
        ~Restore() {
            fnd::setClock(nullptr);
            fnd::setSteadyClock(nullptr);
        }
    } restore;
    fnd::RunLoop loop;
    fnd::setClock(nullptr);
    // With the real clocks in place, advance() throws std::logic_error instead of moving anything.
    EXPECT_THROW(loop.advance(1.0), std::logic_error);
    // A manual date does not make a real steady clock manual.
    fnd::setClock(std::make_shared<fnd::ManualClock>());
    fnd::setSteadyClock(std::make_shared<fnd::RealSteadyClock>());
    EXPECT_THROW(loop.advance(1.0), std::logic_error);
}

TEST_F(RunLoopTest, TasksPostedFromFourThreadsAllRunEachThreadInOrder) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 2000;
    std::vector<std::vector<int>> seen(kThreads);
    // A plain int is enough here, since only the loop thread touches it inside the tasks.
    int total = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                loop.post([&, t, i] {
                    EXPECT_TRUE(loop.isCurrentThread());
                    seen[t].push_back(i);
                    ++total;
                });
            }
        });
    }
    // Waits up to 60 seconds for all 4 × 2000 = 8000 tasks; each thread's tasks must then appear
    // in its own posting order.
    EXPECT_TRUE(loop.runUntil([&] { return total == kThreads * kPerThread; }, 60.0));
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

TEST_F(RunLoopTest, RunSleepsUntilAPostFromAnotherThreadAndQuits) {
    std::atomic<int> wakes{0};
    // Called when a post wakes the sleeping loop; at least one call is expected because the post
    // comes from another thread.
    loop.setWakeHandler([&] { ++wakes; });
    bool ran = false;
    std::thread worker([&] {
        loop.post([&] {
            ran = true;
            loop.quit();
        });
    });
    loop.run();
    worker.join();
    EXPECT_TRUE(ran);
    EXPECT_GE(wakes.load(), 1);
}

TEST_F(RunLoopTest, RunUntilGivesUpAtTheTimeout) {
    // A predicate that never holds, with a zero timeout, returns false rather than waiting.
    EXPECT_FALSE(loop.runUntil([] { return false; }, 0.0));
    loop.post([] {});
    bool flag = false;
    loop.post([&] { flag = true; });
    // Even with a zero timeout, the queued tasks run before the check gives up, so flag is set and
    // the result is true.
    EXPECT_TRUE(loop.runUntil([&] { return flag; }, 0.0));
}

TEST_F(RunLoopTest, PosterOutlivesItsLoopSafely) {
    auto owned = std::make_unique<fnd::RunLoop>();
    // poster() gives a callable that posts to the loop and returns true when it did.
    auto post = owned->poster();
    bool ran = false;
    EXPECT_TRUE(post([&] { ran = true; }));
    owned->runUntilIdle();
    EXPECT_TRUE(ran);

    auto timer = owned->after(1.0, [] {});
    owned.reset();
    // Once the loop is destroyed, the poster returns false and does not run the task; the loop's
    // timer reports invalid, and pausing or invalidating it afterwards must still be allowed.
    EXPECT_FALSE(post([] {}));
    EXPECT_FALSE(timer->isValid());
    timer->pause();
    timer->invalidate();
}

TEST(RunLoopMain, BelongsToTheThreadThatFirstAskedForIt) {
    fnd::RunLoop& main = fnd::RunLoop::main();
    EXPECT_EQ(&main, &fnd::RunLoop::main());
    // main() returns one shared loop, current on this thread, and isCurrentThread is false when
    // asked from another thread.
    EXPECT_TRUE(main.isCurrentThread());
    bool other = true;
    std::thread([&] { other = main.isCurrentThread(); }).join();
    EXPECT_FALSE(other);
}

}  // namespace
