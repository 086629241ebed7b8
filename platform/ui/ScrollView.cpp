/*
 * Implements a scrolling view whose content offset is its bounds origin. That offset is moved
 * three ways: by its private pan recogniser while a finger drags, by a repeating timer that steps
 * decelerations, page settles, bounce-backs and animated offset changes on the steady clock, and
 * by direct setContentOffset calls. Every change passes through applyOffset, which places the
 * indicators, calls didScroll and then tells the delegate followed by the live observers. When a
 * drag ends, a target is picked from paging, the edge or the fling speed, and listeners may adjust
 * it before any motion starts. Because listeners may start a drag or motion of their own,
 * tracking_, dragging_ and motion_ are checked again after listener calls.
 */
#include "platform/ui/ScrollView.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Animation.h"
#include "platform/ui/PanGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

constexpr double kRubberBand = 0.5;       // share of the finger's movement past an edge
constexpr double kMinimumFlick = 50;      // points/s below which a drag does not coast
constexpr double kMaximumCoast = 3.0;     // seconds
constexpr double kMinimumCoast = 0.2;
constexpr double kIndicatorInset = 2;
constexpr double kIndicatorMinimumLength = 7;
constexpr double kOnPage = 0.5;           // points from a page edge that count as on it

// Used by step with t from the easing curve, so t = 0 gives a and t = 1 gives b.
gfx::Point lerp(gfx::Point a, gfx::Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

}  // namespace

// Every delegate operation is an empty default, so a listener overrides only what it needs.
ScrollViewDelegate::~ScrollViewDelegate() = default;
void ScrollViewDelegate::scrollViewDidScroll(ScrollView&) {}
void ScrollViewDelegate::scrollViewWillBeginDragging(ScrollView&) {}
void ScrollViewDelegate::scrollViewWillEndDraggingWithVelocityTargetContentOffset(ScrollView&, gfx::Point,
                                                                                 gfx::Point&) {}
void ScrollViewDelegate::scrollViewDidEndDraggingWillDecelerate(ScrollView&, bool) {}
void ScrollViewDelegate::scrollViewWillBeginDecelerating(ScrollView&) {}
void ScrollViewDelegate::scrollViewDidEndDecelerating(ScrollView&) {}
void ScrollViewDelegate::scrollViewDidEndScrollingAnimation(ScrollView&) {}

// The scroll view's own drag recogniser: it also tells the view when a finger comes down and lifts,
// so that a touch stops coasting content.
class ScrollView::Pan : public PanGestureRecognizer {
public:
    Pan() {
        // Routes each state change of the recogniser to handlePan, but only while the recogniser
        // is attached to a ScrollView.
        addAction([](GestureRecognizer& g) {
            if (auto* sv = dynamic_cast<ScrollView*>(g.viewPtr())) sv->handlePan(static_cast<PanGestureRecognizer&>(g));
        });
        // Refuses to start when scrolling is off, when neither axis can move, or when a
        // single-axis view is dragged mostly across its axis. For example, a horizontal-only view
        // given translation (3, 10) returns false.
        shouldBegin = [](GestureRecognizer& g) {
            auto* sv = dynamic_cast<ScrollView*>(g.viewPtr());
            if (!sv || !sv->scrollEnabled_) return false;
            const bool h = sv->canScrollHorizontally(), v = sv->canScrollVertically();
            if (!h && !v) return false;
            // A drag across the only axis this view moves on belongs to an outer scroll view.
            const gfx::Point t = static_cast<PanGestureRecognizer&>(g).translationInView(nullptr);
            if (h && !v && std::fabs(t.y) > std::fabs(t.x)) return false;
            if (v && !h && std::fabs(t.x) > std::fabs(t.y)) return false;
            return true;
        };
    }

protected:
    void touchesBegan(const TouchSet& touches, const Event& event) override {
        PanGestureRecognizer::touchesBegan(touches, event);
        // A finger coming down stops coasting content at once, even before the recogniser decides
        // whether this is a drag.
        if (auto* sv = dynamic_cast<ScrollView*>(viewPtr())) sv->touchDown();
    }
    void touchesEnded(const TouchSet& touches, const Event& event) override {
        PanGestureRecognizer::touchesEnded(touches, event);
        lifted();
    }
    void touchesCancelled(const TouchSet& touches, const Event& event) override {
        PanGestureRecognizer::touchesCancelled(touches, event);
        lifted();
    }

private:
    void lifted() {
        auto* sv = dynamic_cast<ScrollView*>(viewPtr());
        // Only a touch that set tracking_ but never became a drag reaches touchUpWithoutDrag; a
        // drag is finished by endDrag instead.
        if (sv && !sv->dragging_ && sv->tracking_) sv->touchUpWithoutDrag();
    }
};

