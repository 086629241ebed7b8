/*
 * Draws a ring of spokes whose brightness trails a leading spoke, and moves that spoke forward on
 * a repeating timer while animating. startAnimating schedules the timer with only a weak reference
 * to the view. Each fire advances step_ and asks for a redraw, and a fire after the view is gone
 * invalidates the timer. Both constructors start the view hidden and ignoring touches, so it
 * appears only once started.
 */
#include "platform/ui/ActivityIndicatorView.h"

#include "platform/foundation/Timer.h"
#include "platform/gfx/Painter.h"

#include <cmath>
#include <numbers>

namespace ui {
namespace {

gfx::Color colorForStyle(ActivityIndicatorStyle style) {
    return style == ActivityIndicatorStyle::gray ? gfx::Color::gray() : gfx::Color::white();
}

}  // namespace

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorStyle style)
    : View(gfx::Rect{{0, 0}, sizeForStyle(style)}), style_(style), color_(colorForStyle(style)) {
    setUserInteractionEnabled(false);
    setHidden(true);
}

ActivityIndicatorView::ActivityIndicatorView(const gfx::Rect& frame)
    : View(frame), style_(ActivityIndicatorStyle::white), color_(colorForStyle(style_)) {
    setUserInteractionEnabled(false);
    setHidden(true);
}

ActivityIndicatorView::~ActivityIndicatorView() {
    if (timer_) timer_->invalidate();
}

gfx::Size ActivityIndicatorView::sizeForStyle(ActivityIndicatorStyle style) {
    return style == ActivityIndicatorStyle::whiteLarge ? gfx::Size{37, 37} : gfx::Size{20, 20};
}

void ActivityIndicatorView::setActivityIndicatorViewStyle(ActivityIndicatorStyle style) {
    style_ = style;
    color_ = colorForStyle(style);
    const gfx::Size s = sizeForStyle(style);
    setBounds({bounds().origin, s});
    setNeedsDisplay();
}

void ActivityIndicatorView::setColor(gfx::Color color) {
    color_ = color;
    setNeedsDisplay();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    // While animating, the view stays shown, and the new setting takes effect at the next stop.
    if (!isAnimating()) setHidden(hides);
}

void ActivityIndicatorView::startAnimating() {
    setHidden(false);
    if (isAnimating()) return;
    // When sharedAs gives no pointer, no timer starts, although the view has already been
    // unhidden.
    auto self = sharedAs<ActivityIndicatorView>();
    if (!self) return;
    std::weak_ptr<ActivityIndicatorView> weak = self;
    // Only the weak reference is captured, so the timer never keeps the view alive.
    timer_ = fnd::Timer::schedule(stepInterval, true, [weak](fnd::Timer& timer) {
        if (auto view = weak.lock()) {
            // Wraps at 12, so the leading spoke cycles 0 to 11.
            view->step_ = (view->step_ + 1) % spokes;
            view->setNeedsDisplay();
        } else {
            timer.invalidate();
        }
    });
}

void ActivityIndicatorView::stopAnimating() {
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
    if (hidesWhenStopped_) setHidden(true);
}

bool ActivityIndicatorView::isAnimating() const { return timer_ && timer_->isValid(); }

gfx::Size ActivityIndicatorView::sizeThatFits(gfx::Size) const { return sizeForStyle(style_); }

void ActivityIndicatorView::draw(gfx::Painter& painter, const gfx::Rect&) {
    const gfx::Rect b = bounds();
    const gfx::Point c = b.center();
    const double radius = std::min(b.size.width, b.size.height) / 2;
    const double inner = radius * 0.45;
    const double width = std::max(1.5, radius * 0.18);
    for (int i = 0; i < spokes; ++i) {
        // The leading spoke is opaque; those behind it fade.
        const int behind = (step_ - i + spokes) % spokes;
        const double alpha = 1.0 - 0.8 * behind / (spokes - 1);
        // Angles start a quarter turn back, so spoke 0 points along negative y, and each spoke is
        // a twelfth of a turn from the last.
        const double angle = 2 * std::numbers::pi * i / spokes - std::numbers::pi / 2;
        const gfx::Point from{c.x + inner * std::cos(angle), c.y + inner * std::sin(angle)};
        // The outer end stops half a line width inside the radius, so the stroke's thickness stays
        // within the circle.
        const gfx::Point to{c.x + (radius - width / 2) * std::cos(angle), c.y + (radius - width / 2) * std::sin(angle)};
        // The spoke's alpha scales the colour's own alpha, so a half-transparent colour keeps its
        // transparency.
        painter.drawLine(from, to, color_.withAlpha(color_.a * alpha), width);
    }
}

}  // namespace ui
