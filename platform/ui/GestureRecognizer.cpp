/*
 * Holds the state machine shared by recognisers. For each touch step the window calls deliver()
 * per phase, then finishStep(), which drops lifted touches and resets a finished recogniser once
 * it has no touches left. Subclasses move the state through setState(). On the first move out of
 * possible it checks allowedToBegin() and tells the touches' window; it runs a copy of the actions
 * for every state except possible and failed. lastCentroid_ keeps the last location so queries
 * still answer once the fingers have lifted.
 */
#include "platform/ui/GestureRecognizer.h"

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {

GestureRecognizer::GestureRecognizer(Action action) { addAction(std::move(action)); }

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::addAction(Action action) {
    // Empty actions are dropped.
    if (action) actions_.push_back(std::move(action));
}

void GestureRecognizer::removeAllActions() { actions_.clear(); }

void GestureRecognizer::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    if (!enabled) {
        // Disabling a running gesture first sets it to cancelled, so its actions see the end,
        // before the touches are dropped.
        if (state_ == GestureState::began || state_ == GestureState::changed) setState(GestureState::cancelled);
        touches_.clear();
        reset();
    }
    enabled_ = enabled;
}

std::shared_ptr<View> GestureRecognizer::view() const { return view_ ? view_->sharedAs<View>() : nullptr; }

gfx::Point GestureRecognizer::centroidInWindow() const {
    // With no touches, the last known centroid.
    if (touches_.empty()) return lastCentroid_;
    gfx::Point sum;
    for (const auto& t : touches_) sum = sum + t->locationInWindow();
    const double n = double(touches_.size());
    return {sum.x / n, sum.y / n};
}

gfx::Point GestureRecognizer::locationInView(const View* view) const {
    const gfx::Point c = centroidInWindow();
    return view ? view->convertPointFrom(c, nullptr) : c;
}

gfx::Point GestureRecognizer::locationOfTouch(std::size_t index, const View* view) const {
    // An index past the touches falls back to the centroid.
    if (index >= touches_.size()) return locationInView(view);
    return touches_[index]->locationInView(view);
}

void GestureRecognizer::touchesBegan(const TouchSet&, const Event&) {}
void GestureRecognizer::touchesMoved(const TouchSet&, const Event&) {}
void GestureRecognizer::touchesEnded(const TouchSet&, const Event&) {}

void GestureRecognizer::touchesCancelled(const TouchSet&, const Event&) {
    if (state_ == GestureState::began || state_ == GestureState::changed) {
        setState(GestureState::cancelled);
    } else if (state_ == GestureState::possible) {
        setState(GestureState::failed);
    }
}

void GestureRecognizer::reset() { state_ = GestureState::possible; }

bool GestureRecognizer::allowedToBegin() {
    if (shouldBegin && !shouldBegin(*this)) return false;
    if (view_ && !view_->gestureRecognizerShouldBegin(*this)) return false;
    // Every view between the touched one and the recogniser's own may keep the touch for itself
    // (a control inside a view with a tap recogniser keeps its taps).
    std::vector<View*> asked{view_};
    for (const auto& t : touches_) {
        auto hit = t->view();
        for (View* v = hit.get(); v && v != view_; v = v->superviewPtr()) {
            if (std::find(asked.begin(), asked.end(), v) != asked.end()) continue;
            asked.push_back(v);
            if (!v->gestureRecognizerShouldBegin(*this)) return false;
        }
    }
    // The first recogniser to begin on a touch keeps it.
    for (const auto& t : touches_) {
        for (const auto& other : t->gestureRecognizers()) {
            if (other.get() == this) continue;
            // Another recogniser already running on one of these touches makes this one fail.
            if (other->state_ == GestureState::began || other->state_ == GestureState::changed) return false;
        }
    }
    return true;
}

void GestureRecognizer::setState(GestureState state) {
    const GestureState old = state_;
    // Repeating a state does nothing, except changed, which runs the actions again on each call.
    if (old == state && state != GestureState::changed) return;
    if (old == GestureState::possible && (state == GestureState::began || state == GestureState::recognized)) {
        // A refused start turns into failed, so no actions run and the window is not told.
        if (!allowedToBegin()) state = GestureState::failed;
    }
    // Keeps this recogniser alive while the actions run, as they may remove it.
    auto keep = weak_from_this().lock();
    state_ = state;
    if (old == GestureState::possible && (state == GestureState::began || state == GestureState::recognized)) {
        if (Window* w = touchWindow()) w->recognizerDidBegin(*this);
    }
    if (state != GestureState::failed && state != GestureState::possible) {
        // Iterates a copy, so actions added or removed by an action do not disturb the loop.
        const auto actions = actions_;
        for (const auto& action : actions) action(*this);
    }
    resetIfDone();
}

void GestureRecognizer::resetIfDone() {
    const bool done =
        state_ == GestureState::ended || state_ == GestureState::cancelled || state_ == GestureState::failed;
    // While fingers of the finished sequence are still down, the recogniser stays finished and is
    // not following.
    if (done && touches_.empty()) reset();
}

bool GestureRecognizer::isFollowing() const {
    return enabled_ && view_ &&
           (state_ == GestureState::possible || state_ == GestureState::began || state_ == GestureState::changed);
}

void GestureRecognizer::addTouch(const std::shared_ptr<Touch>& touch) {
    if (std::find(touches_.begin(), touches_.end(), touch) == touches_.end()) touches_.push_back(touch);
}

void GestureRecognizer::deliver(TouchPhase phase, const TouchSet& touches, const Event& event) {
    switch (phase) {
        case TouchPhase::began:
            touchesBegan(touches, event);
            break;
        case TouchPhase::moved:
        // A stationary touch is delivered as a move.
        case TouchPhase::stationary:
            touchesMoved(touches, event);
            break;
        case TouchPhase::ended:
            touchesEnded(touches, event);
            break;
        case TouchPhase::cancelled:
            touchesCancelled(touches, event);
            break;
    }
    if (!touches_.empty()) lastCentroid_ = centroidInWindow();
}

void GestureRecognizer::finishStep() {
    // Records the centroid before lifted touches are removed, so a location asked after the last
    // lift is where it lifted.
    if (!touches_.empty()) lastCentroid_ = centroidInWindow();
    std::erase_if(touches_, [](const auto& t) {
        return t->phase() == TouchPhase::ended || t->phase() == TouchPhase::cancelled;
    });
    resetIfDone();
}

void GestureRecognizer::detachFromView() {
    view_ = nullptr;
    // Drops touches and goes back to possible without running any action.
    touches_.clear();
    reset();
}

Window* GestureRecognizer::touchWindow() const {
    for (const auto& t : touches_) {
        // The window of the first touch that has one.
        if (auto w = t->window()) return w.get();
    }
    return nullptr;
}

}  // namespace ui