ScrollView::ScrollView() { setup(); }

ScrollView::ScrollView(const gfx::Rect& frame) : View(frame) { setup(); }

ScrollView::~ScrollView() {
    // Stops the motion timer so it fires no further steps for this view.
    if (timer_) timer_->invalidate();
}

void ScrollView::setup() {
    // Clipping hides whatever content lies outside the visible window onto it.
    setClipsToBounds(true);
    pan_ = std::make_shared<Pan>();
    addGestureRecognizer(pan_);
}

// Observers are held weakly, so a dead one is skipped and later pruned rather than kept alive.
void ScrollView::addObserver(std::weak_ptr<ScrollViewDelegate> observer) { observers_.push_back(std::move(observer)); }

void ScrollView::removeObserver(const ScrollViewDelegate* observer) {
    // Also drops any entries whose observer has already expired.
    std::erase_if(observers_, [&](const auto& w) {
        auto o = w.lock();
        return !o || o.get() == observer;
    });
}

// Returns strong references, so each listener stays alive for the whole dispatch loop even if it
// is released elsewhere during that loop.
std::vector<std::shared_ptr<ScrollViewDelegate>> ScrollView::listeners() {
    std::vector<std::shared_ptr<ScrollViewDelegate>> out;
    if (auto d = delegate_.lock()) out.push_back(std::move(d));
    std::erase_if(observers_, [](const auto& w) { return w.expired(); });
    for (const auto& w : observers_) {
        if (auto o = w.lock()) out.push_back(std::move(o));
    }
    return out;
}

void ScrollView::setContentSize(gfx::Size size) {
    // An unchanged size causes no extra layout pass.
    if (size == contentSize_) return;
    contentSize_ = size;
    setNeedsLayout();
}

void ScrollView::setContentInset(const gfx::EdgeInsets& inset) {
    contentInset_ = inset;
    setNeedsLayout();
}

void ScrollView::setScrollEnabled(bool enabled) {
    scrollEnabled_ = enabled;
    pan_->setEnabled(enabled);
}

gfx::Point ScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

// Each axis is the content's far edge plus its inset minus the bounds length, but never below the
// minimum. For example, content 1000 high, bottom inset 49 and bounds 480 give a maximum y of 569;
// content shorter than the bounds gives maximum equal to minimum.
gfx::Point ScrollView::maximumContentOffset() const {
    const gfx::Size b = bounds().size;
    const gfx::Point min = minimumContentOffset();
    return {std::max(min.x, contentSize_.width + contentInset_.right - b.width),
            std::max(min.y, contentSize_.height + contentInset_.bottom - b.height)};
}

gfx::Point ScrollView::clampOffset(gfx::Point p) const {
    const gfx::Point min = minimumContentOffset(), max = maximumContentOffset();
    return {std::clamp(p.x, min.x, max.x), std::clamp(p.y, min.y, max.y)};
}

bool ScrollView::canScrollHorizontally() const {
    // For example, content 320 wide in bounds 320 wide cannot scroll horizontally unless
    // alwaysBounceHorizontal_ is set.
    return alwaysBounceHorizontal_ ||
           contentSize_.width + contentInset_.left + contentInset_.right > bounds().size.width;
}

bool ScrollView::canScrollVertically() const {
    return alwaysBounceVertical_ ||
           contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().size.height;
}

void ScrollView::scrollRectToVisible(const gfx::Rect& rect, bool animated) {
    const gfx::Rect b = bounds();
    gfx::Point o = b.origin;
    // The far edges are checked before the near edges, so a rect larger than the bounds shows its
    // near edge. With bounds 480 high at y 0 and a rect spanning y 100 to 700, y first becomes 220
    // and then 100.
    if (rect.maxX() > o.x + b.size.width) o.x = rect.maxX() - b.size.width;
    if (rect.minX() < o.x) o.x = rect.minX();
    if (rect.maxY() > o.y + b.size.height) o.y = rect.maxY() - b.size.height;
    if (rect.minY() < o.y) o.y = rect.minY();
    o = clampOffset(o);
    if (o != b.origin) setContentOffset(o, animated);
}

