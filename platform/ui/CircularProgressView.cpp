/*
 * Draws a progress ring and its percentage label from one displayed fraction, shown_, which
 * setProgress moves towards the clamped target in progress_, either at once or through the
 * animation system. show() is the only place that changes shown_, and it also updates the label
 * text and asks for a redraw. The animation step reaches show() through a weak pointer, so a view
 * that is gone mid-animation is left alone. layoutSubviews fits the label inside the ring, and
 * draw strokes the full track and then the arc from the top.
 */
#include "platform/ui/CircularProgressView.h"

#include "platform/gfx/Painter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {

CircularProgressView::CircularProgressView() { setup(); }

CircularProgressView::CircularProgressView(const gfx::Rect& frame) : View(frame) { setup(); }

CircularProgressView::~CircularProgressView() = default;

void CircularProgressView::setup() {
    setBackgroundColor(gfx::Color::clear());
    setUserInteractionEnabled(false);
    label_ = std::make_shared<Label>();
    label_->setTextAlignment(gfx::TextAlignment::center);
    label_->setFont(gfx::Font::boldSystem(14));
    label_->setTextColor(progressColor_);
    label_->setAdjustsFontSizeToFitWidth(true);
    label_->setMinimumScaleFactor(0.5);
    addSubview(label_);
    show(0);
}

void CircularProgressView::show(double fraction) {
    shown_ = fraction;
    // Whole percents, so that "100%" only ever means done.
    label_->setText(fmt::format("{}%", static_cast<int>(std::floor(fraction * 100 + 1e-9))));
    setNeedsDisplay();
}

void CircularProgressView::setProgress(double progress, bool animated) {
    progress = std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
    progress_ = progress;
    auto self = sharedAs<CircularProgressView>();
    std::weak_ptr<CircularProgressView> weak = self;
    const auto step = [weak](double value) {
        if (auto view = weak.lock()) view->show(value);
    };
    // Without a shared owner there is no weak pointer for an animation to hold, so the value is
    // shown at once.
    if (!self) {
        show(progress);
        return;
    }
    if (!animated) {
        // Also ends an animation still running towards an older value.
        Animation::performWithoutAnimation([&] { Animation::animateValue(weak, "progress", shown_, progress, step); });
        return;
    }
    Animation::animate(animationDuration, [&] { Animation::animateValue(weak, "progress", shown_, progress, step); });
}

void CircularProgressView::setProgressColor(gfx::Color color) {
    progressColor_ = color;
    label_->setTextColor(color);
    setNeedsDisplay();
}

void CircularProgressView::setTrackColor(gfx::Color color) {
    trackColor_ = color;
    setNeedsDisplay();
}

void CircularProgressView::setLineWidth(double width) {
    lineWidth_ = std::isnan(width) ? 0 : std::max(0.0, width);
    setNeedsLayout();
    setNeedsDisplay();
}

void CircularProgressView::layoutSubviews() {
    const gfx::Rect b = bounds();
    const double side = std::min(b.width(), b.height());
    // The largest square that fits inside the ring's line.
    const double inner = std::max(0.0, (side - 2 * lineWidth_) / std::numbers::sqrt2);
    label_->setFrame({b.midX() - inner / 2, b.midY() - inner / 2, inner, inner});
}

void CircularProgressView::draw(gfx::Painter& painter, const gfx::Rect& rect) {
    View::draw(painter, rect);
    const gfx::Rect b = bounds();
    const double radius = (std::min(b.width(), b.height()) - lineWidth_) / 2;
    if (lineWidth_ <= 0 || radius <= 0) return;
    const gfx::Point centre{b.midX(), b.midY()};
    constexpr double top = -std::numbers::pi / 2;
    painter.strokeArc(centre, radius, top, top + 2 * std::numbers::pi, trackColor_, lineWidth_);
    if (shown_ > 0)
        painter.strokeArc(centre, radius, top, top + shown_ * 2 * std::numbers::pi, progressColor_, lineWidth_);
}

}  // namespace ui
