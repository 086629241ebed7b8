#include "platform/foundation/Timer.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/LoopCore.h"

#include <algorithm>
#include <cmath>

namespace fnd {

Timer::Timer(Key, double interval, bool repeats, std::function<void(Timer&)> fire)
    : interval_(repeats ? std::max(interval, minimumInterval) : interval),
      repeats_(repeats),
      fire_(std::make_shared<const std::function<void(Timer&)>>(std::move(fire))) {}

std::shared_ptr<Timer> Timer::schedule(double interval, bool repeats, std::function<void(Timer&)> fire,
                                       RunLoop& loop) {
    auto timer = std::make_shared<Timer>(Key{}, interval, repeats, std::move(fire));
    timer->fireDate_ = fnd::steadyNow() + std::max(timer->interval_, 0.0);
    timer->loop_ = loop.core_;
    loop.core_->addTimer(timer);
    return timer;
}

void Timer::invalidate() {
    std::shared_ptr<const std::function<void(Timer&)>> released;  // dropped outside the lock
    std::shared_ptr<detail::LoopCore> loop;
    {
        std::lock_guard lock(mutex_);
        if (!valid_) return;
        valid_ = false;
        released = std::move(fire_);
        loop = loop_.lock();
    }
    if (loop) loop->removeTimer(this);
}

bool Timer::isValid() const {
    std::lock_guard lock(mutex_);
    return valid_ && !loop_.expired();
}

double Timer::fireDate() const {
    std::lock_guard lock(mutex_);
    return fireDate_;
}

void Timer::setFireDate(double date) {
    std::shared_ptr<detail::LoopCore> loop;
    {
        std::lock_guard lock(mutex_);
        if (!valid_) return;
        fireDate_ = date;
        ++generation_;
        loop = loop_.lock();
    }
    if (loop) loop->timerChanged();
}

void Timer::pause() { setFireDate(distantFuture); }

void Timer::resume() { setFireDate(fnd::steadyNow()); }

void Timer::resumeAfter(double seconds) { setFireDate(fnd::steadyNow() + seconds); }

double Timer::interval() const { return interval_; }

bool Timer::repeats() const { return repeats_; }

void Timer::fire() {
    std::shared_ptr<const std::function<void(Timer&)>> callback;
    {
        std::lock_guard lock(mutex_);
        if (!valid_) return;
        callback = fire_;
    }
    (*callback)(*this);
    if (!repeats_) invalidate();
}

double Timer::nextDateAfter(double fireDate, double interval, double now) {
    double next = fireDate + interval;
    if (next > now) return next;
    // Late: skip the missed intervals. From the distant past there is no grid worth keeping (and the
    // arithmetic would lose precision), so the interval counts from now.
    if (fireDate <= distantPast) return now + interval;
    double missed = std::floor((now - fireDate) / interval) + 1;
    next = fireDate + missed * interval;
    return next > now ? next : now + interval;
}

bool Timer::fireIfDue(double now) {
    std::shared_ptr<const std::function<void(Timer&)>> callback;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(mutex_);
        if (!valid_ || fireDate_ > now) return false;
        callback = fire_;
        // The next date is set before the callback so that the callback may move it, or invalidate.
        if (repeats_) fireDate_ = nextDateAfter(fireDate_, interval_, now);
        generation = generation_;
    }
    (*callback)(*this);
    if (!repeats_) {
        bool rescheduled = false;
        {
            std::lock_guard lock(mutex_);
            rescheduled = generation_ != generation;
        }
        // A one-shot is done once it has fired, unless its callback gave it a new date.
        if (!rescheduled) invalidate();
    }
    return true;
}

}  // namespace fnd