// ---------------------------------------------------------------- offset

void ScrollView::setContentOffset(gfx::Point offset, bool animated) {
    // The strong reference keeps the view alive through listener calls. Animation also needs the
    // view to be owned by a shared_ptr, because the timer tracks it through a weak pointer.
    auto keep = weak_from_this().lock();
    if (animated && keep && Animation::isEnabled()) {
        // Animating to the current offset starts nothing and sends nothing; it only cancels a
        // scroll animation already under way.
        if (offset == contentOffset()) {
            if (motion_ == Motion::animating) stopMotion();
            return;
        }
        startMotion(Motion::animating, offset, animationDuration, true);
        return;
    }
    if (motion_ == Motion::animating) {
        stopMotion();
    } else if (motion_ == Motion::decelerating) {
        // Content that is re-centred while coasting keeps coasting from its new place.
        const gfx::Point delta = offset - contentOffset();
        // Shifting both ends by the jump keeps the remaining coast the same length, relative to
        // the new position.
        from_ = from_ + delta;
        to_ = to_ + delta;
        if (pagingEnabled_) {
            // Paged content still comes to rest on a page.
            const gfx::Size page = bounds().size;
            const gfx::Point min = minimumContentOffset(), max = maximumContentOffset();
            if (canScrollHorizontally() && page.width > 0) {
                // For example, with 320-point pages a shifted target x of 700 rounds to page 2,
                // which is 640, clamped to the offset range.
                to_.x = std::clamp(std::round(to_.x / page.width) * page.width, min.x, max.x);
            }
            if (canScrollVertically() && page.height > 0) {
                to_.y = std::clamp(std::round(to_.y / page.height) * page.height, min.y, max.y);
            }
        }
    }
    applyOffset(offset);
}

void ScrollView::applyOffset(gfx::Point offset) {
    // A no-op offset sends no didScroll, so listeners hear only of real changes.
    if (offset == contentOffset()) return;
    auto keep = weak_from_this().lock();
    setBounds({offset, bounds().size});
    // Indicators are repositioned only while a drag or motion is under way; at rest they stay
    // hidden.
    if (dragging_ || motion_ != Motion::none) updateIndicators();
    didScroll();
    for (const auto& d : listeners()) d->scrollViewDidScroll(*this);
}

void ScrollView::didScroll() {}

// ---------------------------------------------------------------- dragging

void ScrollView::touchDown() {
    tracking_ = true;
    // Stopping here is what makes a touch freeze a coast.
    if (motion_ == Motion::decelerating) stopMotion();
}

void ScrollView::touchUpWithoutDrag() {
    tracking_ = false;
    // If a scroll animation is still running, it is left to land on its own.
    if (motion_ != Motion::none) return;
    // Content stopped by a touch between pages, or past an edge, goes back to rest.
    const gfx::Point o = contentOffset();
    const gfx::Point target = pagingEnabled_ ? pagingTarget({}) : clampOffset(o);
    // The 1e-9 tolerance treats floating-point noise as already at rest, in which case the
    // indicators are simply hidden.
    if (std::fabs(target.x - o.x) > 1e-9 || std::fabs(target.y - o.y) > 1e-9) {
        startMotion(Motion::decelerating, target, pagingEnabled_ ? pagingDuration : bounceBackDuration, false);
    } else {
        hideIndicators();
    }
}

