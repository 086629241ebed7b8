#pragma once
// All time in the program goes through one process clock, so that tests can stop time and move it by
// hand. Time is double seconds since 1970-01-01 UTC.

#include <atomic>
#include <memory>

namespace fnd {

class Clock {
public:
    virtual ~Clock();
    virtual double now() const = 0;
};

// The wall clock of the machine.
class RealClock : public Clock {
public:
    double now() const override;
};

// A clock that never moves by itself; tests set or advance it. Safe to read from any thread.
class ManualClock : public Clock {
public:
    static constexpr double defaultStart = 1767225600.0;  // 2026-01-01 00:00:00 UTC

    explicit ManualClock(double start = defaultStart);
    double now() const override;
    void setNow(double date);
    void advanceBy(double seconds);

private:
    std::atomic<double> now_;
};

// The process clock (real unless a test installed another). A clock that is replaced stays alive
// until the process ends, so a reference obtained earlier never dangles.
Clock& clock();
// Installs the process clock; nullptr restores the real clock.
void setClock(std::shared_ptr<Clock> c);
// clock().now()
double now();

}  // namespace fnd
