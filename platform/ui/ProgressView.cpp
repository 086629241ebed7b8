/*
 * Draws a bar whose filled width is the drawn progress times the view's width. setProgress keeps
 * the target in progress_ and either moves shown_ there at once or has an animation step shown_
 * toward it, each step asking for a redraw. draw and progressRect read only shown_, so the bar
 * shows the animated value while progress() already reports the target.
 */
#include "platform/ui/ProgressView.h"

#include "platform/gfx/Painter.h"
#include "platform/ui/Animation.h"

#include <algorithm>
#include <cmath>

namespace ui {

ProgressView::ProgressView(ProgressViewStyle style) : View(gfx::Rect{0, 0, 0, barHeight}), style_(style) {}

ProgressView::ProgressView(const gfx::Rect& frame) : View(frame), style_(ProgressViewStyle::defaultStyle) {}

ProgressView::~ProgressView() = default;

void ProgressView::setProgressViewStyle(ProgressViewStyle style) {
    style_ = style;
    setNeedsDisplay();
}

void ProgressView::setProgress(double progress, bool animated) {
    // The NaN test comes first because std::clamp compares, and comparisons with NaN are false, so
    // it would pass NaN through; 1.7 becomes 1 and -0.2 becomes 0.
    progress = std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
    progress_ = progress;
    auto self = sharedAs<ProgressView>();
    // A view not owned by a shared_ptr has no weak handle for the animation to hold, so it jumps
    // as if not animated.
    if (!animated || !self) {
        shown_ = progress;
        setNeedsDisplay();
        return;
    }
    std::weak_ptr<ProgressView> weak = self;
    Animation::animate(0.25, [&] {
        Animation::animateValue(weak, "progress", shown_, progress, [weak](double value) {
            // The step holds the view only weakly, so the animation neither keeps it alive nor
            // touches it once it is gone.
            if (auto view = weak.lock()) {
                view->shown_ = value;
                view->setNeedsDisplay();
            }
        });
    });
}

void ProgressView::setProgressTintColor(gfx::Color color) {
    progressTint_ = color;
    setNeedsDisplay();
}

void ProgressView::setTrackTintColor(gfx::Color color) {
    trackTint_ = color;
    setNeedsDisplay();
}

gfx::Rect ProgressView::progressRect() const {
    const gfx::Rect b = bounds();
    // A 200-point-wide bar with shown_ at 0.3 fills 60 points from the left edge.
    return {b.origin.x, b.origin.y, b.size.width * shown_, b.size.height};
}

gfx::Size ProgressView::sizeThatFits(gfx::Size size) const { return {size.width, barHeight}; }

void ProgressView::draw(gfx::Painter& painter, const gfx::Rect&) {
    const gfx::Rect b = bounds();
    // The bar style has square ends and no track; the default style rounds by half the height, at
    // most 1, which is 1 at barHeight 2.
    const double radius = style_ == ProgressViewStyle::bar ? 0 : std::min(b.size.height / 2, 1.0);
    if (style_ != ProgressViewStyle::bar) painter.fillRoundedRect(b, radius, trackTint_);
    if (shown_ > 0) painter.fillRoundedRect(progressRect(), radius, progressTint_);
}

}  // namespace ui
