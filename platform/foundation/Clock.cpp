#include "platform/foundation/Clock.h"

#include <chrono>
#include <functional>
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

struct ClockSlot {
    explicit ClockSlot(std::shared_ptr<Clock> real) : current(std::move(real)), fast(current.get()) {}

    void install(std::shared_ptr<Clock> c, const std::function<std::shared_ptr<Clock>()>& makeReal) {
        std::lock_guard lock(mutex);
        if (!c) c = makeReal();
        if (c == current) return;
        retired.push_back(current);
        current = std::move(c);
        fast.store(current.get(), std::memory_order_release);
    }

    std::mutex mutex;
    std::shared_ptr<Clock> current;
    // Clocks that were replaced; kept so that references handed out earlier stay valid.
    std::vector<std::shared_ptr<Clock>> retired;
    std::atomic<Clock*> fast;
};

ClockSlot& wallSlot() {
    static ClockSlot s{std::make_shared<RealClock>()};
    return s;
}

ClockSlot& steadySlot() {
    static ClockSlot s{std::make_shared<RealSteadyClock>()};
    return s;
}

}  // namespace

Clock& clock() { return *wallSlot().fast.load(std::memory_order_acquire); }

void setClock(std::shared_ptr<Clock> c) {
    wallSlot().install(std::move(c), [] { return std::make_shared<RealClock>(); });
}

double now() { return clock().now(); }

Clock& steadyClock() { return *steadySlot().fast.load(std::memory_order_acquire); }

void setSteadyClock(std::shared_ptr<Clock> c) {
    steadySlot().install(std::move(c), [] { return std::make_shared<RealSteadyClock>(); });
}

double steadyNow() { return steadyClock().now(); }

}  // namespace fnd