void ScrollView::handlePan(PanGestureRecognizer& pan) {
    auto keep = weak_from_this().lock();
    const gfx::Point t = pan.translationInView(this);
    switch (pan.state()) {
        case GestureState::began: {
            // Stopping motion here also cancels any animated scroll, not only deceleration.
            stopMotion();
            tracking_ = true;
            dragging_ = true;
            lastTranslation_ = t;
            lockX_ = lockY_ = false;
            // The lock is fixed from the translation at the moment the drag begins. A tie such as
            // (5, 5) counts as horizontal and so locks the vertical axis.
            if (directionalLock_ && canScrollHorizontally() && canScrollVertically()) {
                if (std::fabs(t.x) >= std::fabs(t.y)) {
                    lockY_ = true;
                } else {
                    lockX_ = true;
                }
            }
            for (const auto& d : listeners()) d->scrollViewWillBeginDragging(*this);
            updateIndicators();
            break;
        }
        case GestureState::changed: {
            if (!dragging_) break;
            // The offset moves by the change since the previous event rather than by the total
            // translation, so a rubber-banded step never has to be undone.
            const gfx::Point delta = t - lastTranslation_;
            lastTranslation_ = t;
            const gfx::Point o = contentOffset();
            const gfx::Point min = minimumContentOffset(), max = maximumContentOffset();
            // Once the current or next position lies outside [lo, hi], bouncing moves by only half
            // the finger's step; without bouncing it clamps. For example, pos 0, lo 0 and a finger
            // moving 20 down gives -20, which rubber-bands to -10.
            auto move = [&](double pos, double d, double lo, double hi) {
                double next = pos - d;
                if (next < lo || next > hi || pos < lo || pos > hi) {
                    if (!bounces_) return std::clamp(next, lo, hi);
                    next = pos - d * kRubberBand;
                }
                return next;
            };
            gfx::Point next = o;
            if (canScrollHorizontally() && !lockX_) next.x = move(o.x, delta.x, min.x, max.x);
            if (canScrollVertically() && !lockY_) next.y = move(o.y, delta.y, min.y, max.y);
            applyOffset(next);
            break;
        }
        case GestureState::ended:
            if (dragging_) endDrag(pan.velocityInView(this));
            break;
        case GestureState::cancelled:
            // A cancelled drag has no fling, so paging settles on the nearest page and content
            // past an edge bounces back.
            if (dragging_) endDrag({});
            break;
        default:
            break;
    }
}

gfx::Point ScrollView::pagingTarget(gfx::Point velocity) const {
    const gfx::Point o = contentOffset();
    const gfx::Size page = bounds().size;
    const gfx::Point min = minimumContentOffset(), max = maximumContentOffset();
    // A fling faster than pagingVelocity turns to the next or previous page. Otherwise the offset
    // rounds to the nearest page. kOnPage treats an offset within half a point of a page as on it.
    // For example, with 320-point pages, offset 400 and velocity 300 give floor(1.25 + 0.0016) + 1
    // = 2, so the target is 640; offset 639.8 gives page 3 rather than staying at 640.
    auto axis = [](double pos, double v, double size, double lo, double hi) {
        // A zero-sized page cannot be divided by, so the offset is only clamped.
        if (size <= 0) return std::clamp(pos, lo, hi);
        const double p = pos / size;
        double index;
        if (v > pagingVelocity) {
            index = std::floor(p + kOnPage / size) + 1;
        } else if (v < -pagingVelocity) {
            index = std::ceil(p - kOnPage / size) - 1;
        } else {
            index = std::round(p);
        }
        return std::clamp(index * size, lo, hi);
    };
    gfx::Point target = o;
    if (canScrollHorizontally()) target.x = axis(o.x, velocity.x, page.width, min.x, max.x);
    if (canScrollVertically()) target.y = axis(o.y, velocity.y, page.height, min.y, max.y);
    return target;
}

gfx::Point ScrollView::decelerationTarget(gfx::Point velocity, double& duration) const {
    const gfx::Point o = contentOffset();
    const double speed = std::hypot(velocity.x, velocity.y);
    duration = 0;
    // Below kMinimumFlick the target is the current offset with a duration of 0, which endDrag
    // reads as no deceleration unless a listener moves the target.
    if (speed < kMinimumFlick) return o;
    // The distance an exponentially slowing motion covers: v * r / (1 - r) per millisecond step.
    const double reach = decelerationRate / (1 - decelerationRate) / 1000;
    const gfx::Point target = clampOffset({o.x + velocity.x * reach, o.y + velocity.y * reach});
    const double distance = std::hypot(target.x - o.x, target.y - o.y);
    // An ease-out curve over this duration starts at the finger's speed.
    duration = std::clamp(3 * distance / speed, kMinimumCoast, kMaximumCoast);
    return target;
}

