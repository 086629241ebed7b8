/*
 * Measures a two-finger pinch from the distance between the first two touches, in window
 * coordinates. touchesBegan records that distance when the second finger lands. touchesMoved
 * begins the gesture once the distance has changed by hysteresis points, then derives scale from
 * baseScale_ and baseDistance_. setScale rebases both, so later scales are relative to the present
 * spread. A third finger, or any finger lifting, ends the gesture, or fails it if it never began.
 */
#include "platform/ui/PinchGestureRecognizer.h"

#include <cmath>

namespace ui {

double PinchGestureRecognizer::fingerDistance() const {
    if (touches().size() < 2) return 0;
    const gfx::Point a = touches()[0]->locationInWindow();
    const gfx::Point b = touches()[1]->locationInWindow();
    return std::hypot(a.x - b.x, a.y - b.y);
}

void PinchGestureRecognizer::setScale(double scale) {
    baseScale_ = scale;
    scale_ = scale;
    const double d = fingerDistance();
    if (d > 0) baseDistance_ = d;
}

void PinchGestureRecognizer::touchesBegan(const TouchSet&, const Event& event) {
    if (touches().size() > 2) {
        // A third finger fails a pinch that has not begun and ends one in progress.
        setState(state() == GestureState::possible ? GestureState::failed : GestureState::ended);
        return;
    }
    if (touches().size() == 2 && state() == GestureState::possible) {
        initialDistance_ = fingerDistance();
        lastTime_ = event.timestamp();
    }
}

void PinchGestureRecognizer::touchesMoved(const TouchSet&, const Event& event) {
    if (touches().size() != 2) return;
    const double d = fingerDistance();
    if (state() == GestureState::possible) {
        // Fingers 100 points apart must reach 92 or 108 before the pinch begins.
        if (initialDistance_ <= 0 || std::fabs(d - initialDistance_) < hysteresis) return;
        baseDistance_ = initialDistance_;
        baseScale_ = 1;
    }
    if (baseDistance_ <= 0) return;
    // Scale follows the spread: base 100, now 150 and base scale 1 give 1.5; after setScale(1) at
    // 150, a spread of 300 gives 2.
    const double next = baseScale_ * d / baseDistance_;
    const double dt = event.timestamp() - lastTime_;
    // Change in scale per second since the last step: 1.0 to 1.2 in 0.1 s gives 2.
    velocity_ = dt > 0 ? (next - scale_) / dt : 0;
    scale_ = next;
    lastTime_ = event.timestamp();
    setState(state() == GestureState::possible ? GestureState::began : GestureState::changed);
}

void PinchGestureRecognizer::touchesEnded(const TouchSet&, const Event&) {
    if (state() == GestureState::began || state() == GestureState::changed) {
        setState(GestureState::ended);
    } else if (state() == GestureState::possible) {
        setState(GestureState::failed);
    }
}

void PinchGestureRecognizer::reset() {
    scale_ = 1;
    velocity_ = 0;
    initialDistance_ = baseDistance_ = 0;
    baseScale_ = 1;
    lastTime_ = 0;
    GestureRecognizer::reset();
}

}  // namespace ui
