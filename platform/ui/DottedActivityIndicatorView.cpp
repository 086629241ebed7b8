/*
 * Builds the dots as subviews on each start and drives their scale from a repeating timer. scaleAt
 * depends only on a dot's index and the seconds since startedAt_, so each tick works out every
 * scale afresh rather than stepping from the last frame. The timer holds the view weakly and
 * invalidates itself once the view is gone; stopAnimating and the destructor invalidate it too.
 */
#include "platform/ui/DottedActivityIndicatorView.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Timer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {

// Not interactive, so touches go past the indicator.
DottedActivityIndicatorView::DottedActivityIndicatorView() { setUserInteractionEnabled(false); }

DottedActivityIndicatorView::DottedActivityIndicatorView(const gfx::Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

DottedActivityIndicatorView::~DottedActivityIndicatorView() {
    // Ends the callbacks before the view goes away.
    if (timer_) timer_->invalidate();
}

double DottedActivityIndicatorView::scaleAt(std::size_t index, double elapsed) const {
    // Each dot waits its turn at the smallest size, then swells and shrinks once per duration.
    const double t = elapsed - static_cast<double>(index) * delay_;
    if (t <= 0) return minimumScale;
    const double phase = std::fmod(t, duration_) / duration_;
    // Duration 1, delay 0.2, dot 2 at 0.65 s: t is 0.25, phase 0.25, swell 0.5, so the scale is
    // 0.3 + 0.7 × 0.5 = 0.65.
    const double swell = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * phase);
    return minimumScale + (1 - minimumScale) * swell;
}

void DottedActivityIndicatorView::buildCircles() {
    // Each start replaces the old dots, so count, size and colour changes take effect.
    for (const auto& circle : circles_) circle->removeFromSuperview();
    circles_.clear();
    const double diameter = 2 * radius_;
    const double n = static_cast<double>(numberOfCircles_);
    // Five dots of radius 10 with spacing 3: 5 × 20 + 4 × 3 = 112 points; the max keeps zero dots
    // from giving a negative width.
    const double rowWidth = n * diameter + std::max(0.0, n - 1) * spacing_;
    const gfx::Rect b = bounds();
    const double left = b.origin.x + (b.size.width - rowWidth) / 2;
    const double top = b.origin.y + (b.size.height - diameter) / 2;
    auto delegate = delegate_.lock();
    for (std::size_t i = 0; i < numberOfCircles_; ++i) {
        auto circle = View::create(gfx::Rect{left + static_cast<double>(i) * (diameter + spacing_), top, diameter, diameter});
        circle->setCornerRadius(radius_);
        std::optional<gfx::Color> color;
        if (delegate) color = delegate->dottedActivityIndicatorColorForCircleAtIndex(*this, i);
        circle->setBackgroundColor(color.value_or(dotColor_));
        circle->setUserInteractionEnabled(false);
        // Starts small, matching scaleAt before the dot's turn.
        circle->setTransform(gfx::AffineTransform::scale(minimumScale, minimumScale));
        addSubview(circle);
        circles_.push_back(std::move(circle));
    }
}

void DottedActivityIndicatorView::step() {
    const double elapsed = fnd::steadyNow() - startedAt_;
    for (std::size_t i = 0; i < circles_.size(); ++i) {
        const double s = scaleAt(i, elapsed);
        circles_[i]->setTransform(gfx::AffineTransform::scale(s, s));
    }
}

void DottedActivityIndicatorView::startAnimating() {
    if (isAnimating()) return;
    buildCircles();
    startedAt_ = fnd::steadyNow();
    auto self = sharedAs<DottedActivityIndicatorView>();
    // Without a shared owner no timer is set: the dots are built but stay still, and isAnimating
    // stays false.
    if (!self) return;
    std::weak_ptr<DottedActivityIndicatorView> weak = self;
    timer_ = fnd::Timer::schedule(frameInterval, true, [weak](fnd::Timer& timer) {
        if (auto view = weak.lock()) {
            view->step();
        } else {
            timer.invalidate();
        }
    });
}

void DottedActivityIndicatorView::stopAnimating() {
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

bool DottedActivityIndicatorView::isAnimating() const { return timer_ && timer_->isValid(); }

}  // namespace ui
