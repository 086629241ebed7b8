#pragma once
// The run loop of a thread: a FIFO of posted tasks and a set of timers on the steady clock.
//
// All of the program's own logic runs on the main loop. Other threads hand work to it with post().
// Timers keep time on the steady clock (fnd::steadyClock()), never on the date, so a step of the
// machine's date moves none of them; with a ManualClock as the steady clock nothing becomes due
// until a test moves it, for example through advance().

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace fnd {

class Timer;
namespace detail {
struct LoopCore;
}

class RunLoop {
public:
    // A loop owned by the constructing thread. The main loop is made by main().
    RunLoop();
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // The main thread's loop: the thread that first calls main() owns it. It lives until the process
    // ends, so worker threads may post to it at any time.
    static RunLoop& main();

    // Thread-safe, FIFO. The task never runs inside post(); it runs on the loop's next pass.
    void post(std::function<void()> task);

    // A function that posts to this loop while the loop exists and answers false once it is gone;
    // for code that may outlive the loop it reports to.
    std::function<bool(std::function<void()>)> poster() const;

    // A one-shot timer on this loop, due `seconds` from now on the steady clock.
    std::shared_ptr<Timer> after(double seconds, std::function<void()> task);

    // One pass without waiting: the tasks queued when the pass starts, then every due timer once, in
    // fire-date order, each followed by the tasks it posted. True when anything ran.
    bool runOnce();

    // Passes until nothing more is ready. A task or timer that keeps rescheduling itself at once is
    // cut off after a bounded number of passes (and logged) instead of hanging the caller.
    void runUntilIdle();

    // Runs the loop and waits (real time) for work posted from other threads until done() is true or
    // the timeout has passed. True when done() became true.
    bool runUntil(const std::function<bool()>& done, double timeoutSeconds);

    // Manual clock only: moves the steady clock forward by `seconds`, stopping at each due timer in
    // fire-date order with the clock set to that timer's date, firing it and running the tasks it
    // posts, then moves on to the end. A manual date (fnd::clock()) that is not the steady clock
    // itself is moved by as much at each stop, so dates keep pace. Throws std::logic_error when the
    // steady clock is not a ManualClock.
    void advance(double seconds);

    // The program's loop: runs everything that is ready, then sleeps until a post, a timer change or
    // the next timer date. quit() (from any thread, or from a task) makes run() return.
    void run();
    void quit();

    // The earliest time (on the steady clock) at which a scheduled timer is due; none when no timer
    // is scheduled (paused timers, at the distant future, do not count).
    std::optional<double> nextTimerDate() const;

    // Called (from any thread) when a post arrives, or a timer changes from another thread, so that a
    // shell waiting in its own event wait can wake and run the loop. Empty to remove.
    void setWakeHandler(std::function<void()> handler);

    bool isCurrentThread() const;

private:
    friend class Timer;
    std::shared_ptr<detail::LoopCore> core_;
};

}  // namespace fnd

#include "platform/foundation/Timer.h"
