#pragma once
// Pausing and resuming a repeating timer by moving its next fire date. An invalidated timer (or
// none) is left alone.

#include <memory>

namespace fnd {
class Timer;
}

namespace zt {

class TimerAddition {
public:
    // The next fire date becomes the distant future.
    static void pauseTimer(const std::shared_ptr<fnd::Timer>& timer);
    // The next fire date becomes now.
    static void resumeTimer(const std::shared_ptr<fnd::Timer>& timer);
    // The next fire date becomes now plus the interval.
    static void resumeTimerAfterTimeInterval(const std::shared_ptr<fnd::Timer>& timer, double interval);
};

}  // namespace zt
