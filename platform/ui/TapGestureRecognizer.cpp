/*
 * Recognises a series of taps by following the touches the recogniser base class delivers.
 * touchesBegan records where each finger came down and fails on too many fingers, or on a later
 * tap that lands too far from the first. touchesMoved fails once a finger slides too far.
 * touchesEnded waits until every finger has lifted, checks the finger count, and counts the tap.
 * The series is recognised once enough taps are counted; otherwise a one-shot timer fails it
 * unless a new touch arrives first. reset stops that timer and clears the counts before the base
 * reset.
 */
#include "platform/ui/TapGestureRecognizer.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Timer.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {
double distance(gfx::Point a, gfx::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

TapGestureRecognizer::~TapGestureRecognizer() { stopWaiting(); }

void TapGestureRecognizer::stopWaiting() {
    if (waiting_) waiting_->invalidate();
    waiting_.reset();
}

void TapGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event) {
    // A new touch cancels the pending failure timer, since the next tap of the series has begun.
    stopWaiting();
    if (tapsDone_ > 0 && starts_.empty() && event.timestamp() - lastLiftTime_ > maximumTapInterval) {
        // The wait ran out without the run loop noticing: this is a new series.
        tapsDone_ = 0;
        touchesThisTap_ = 0;
    }
    for (const auto& t : touches) starts_.push_back({t.get(), t->locationInWindow()});
    // Keeps the largest number of fingers seen during this tap, so a finger added later still
    // counts; with two fingers required, a third finger gives 3 > 2 and fails.
    touchesThisTap_ = std::max(touchesThisTap_, starts_.size());
    // A required count of zero or below is treated as one.
    if (touchesThisTap_ > std::size_t(std::max(1, numberOfTouchesRequired))) {
        setState(GestureState::failed);
        return;
    }
    const gfx::Point here = centroidInWindow();
    if (tapsDone_ == 0) {
        firstTapLocation_ = here;
    } else if (distance(here, firstTapLocation_) > maximumTapDistance) {
        setState(GestureState::failed);
    }
}

void TapGestureRecognizer::touchesMoved(const TouchSet& touches, const Event&) {
    for (const auto& t : touches) {
        auto it = std::find_if(starts_.begin(), starts_.end(), [&](const auto& s) { return s.first == t.get(); });
        if (it != starts_.end() && distance(it->second, t->locationInWindow()) > allowableMovement) {
            setState(GestureState::failed);
            return;
        }
    }
}

void TapGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event) {
    // The end positions are checked for movement too, so a slide that happens just before the lift
    // still fails.
    touchesMoved(touches, event);
    if (state() != GestureState::possible) return;
    // Looks at every tracked touch, not only those ending now, so a tap completes only when the
    // last finger lifts.
    const bool allLifted = std::all_of(this->touches().begin(), this->touches().end(), [](const auto& t) {
        return t->phase() == TouchPhase::ended || t->phase() == TouchPhase::cancelled;
    });
    if (!allLifted) return;
    const bool rightCount = touchesThisTap_ == std::size_t(std::max(1, numberOfTouchesRequired));
    // Clears the per-tap bookkeeping before any outcome, so the next tap starts fresh.
    starts_.clear();
    touchesThisTap_ = 0;
    if (!rightCount) {
        setState(GestureState::failed);
        return;
    }
    ++tapsDone_;
    // With two taps required, the first lift gives 1 and starts the timer; the second lift gives 2
    // and recognises.
    if (tapsDone_ >= std::max(1, numberOfTapsRequired)) {
        setState(GestureState::recognized);
        return;
    }
    lastLiftTime_ = event.timestamp();
    // The timer holds only a weak reference, so a pending wait does not keep the recogniser alive.
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    waiting_ = fnd::Timer::schedule(maximumTapInterval, false, [weak](fnd::Timer&) {
        auto self = std::static_pointer_cast<TapGestureRecognizer>(weak.lock());
        // Does nothing if a new tap is already under way or the state has left possible.
        if (!self || self->state() != GestureState::possible || !self->starts_.empty()) return;
        self->waiting_.reset();
        self->setState(GestureState::failed);
    });
}

void TapGestureRecognizer::reset() {
    stopWaiting();
    tapsDone_ = 0;
    touchesThisTap_ = 0;
    starts_.clear();
    GestureRecognizer::reset();
}

}  // namespace ui