void ScrollView::endDrag(gfx::Point fingerVelocity) {
    auto keep = weak_from_this().lock();
    dragging_ = false;
    tracking_ = false;
    // The offset moves opposite to the finger, so the velocity is negated. Axes that cannot move
    // or are locked get 0.
    gfx::Point velocity{canScrollHorizontally() && !lockX_ ? -fingerVelocity.x : 0,
                        canScrollVertically() && !lockY_ ? -fingerVelocity.y : 0};
    const gfx::Point o = contentOffset();
    gfx::Point target;
    double duration = pagingDuration;
    // Checked before listeners run, so content pulled past an edge bounces back instead of
    // coasting.
    const bool bouncesBack = !pagingEnabled_ && clampOffset(o) != o;
    if (pagingEnabled_) {
        target = pagingTarget(velocity);
    } else if (bouncesBack) {
        target = clampOffset(o);
        duration = bounceBackDuration;
    } else {
        target = decelerationTarget(velocity, duration);
    }
    const gfx::Point proposed = target;
    for (const auto& d : listeners()) d->scrollViewWillEndDraggingWithVelocityTargetContentOffset(*this, velocity, target);
    const bool decelerate = std::fabs(target.x - o.x) > 1e-9 || std::fabs(target.y - o.y) > 1e-9;
    // A listener may move the target of a slow drag whose duration was 0; it then gets the paging
    // duration.
    if (decelerate && duration <= 0) duration = pagingDuration;
    for (const auto& d : listeners()) d->scrollViewDidEndDraggingWillDecelerate(*this, decelerate);
    if (!decelerate) {
        // Indicators are hidden only if no listener started a drag or motion of its own.
        if (!dragging_ && motion_ == Motion::none) hideIndicators();
        return;
    }
    // The delegate may have started something of its own meanwhile.
    if (dragging_ || motion_ != Motion::none) return;
    // Content pulled past an edge goes back to where the edge is now: a listener may have moved it
    // (a refresh header keeps its space open with the top inset).
    if (bouncesBack && target == proposed) target = clampOffset(contentOffset());
    for (const auto& d : listeners()) d->scrollViewWillBeginDecelerating(*this);
    if (dragging_ || motion_ != Motion::none) return;
    startMotion(Motion::decelerating, target, duration, false);
}

// ---------------------------------------------------------------- motion on the clock

void ScrollView::startMotion(Motion kind, gfx::Point to, double duration, bool easeInOut) {
    // Any previous timer is cancelled first, so at most one motion steps the offset at a time.
    stopMotion();
    auto self = sharedAs<ScrollView>();
    // A view not owned by a shared_ptr cannot be tracked by the timer, so it jumps to the target
    // without sending any end-of-motion callback.
    if (!self) {
        applyOffset(to);
        return;
    }
    motion_ = kind;
    from_ = contentOffset();
    to_ = to;
    startTime_ = fnd::steadyNow();
    // The floor of one frame keeps the division in step away from zero.
    duration_ = std::max(duration, Animation::frameInterval);
    easeInOut_ = easeInOut;
    std::weak_ptr<ScrollView> weak = self;
    // The timer holds only a weak pointer, so it does not keep the view alive and invalidates
    // itself once the view is gone.
    timer_ = fnd::Timer::schedule(Animation::frameInterval, true, [weak](fnd::Timer& timer) {
        if (auto sv = weak.lock()) {
            sv->step();
        } else {
            timer.invalidate();
        }
    });
    updateIndicators();
}

