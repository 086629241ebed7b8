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

double ManualClock::now() const { return now_.load(); }

void ManualClock::setNow(double date) { now_.store(date); }

void ManualClock::advanceBy(double seconds) {
    double current = now_.load();
    while (!now_.compare_exchange_weak(current, current + seconds)) {
    }
}

namespace {

struct ClockSlot {
    std::mutex mutex;
    std::shared_ptr<Clock> current = std::make_shared<RealClock>();
    // Clocks that were replaced; kept so that references handed out by clock() stay valid.
    std::vector<std::shared_ptr<Clock>> retired;
    std::atomic<Clock*> fast{current.get()};
};

ClockSlot& slot() {
    static ClockSlot s;
    return s;
}

}  // namespace

Clock& clock() { return *slot().fast.load(std::memory_order_acquire); }

void setClock(std::shared_ptr<Clock> c) {
    ClockSlot& s = slot();
    std::lock_guard lock(s.mutex);
    if (!c) c = std::make_shared<RealClock>();
    if (c == s.current) return;
    s.retired.push_back(s.current);
    s.current = std::move(c);
    s.fast.store(s.current.get(), std::memory_order_release);
}

double now() { return clock().now(); }

}  // namespace fnd
