/*
 * Tests fnd::SerialQueue, which runs submitted tasks one at a time, in submission order, on a
 * thread other than the caller's. sync() waits for its task, or runs it at once when called from
 * the queue's own task. Exceptions reach sync() callers, and the queue keeps running after a
 * failing async task. Destroying the queue first runs what is still queued, and a RunLoop poster
 * carries results back to a loop thread.
 */
#include "platform/foundation/SerialQueue.h"

#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(SerialQueue, RunsTasksOneAtATimeInOrderOffTheCallersThread) {
    std::vector<int> order;  // touched only by the queue's tasks, then read after sync()
    bool overlapping = false;
    int running = 0;
    std::thread::id worker;
    fnd::SerialQueue queue("test.order");
    for (int i = 0; i < 500; ++i) {
        queue.async([&, i] {
            // Counts the tasks running at once; any value other than 1 on entry means two tasks
            // overlapped.
            if (++running != 1) overlapping = true;
            worker = std::this_thread::get_id();
            order.push_back(i);
            --running;
        });
    }
    // An empty sync task waits until every earlier async task has run, so the results can be read
    // here.
    queue.sync([] {});
    EXPECT_FALSE(overlapping);
    ASSERT_EQ(order.size(), 500u);
    for (int i = 0; i < 500; ++i) EXPECT_EQ(order[i], i);
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_FALSE(queue.isCurrent());
}

TEST(SerialQueue, SyncFromOwnTaskRunsAtOnceInsteadOfWaitingForItself) {
    fnd::SerialQueue queue("test.nested");
    std::vector<int> order;
    queue.sync([&] {
        EXPECT_TRUE(queue.isCurrent());
        order.push_back(1);
        // Called from inside the queue's own task, so it runs at once; waiting for itself would
        // deadlock.
        queue.sync([&] { order.push_back(2); });
        order.push_back(3);
    });
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(SerialQueue, FailuresReachSyncCallersAndNeverStopTheQueue) {
    fnd::SerialQueue queue("test.failures");
    EXPECT_THROW(queue.sync([] { throw std::runtime_error("sync failure"); }), std::runtime_error);
    // Its exception does not reach the caller, and the sync below still runs.
    queue.async([] { throw std::runtime_error("async failure"); });
    bool after = false;
    queue.sync([&] { after = true; });
    EXPECT_TRUE(after);
}

TEST(SerialQueue, DestructionRunsWhatIsStillQueued) {
    std::vector<int> ran;
    {
        fnd::SerialQueue queue("test.drain");
        for (int i = 0; i < 100; ++i) {
            queue.async([&, i] {
                ran.push_back(i);
                // Queued while the queue is being destroyed and still run, so 100 tasks plus this
                // one give 101.
                if (i == 99) queue.async([&] { ran.push_back(100); });
            });
        }
    }
    ASSERT_EQ(ran.size(), 101u);
    EXPECT_EQ(ran.back(), 100);
}

TEST(SerialQueue, LastOwnerMayReleaseItFromItsOwnTask) {
    auto queue = std::make_shared<fnd::SerialQueue>("test.self");
    std::promise<void> queued, finished;
    auto done = finished.get_future();
    auto* raw = queue.get();
    // The task holds the only shared_ptr; it waits until the second task is queued, then drops the
    // queue from inside its own task.
    raw->async([holder = std::move(queue), ready = queued.get_future().share()]() mutable {
        ready.wait();
        holder.reset();
    });
    raw->async([&finished] { finished.set_value(); });  // still runs after the release
    queued.set_value();
    done.wait();
}

TEST(SerialQueue, HandsResultsBackToARunLoop) {
    fnd::RunLoop loop;
    fnd::SerialQueue queue("test.handback");
    std::vector<int> results;
    bool onLoopThread = true;
    for (int i = 0; i < 10; ++i) {
        // Each task takes its own poster copy, squares i and hands the value back; results arrive
        // in order, from 0 for i = 0 up to 9 × 9 = 81.
        queue.async([&, i, post = loop.poster()] {
            int value = i * i;
            post([&, value] {
                onLoopThread = onLoopThread && loop.isCurrentThread();
                results.push_back(value);
            });
        });
    }
    ASSERT_TRUE(loop.runUntil([&] { return results.size() == 10; }, 60.0));
    EXPECT_TRUE(onLoopThread);
    EXPECT_EQ(results.front(), 0);
    EXPECT_EQ(results.back(), 81);
}

}  // namespace
