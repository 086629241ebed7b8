/*
 * Records the touch centroid and the time when the fingers go down. On each move or lift it checks
 * whether the travel since then qualifies in any allowed direction. A stroke that qualifies while
 * still moving is recognised at once, and a stroke that has not qualified when a finger lifts
 * fails.
 */
#include "platform/ui/SwipeGestureRecognizer.h"

#include <cmath>

namespace ui {

void SwipeGestureRecognizer::touchesBegan(const TouchSet&, const Event& event) {
    // More fingers than required (with a minimum of one) fails the gesture. Each accepted
    // touch-down restarts the stroke from the current centroid.
    if (touches().size() > std::size_t(std::max(1, numberOfTouchesRequired))) {
        setState(GestureState::failed);
        return;
    }
    start_ = centroidInWindow();
    startTime_ = event.timestamp();
}

bool SwipeGestureRecognizer::strokeDone(double now) const {
    if (touches().size() != std::size_t(std::max(1, numberOfTouchesRequired))) return false;
    const gfx::Point moved = centroidInWindow() - start_;
    struct Axis {
        SwipeDirection dir;
        double along;
        double across;
    };
    // Each allowed direction is measured as distance along it and drift across it. For example, a
    // move of (80, 30) tested as right is 80 along and 30 across, and it passes because 30 is
    // under 40.
    const Axis axes[] = {{SwipeDirection::right, moved.x, moved.y},
                         {SwipeDirection::left, -moved.x, moved.y},
                         {SwipeDirection::down, moved.y, moved.x},
                         {SwipeDirection::up, -moved.y, moved.x}};
    const double elapsed = now - startTime_;
    for (const auto& a : axes) {
        if ((unsigned(direction) & unsigned(a.dir)) == 0) continue;
        if (a.along < minimumDistance) continue;
        // Mostly along the direction: the sideways drift stays under half the stroke.
        if (std::fabs(a.across) > a.along / 2) continue;
        // Zero elapsed time skips the speed check. Otherwise speed is distance over time: 80
        // points in 0.25 s is 320 points per second.
        if (elapsed > 0 && a.along / elapsed < minimumVelocity) continue;
        return true;
    }
    return false;
}

void SwipeGestureRecognizer::touchesMoved(const TouchSet&, const Event& event) {
    if (state() == GestureState::possible && strokeDone(event.timestamp())) setState(GestureState::recognized);
}

void SwipeGestureRecognizer::touchesEnded(const TouchSet&, const Event& event) {
    if (state() != GestureState::possible) return;
    setState(strokeDone(event.timestamp()) ? GestureState::recognized : GestureState::failed);
}

void SwipeGestureRecognizer::reset() {
    start_ = {};
    startTime_ = 0;
    GestureRecognizer::reset();
}

}  // namespace ui
