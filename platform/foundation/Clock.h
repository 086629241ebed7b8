#pragma once
// All time in the program goes through two process clocks, so that tests can stop time and move it by
// hand: the date (clock(), double seconds since 1970-01-01 UTC), which is what is shown and stamped,
// and the steady clock (steadyClock()), on which timers, time-outs, animations and every other
// measure of time gone by run, so that a step of the machine's date holds or hastens none of them.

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

// Seconds since an arbitrary start, moving only at the pace of real time: a change of the machine's
// date does not move it. For deadlines and for offsets learned against another machine's clock.
class RealSteadyClock : public Clock {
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

// The process clock, the date (real unless a test installed another). A clock of either kind that is
// replaced stays alive until the process ends, so a reference obtained earlier never dangles.
Clock& clock();
// Installs the process clock; nullptr restores the real clock.
void setClock(std::shared_ptr<Clock> c);
// clock().now()
double now();

// The process's steady clock: the one a test installed with setSteadyClock(); else the process
// clock itself when that is a ManualClock, so that a test moving its manual clock moves timers too;
// else RealSteadyClock. A test steps the date alone by installing a steady ManualClock of its own.
Clock& steadyClock();
// Installs the steady clock; nullptr goes back to following a manual process clock, or the real one.
void setSteadyClock(std::shared_ptr<Clock> c);
// steadyClock().now()
double steadyNow();

}  // namespace fnd