void ScrollView::stopMotion() {
    motion_ = Motion::none;
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

void ScrollView::step() {
    if (motion_ == Motion::none) return;
    // u is the share of the duration that has elapsed. The final frame snaps to to_ through
    // finishMotion rather than interpolating.
    const double u = (fnd::steadyNow() - startTime_) / duration_;
    if (u >= 1) {
        finishMotion();
        return;
    }
    // Animated offset changes ease in and out; decelerations and settles use a cubic ease-out, 1 -
    // (1 - u)^3, which starts fastest.
    const double e = easeInOut_ ? Animation::ease(AnimationCurve::easeInOut, u) : 1 - std::pow(1 - u, 3);
    applyOffset(lerp(from_, to_, e));
}

void ScrollView::finishMotion() {
    auto keep = weak_from_this().lock();
    // The kind and target are read before stopMotion resets motion_, so the right end callback is
    // chosen.
    const Motion kind = motion_;
    const gfx::Point target = to_;
    stopMotion();
    applyOffset(target);
    // Listeners called from applyOffset may have started a new motion, which would need its
    // indicators kept.
    if (!dragging_ && motion_ == Motion::none) hideIndicators();
    for (const auto& d : listeners()) {
        if (kind == Motion::animating) {
            d->scrollViewDidEndScrollingAnimation(*this);
        } else {
            d->scrollViewDidEndDecelerating(*this);
        }
    }
}

// ---------------------------------------------------------------- indicators

std::shared_ptr<View> ScrollView::horizontalScrollIndicator() const {
    // An indicator is kept for reuse after hiding, so it is returned only while attached to this
    // view.
    return hIndicator_ && hIndicator_->superviewPtr() == this ? hIndicator_ : nullptr;
}

std::shared_ptr<View> ScrollView::verticalScrollIndicator() const {
    return vIndicator_ && vIndicator_->superviewPtr() == this ? vIndicator_ : nullptr;
}

void ScrollView::updateIndicators() {
    const gfx::Rect b = bounds();
    const gfx::Point min = minimumContentOffset(), max = maximumContentOffset();
    // Indicators are created on first use and detached when they should not show. An attached one
    // is brought back to the front, because subviews added later would otherwise cover it.
    auto place = [&](std::shared_ptr<View>& indicator, bool shows, const gfx::Rect& frame) {
        if (!shows) {
            if (indicator && indicator->superviewPtr() == this) indicator->removeFromSuperview();
            return;
        }
        if (!indicator) {
            indicator = std::make_shared<View>();
            indicator->setBackgroundColor(gfx::Color::black().withAlpha(0.35));
            indicator->setCornerRadius(indicatorThickness / 2);
            indicator->setUserInteractionEnabled(false);
        }
        indicator->setFrame(frame);
        if (indicator->superviewPtr() != this) {
            addSubview(indicator);
        } else if (subviews().back() != indicator) {
            bringSubviewToFront(indicator.get());
        }
    };
    auto fraction = [](double pos, double lo, double hi) {
        // An empty range, where the content fits, reports 0, which puts the indicator at the track
        // start.
        return hi > lo ? std::clamp((pos - lo) / (hi - lo), 0.0, 1.0) : 0.0;
    };
    // The indicators run along the visible area, kept off its edges by the indicator insets.
    const gfx::Rect track = b.inset(indicatorInsets_).inset(kIndicatorInset, kIndicatorInset);
    {
        const double total = contentSize_.width + contentInset_.left + contentInset_.right;
        // The length is the visible share of the content, at least 7 points but never longer than
        // the track. For example, a 476-point track showing 480 of 1000 points gives about 228
        // points.
        const double len = std::min(track.size.width, std::max(kIndicatorMinimumLength,
                                                               track.size.width * b.size.width /
                                                                   std::max(total, b.size.width)));
        // The position slides from the track start to its end minus the indicator length as the
        // offset goes from minimum to maximum.
        const double x = track.origin.x + fraction(b.origin.x, min.x, max.x) * (track.size.width - len);
        place(hIndicator_, showsHorizontal_ && canScrollHorizontally() && total > 0 && len > 0,
              {x, track.maxY() - indicatorThickness, len, indicatorThickness});
    }
    {
        const double total = contentSize_.height + contentInset_.top + contentInset_.bottom;
        const double len = std::min(track.size.height, std::max(kIndicatorMinimumLength,
                                                                track.size.height * b.size.height /
                                                                    std::max(total, b.size.height)));
        const double y = track.origin.y + fraction(b.origin.y, min.y, max.y) * (track.size.height - len);
        place(vIndicator_, showsVertical_ && canScrollVertically() && total > 0 && len > 0,
              {track.maxX() - indicatorThickness, y, indicatorThickness, len});
    }
}

void ScrollView::hideIndicators() {
    // The indicator objects stay alive for updateIndicators to reuse.
    if (hIndicator_ && hIndicator_->superviewPtr() == this) hIndicator_->removeFromSuperview();
    if (vIndicator_ && vIndicator_->superviewPtr() == this) vIndicator_->removeFromSuperview();
}

}  // namespace ui
