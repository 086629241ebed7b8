/*
 * Forwards pause, resume and delayed resume to the timer's own methods, doing nothing when the
 * pointer is null.
 */
#include "common/TimerAddition.h"

#include "platform/foundation/Timer.h"

namespace zt {

void TimerAddition::pauseTimer(const std::shared_ptr<fnd::Timer>& timer) {
    if (timer) timer->pause();
}

void TimerAddition::resumeTimer(const std::shared_ptr<fnd::Timer>& timer) {
    if (timer) timer->resume();
}

void TimerAddition::resumeTimerAfterTimeInterval(const std::shared_ptr<fnd::Timer>& timer, double interval) {
    if (timer) timer->resumeAfter(interval);
}

}  // namespace zt
