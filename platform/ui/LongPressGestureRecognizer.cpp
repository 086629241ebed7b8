/*
 * Turns raw touch callbacks into a long-press gesture. touchesBegan starts a one-shot timer once
 * exactly the required number of touches are down, and the timer moves the recognizer to began.
 * touchesMoved fails it if the centroid drifts too far while the timer is still pending, and
 * reports changed once it has begun. Lifting ends a begun press and fails one that is still
 * possible. Every exit path calls stopTimer, so a pending timer never fires into a finished or
 * reset recognizer.
 */
#include "platform/ui/LongPressGestureRecognizer.h"

#include "platform/foundation/Timer.h"

#include <cmath>

namespace ui {

LongPressGestureRecognizer::~LongPressGestureRecognizer() { stopTimer(); }

void LongPressGestureRecognizer::stopTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void LongPressGestureRecognizer::touchesBegan(const TouchSet&, const Event&) {
    if (state() != GestureState::possible) return;
    // A setting below 1 counts as 1, so zero or a negative value still needs one finger.
    const std::size_t required = std::size_t(std::max(1, numberOfTouchesRequired));
    if (touches().size() > required) {
        stopTimer();
        setState(GestureState::failed);
        return;
    }
    if (touches().size() < required) return;
    start_ = centroidInWindow();
    stopTimer();
    // The timer keeps only a weak reference, so a recognizer destroyed before it fires is skipped
    // rather than touched.
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    timer_ = fnd::Timer::schedule(minimumPressDuration, false, [weak](fnd::Timer&) {
        auto self = std::static_pointer_cast<LongPressGestureRecognizer>(weak.lock());
        if (!self) return;
        self->timer_.reset();
        // Begins only if the press is still possible and fingers are still down when the duration
        // runs out.
        if (self->state() == GestureState::possible && !self->touches().empty()) self->setState(GestureState::began);
    });
}

void LongPressGestureRecognizer::touchesMoved(const TouchSet&, const Event&) {
    if (state() == GestureState::possible) {
        const gfx::Point c = centroidInWindow();
        if (timer_ && std::hypot(c.x - start_.x, c.y - start_.y) > allowableMovement) {
            stopTimer();
            setState(GestureState::failed);
        }
    } else if (state() == GestureState::began || state() == GestureState::changed) {
        setState(GestureState::changed);
    }
}

void LongPressGestureRecognizer::touchesEnded(const TouchSet&, const Event&) {
    stopTimer();
    if (state() == GestureState::began || state() == GestureState::changed) {
        setState(GestureState::ended);
    } else if (state() == GestureState::possible) {
        setState(GestureState::failed);
    }
}

void LongPressGestureRecognizer::touchesCancelled(const TouchSet& touches, const Event& event) {
    stopTimer();
    GestureRecognizer::touchesCancelled(touches, event);
}

void LongPressGestureRecognizer::reset() {
    stopTimer();
    GestureRecognizer::reset();
}

}  // namespace ui
