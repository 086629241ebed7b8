#pragma once
// Timers on a run loop and the steady clock (fnd::steadyClock()).
//
// A scheduled timer is kept by its loop until it is invalidated (or, for a one-shot, until it has
// fired), so callers may drop their shared_ptr. Fire dates are times on the steady clock, not dates,
// so a step of the machine's date neither holds a timer nor fires it early. Pausing and resuming move
// the fire date: the distant future pauses, the distant past fires at the loop's next pass and then
// every interval.
// A repeating timer that fires late skips the intervals it missed: its next date is the first date
// after now on its own grid of intervals, so a late timer fires once, never in a burst.

#include "platform/foundation/RunLoop.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace fnd {

class Timer {
    struct Key {};

public:
    // Beyond any time the steady clock (or a test's manual one) reaches: the pause and fire-at-once
    // sentinels.
    static constexpr double distantFuture = 64092211200.0;   // 4001-01-01 00:00:00 UTC
    static constexpr double distantPast = -62135769600.0;    // 0001-01-01 00:00:00 UTC
    // Shortest interval of a repeating timer; a shorter one (or zero) is raised to it.
    static constexpr double minimumInterval = 0.0001;

    // Schedules a timer due `interval` seconds from now on `loop`.
    static std::shared_ptr<Timer> schedule(double interval, bool repeats, std::function<void(Timer&)> fire,
                                           RunLoop& loop = RunLoop::main());

    // The target is kept weakly: once it is gone the timer invalidates itself at its next fire and
    // calls nothing. The method may be one of a base class of the target.
    template <class T, class Base>
        requires std::derived_from<T, Base>
    static std::shared_ptr<Timer> schedule(double interval, bool repeats, const std::shared_ptr<T>& target,
                                           void (Base::*method)(Timer&), RunLoop& loop = RunLoop::main()) {
        std::weak_ptr<T> weak = target;
        return schedule(
            interval, repeats,
            [weak, method](Timer& timer) {
                if (auto strong = weak.lock()) {
                    ((*strong).*method)(timer);
                } else {
                    timer.invalidate();
                }
            },
            loop);
    }

    Timer(Key, double interval, bool repeats, std::function<void(Timer&)> fire);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Removes the timer from its loop and releases its callback. Safe inside its own callback.
    void invalidate();
    bool isValid() const;

    // A time on the steady clock (fnd::steadyNow()), or one of the two sentinels above.
    double fireDate() const;
    // `date` on the steady clock, or a sentinel. Does nothing to an invalidated timer.
    void setFireDate(double date);
    // Moves the fire date to the distant future, now, or now + seconds on the steady clock; nothing
    // once invalidated.
    void pause();
    void resume();
    void resumeAfter(double seconds);

    double interval() const;
    bool repeats() const;

    // Fires now without changing the schedule; a one-shot is then invalidated. Nothing once invalidated.
    void fire();

private:
    friend class RunLoop;
    friend struct detail::LoopCore;
    // Fires the timer when it is valid and due at `now` (steady); the loop's path. True when it fired.
    bool fireIfDue(double now);
    static double nextDateAfter(double fireDate, double interval, double now);

    mutable std::mutex mutex_;
    double fireDate_ = 0;
    const double interval_;
    const bool repeats_;
    bool valid_ = true;
    std::uint64_t generation_ = 0;  // bumped by every change of the fire date
    std::uint64_t order_ = 0;       // breaks ties between timers due at the same date
    std::shared_ptr<const std::function<void(Timer&)>> fire_;
    std::weak_ptr<detail::LoopCore> loop_;
};

}  // namespace fnd
