#include "platform/foundation/RunLoop.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/LoopCore.h"
#include "platform/foundation/Timer.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <tuple>

namespace fnd {

namespace detail {

void LoopCore::notify(std::unique_lock<std::mutex>& lock, bool callWakeHandler) {
    ++changes;
    auto handler = callWakeHandler ? wakeHandler : nullptr;
    lock.unlock();
    wakeup.notify_all();
    if (handler) (*handler)();
}

void LoopCore::post(std::function<void()> task) {
    std::unique_lock lock(mutex);
    tasks.push_back(std::move(task));
    notify(lock, true);
}

void LoopCore::addTimer(std::shared_ptr<Timer> timer) {
    std::unique_lock lock(mutex);
    {
        std::lock_guard timerLock(timer->mutex_);
        timer->order_ = nextOrder++;
    }
    timers.push_back(std::move(timer));
    notify(lock, std::this_thread::get_id() != owner);
}

void LoopCore::removeTimer(const Timer* timer) {
    std::shared_ptr<Timer> removed;  // released after the lock, in case it holds the last reference
    std::unique_lock lock(mutex);
    auto it = std::find_if(timers.begin(), timers.end(), [&](const auto& t) { return t.get() == timer; });
    if (it == timers.end()) return;
    removed = std::move(*it);
    timers.erase(it);
    notify(lock, false);
}

void LoopCore::timerChanged() {
    std::unique_lock lock(mutex);
    notify(lock, std::this_thread::get_id() != owner);
}

}  // namespace detail

namespace {

// Enough for any real chain of tasks and timers; only a task that reposts itself for ever reaches it.
constexpr int kMaxPassesUntilIdle = 10000;

// A real-time wait of `seconds`, bounded so that far dates (a paused timer, a huge time-out) never
// overflow the clock's arithmetic; a waiter re-checks when a bounded wait ends.
std::chrono::steady_clock::duration boundedWait(double seconds) {
    constexpr double kLongest = 1e7;
    seconds = std::clamp(seconds, 0.0, kLongest);
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

RunLoop::RunLoop() : core_(std::make_shared<detail::LoopCore>()) {}

RunLoop::~RunLoop() {
    std::deque<std::function<void()>> tasks;
    std::vector<std::shared_ptr<Timer>> timers;
    {
        std::lock_guard lock(core_->mutex);
        tasks.swap(core_->tasks);
        timers.swap(core_->timers);
    }
    // Timers only know the loop weakly; once core_ is gone they count as invalid.
}

RunLoop& RunLoop::main() {
    // Never destroyed: worker threads may still post while the process exits.
    static RunLoop* loop = new RunLoop();
    return *loop;
}

void RunLoop::post(std::function<void()> task) { core_->post(std::move(task)); }

std::function<bool(std::function<void()>)> RunLoop::poster() const {
    std::weak_ptr<detail::LoopCore> weak = core_;
    return [weak](std::function<void()> task) {
        auto core = weak.lock();
        if (!core) return false;
        core->post(std::move(task));
        return true;
    };
}

std::shared_ptr<Timer> RunLoop::after(double seconds, std::function<void()> task) {
    return Timer::schedule(
        seconds, false, [task = std::move(task)](Timer&) { task(); }, *this);
}

namespace {

bool runQueued(detail::LoopCore& core) {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(core.mutex);
        batch.swap(core.tasks);
    }
    for (auto& task : batch) task();
    return !batch.empty();
}

}  // namespace

bool RunLoop::runOnce() {
    bool ran = runQueued(*core_);

    const double current = fnd::steadyNow();
    std::vector<std::tuple<double, std::uint64_t, std::shared_ptr<Timer>>> due;
    {
        std::lock_guard lock(core_->mutex);
        for (const auto& timer : core_->timers) {
            std::lock_guard timerLock(timer->mutex_);
            if (timer->valid_ && timer->fireDate_ <= current) due.emplace_back(timer->fireDate_, timer->order_, timer);
        }
    }
    std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    for (auto& entry : due) {
        // An earlier callback may have invalidated or moved this timer; fireIfDue checks again.
        if (std::get<2>(entry)->fireIfDue(fnd::steadyNow())) {
            ran = true;
            runQueued(*core_);
        }
    }
    return ran;
}

void RunLoop::runUntilIdle() {
    for (int pass = 0; pass < kMaxPassesUntilIdle; ++pass) {
        if (!runOnce()) return;
    }
    fnd::log("run loop still busy after {} passes; something keeps rescheduling itself at once",
             kMaxPassesUntilIdle);
}

bool RunLoop::runUntil(const std::function<bool()>& done, double timeoutSeconds) {
    using Steady = std::chrono::steady_clock;
    const auto deadline = Steady::now() + boundedWait(timeoutSeconds);
    for (;;) {
        runUntilIdle();
        if (done()) return true;
        if (Steady::now() >= deadline) return false;

        std::uint64_t seen = 0;
        {
            std::lock_guard lock(core_->mutex);
            if (!core_->tasks.empty()) continue;
            seen = core_->changes;
        }
        auto until = deadline;
        if (auto next = nextTimerDate())
            until = std::min(until, Steady::now() + boundedWait(*next - fnd::steadyNow()));
        std::unique_lock lock(core_->mutex);
        core_->wakeup.wait_until(lock, until, [&] { return core_->changes != seen; });
    }
}

void RunLoop::advance(double seconds) {
    auto* steady = dynamic_cast<ManualClock*>(&fnd::steadyClock());
    if (!steady) throw std::logic_error("RunLoop::advance needs a ManualClock as the steady clock");
    // The date keeps pace with the time that goes by; a date the test steps alone stays stepped.
    auto* date = dynamic_cast<ManualClock*>(&fnd::clock());
    if (date == steady) date = nullptr;
    const auto moveTo = [&](double time) {
        const double by = time - steady->now();
        steady->setNow(time);
        if (date) date->advanceBy(by);
    };

    const double end = steady->now() + seconds;
    runUntilIdle();
    // Bounds the case of a timer that stays due however often it fires (runUntilIdle logs it).
    for (int stalls = 0; stalls < kMaxPassesUntilIdle;) {
        auto next = nextTimerDate();
        if (!next || *next > end) break;
        if (*next > steady->now()) {
            moveTo(*next);
        } else {
            ++stalls;
        }
        runUntilIdle();
    }
    if (steady->now() < end) moveTo(end);
    runUntilIdle();
}

void RunLoop::run() {
    for (;;) {
        runUntilIdle();
        std::uint64_t seen = 0;
        {
            std::lock_guard lock(core_->mutex);
            if (core_->quitRequested) {
                core_->quitRequested = false;
                return;
            }
            if (!core_->tasks.empty()) continue;
            seen = core_->changes;
        }
        // Any post, timer change or quit after `seen` was read ends the wait.
        auto next = nextTimerDate();
        std::unique_lock lock(core_->mutex);
        core_->wakeup.wait_for(lock, boundedWait(next ? *next - fnd::steadyNow() : 1e7),
                               [&] { return core_->changes != seen || core_->quitRequested; });
    }
}

void RunLoop::quit() {
    std::unique_lock lock(core_->mutex);
    core_->quitRequested = true;
    ++core_->changes;
    auto handler = core_->wakeHandler;
    lock.unlock();
    core_->wakeup.notify_all();
    if (handler) (*handler)();
}

std::optional<double> RunLoop::nextTimerDate() const {
    std::optional<double> earliest;
    std::lock_guard lock(core_->mutex);
    for (const auto& timer : core_->timers) {
        std::lock_guard timerLock(timer->mutex_);
        if (!timer->valid_ || timer->fireDate_ >= Timer::distantFuture) continue;
        if (!earliest || timer->fireDate_ < *earliest) earliest = timer->fireDate_;
    }
    return earliest;
}

void RunLoop::setWakeHandler(std::function<void()> handler) {
    std::lock_guard lock(core_->mutex);
    core_->wakeHandler = handler ? std::make_shared<const std::function<void()>>(std::move(handler)) : nullptr;
}

bool RunLoop::isCurrentThread() const { return core_->owner == std::this_thread::get_id(); }

}  // namespace fnd
