#pragma once
// Shared state of a RunLoop, held by the loop and weakly by its timers and posters, so that neither
// ever reaches a loop that is gone. Internal to the foundation library.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace fnd {
class Timer;
}

namespace fnd::detail {

struct LoopCore {
    std::mutex mutex;
    std::condition_variable wakeup;
    std::deque<std::function<void()>> tasks;
    std::vector<std::shared_ptr<Timer>> timers;  // scheduled and valid
    std::shared_ptr<const std::function<void()>> wakeHandler;
    std::uint64_t changes = 0;  // bumped by posts, timer changes and quit, for waiters
    std::uint64_t nextOrder = 0;
    bool quitRequested = false;
    std::thread::id owner = std::this_thread::get_id();

    void post(std::function<void()> task);
    void addTimer(std::shared_ptr<Timer> timer);
    void removeTimer(const Timer* timer);
    // A timer's date changed: wake waiters so they recompute their sleep.
    void timerChanged();

private:
    void notify(std::unique_lock<std::mutex>& lock, bool callWakeHandler);
};

}  // namespace fnd::detail
