/*
 * Tracks the centroid of the fingers in window coordinates and turns it into a drag's translation
 * and velocity. touchesBegan sets or shifts start_. touchesMoved updates velocity_ from each step
 * and begins the gesture once the centroid is hysteresis points from start_. touchesEnded ends or
 * fails it once fewer than minimumNumberOfTouches fingers remain down. The getters convert the
 * stored window vectors into a view's coordinates, and reset clears this state for the next
 * gesture.
 */
#include "platform/ui/PanGestureRecognizer.h"

#include "platform/ui/View.h"

#include <cmath>

namespace ui {
namespace {

constexpr double kRestBeforeLift = 0.1;  // seconds without movement that cancel the velocity

// A vector in window coordinates as seen in the view's coordinates.
gfx::Point vectorInView(gfx::Point v, const View* view) {
    if (!view) return v;
    // Converting both ends and subtracting cancels the view's position, so only the difference
    // between the two points is kept.
    const gfx::Point a = view->convertPointFrom({0, 0}, nullptr);
    const gfx::Point b = view->convertPointFrom(v, nullptr);
    return b - a;
}

gfx::Point vectorFromView(gfx::Point v, const View* view) {
    if (!view) return v;
    const gfx::Point a = view->convertPointTo({0, 0}, nullptr);
    const gfx::Point b = view->convertPointTo(v, nullptr);
    return b - a;
}

}  // namespace

gfx::Point PanGestureRecognizer::translationInView(const View* view) const {
    return vectorInView(last_ - start_, view);
}

void PanGestureRecognizer::setTranslation(gfx::Point translation, const View* view) {
    // Moves start_ so that translationInView(view) reads back the given value; setting zero puts
    // start_ at the last centroid.
    start_ = last_ - vectorFromView(translation, view);
}

gfx::Point PanGestureRecognizer::velocityInView(const View* view) const { return vectorInView(velocity_, view); }

void PanGestureRecognizer::touchesBegan(const TouchSet&, const Event& event) {
    const gfx::Point c = centroidInWindow();
    if (lastCount_ == 0) {
        start_ = c;
    } else {
        // Another finger moves the centroid, not the content.
        start_ = start_ + (c - last_);
    }
    last_ = c;
    lastTime_ = event.timestamp();
    lastCount_ = touches().size();
    // More fingers than allowed fail a drag that has not begun and end one that has; a maximum
    // below 1 counts as 1.
    if (touches().size() > std::size_t(std::max(1, maximumNumberOfTouches))) {
        if (state() == GestureState::possible) {
            setState(GestureState::failed);
        } else {
            setState(GestureState::ended);
        }
    }
}

void PanGestureRecognizer::touchesMoved(const TouchSet&, const Event& event) {
    const gfx::Point c = centroidInWindow();
    const double dt = event.timestamp() - lastTime_;
    // Velocity comes from this step alone: 12 points right in 0.02 s gives 600 points per second;
    // two events with the same timestamp give zero instead of dividing by zero.
    velocity_ = dt > 0 ? gfx::Point{(c.x - last_.x) / dt, (c.y - last_.y) / dt} : gfx::Point{};
    last_ = c;
    lastTime_ = event.timestamp();
    if (state() == GestureState::possible) {
        // With too few fingers the gesture stays possible, while last_ and velocity_ still follow
        // the centroid.
        if (touches().size() < std::size_t(std::max(1, minimumNumberOfTouches))) return;
        const gfx::Point moved = c - start_;
        // Straight-line distance from start_: 6 right and 8 down make 10 and begin the drag.
        if (std::hypot(moved.x, moved.y) >= hysteresis) setState(GestureState::began);
    } else if (state() == GestureState::began || state() == GestureState::changed) {
        setState(GestureState::changed);
    }
}

void PanGestureRecognizer::touchesEnded(const TouchSet&, const Event& event) {
    const gfx::Point c = centroidInWindow();
    const double dt = event.timestamp() - lastTime_;
    if (dt > 0) {
        // A lift at a new spot sets the velocity from that last step; a lift at the same spot
        // keeps the last move's velocity unless it comes at least 0.1 s later.
        if (c != last_) {
            velocity_ = {(c.x - last_.x) / dt, (c.y - last_.y) / dt};
        } else if (dt >= kRestBeforeLift) {
            velocity_ = {};  // the finger rested before it lifted: no fling
        }
        lastTime_ = event.timestamp();
    }
    last_ = c;
    // Touches whose phase is ended or cancelled are not counted as still down.
    std::size_t down = 0;
    for (const auto& t : touches()) {
        if (t->phase() != TouchPhase::ended && t->phase() != TouchPhase::cancelled) ++down;
    }
    // Enough fingers remain to keep dragging, so the state is left as it is.
    if (down >= std::size_t(std::max(1, minimumNumberOfTouches))) return;
    if (state() == GestureState::began || state() == GestureState::changed) {
        setState(GestureState::ended);
    } else if (state() == GestureState::possible) {
        setState(GestureState::failed);
    }
}

void PanGestureRecognizer::reset() {
    // lastCount_ back at 0 makes the next touchesBegan set start_ afresh instead of shifting it.
    start_ = last_ = velocity_ = {};
    lastTime_ = 0;
    lastCount_ = 0;
    GestureRecognizer::reset();
}

}  // namespace ui
