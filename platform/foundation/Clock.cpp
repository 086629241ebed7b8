#include "platform/foundation/Clock.h"

#include <chrono>
#include <mutex>
#include <vector>

namespace fnd {

Clock::~Clock() = default;

double RealClock::now() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

ManualClock::ManualClock(double start) : now_(start) {}

double RealSteadyClock::now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double ManualClock::now() const { return now_.load(); }

void ManualClock::setNow(double date) { now_.store(date); }

void ManualClock::advanceBy(double seconds) {
    double current = now_.load();
    while (!now_.compare_exchange_weak(current, current + seconds)) {
    }
}

namespace {

// Both slots in one place, so that installing either recomputes the steady clock under one lock.
// Readers only load a fast pointer.
struct Clocks {
    std::mutex mutex;
    const std::shared_ptr<Clock> realWall = std::make_shared<RealClock>();
    const std::shared_ptr<Clock> realSteady = std::make_shared<RealSteadyClock>();
    std::shared_ptr<Clock> wall = realWall;
    std::shared_ptr<Clock> steadyInstalled;  // none: follow a manual date, else the real steady clock
    // Clocks that were replaced; kept so that references handed out earlier stay valid.
    std::vector<std::shared_ptr<Clock>> retired;
    std::atomic<Clock*> wallFast{wall.get()};
    std::atomic<Clock*> steadyFast{realSteady.get()};

    // Needs the lock.
    void publish() {
        Clock* steady = steadyInstalled.get();
        // A test that moves a manual date by hand and has no steady clock of its own means time
        // itself to move: timers go with it.
        if (!steady) steady = dynamic_cast<ManualClock*>(wall.get()) ? wall.get() : realSteady.get();
        wallFast.store(wall.get(), std::memory_order_release);
        steadyFast.store(steady, std::memory_order_release);
    }

    void install(std::shared_ptr<Clock>& slot, std::shared_ptr<Clock> c) {
        std::lock_guard lock(mutex);
        if (c == slot) return;
        if (slot && slot != realWall) retired.push_back(slot);
        slot = std::move(c);
        publish();
    }
};

Clocks& clocks() {
    static Clocks c;
    return c;
}

}  // namespace

Clock& clock() { return *clocks().wallFast.load(std::memory_order_acquire); }

void setClock(std::shared_ptr<Clock> c) {
    auto& all = clocks();
    all.install(all.wall, c ? std::move(c) : all.realWall);
}

double now() { return clock().now(); }

Clock& steadyClock() { return *clocks().steadyFast.load(std::memory_order_acquire); }

void setSteadyClock(std::shared_ptr<Clock> c) {
    auto& all = clocks();
    all.install(all.steadyInstalled, std::move(c));
}

double steadyNow() { return steadyClock().now(); }

}  // namespace fnd
