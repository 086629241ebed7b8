/*
 * Draws a map pin whose needle tip lands on the annotation's coordinate, repaints it when its
 * colour changes, and, when drop animation is on, moves it from above the map down to its place as
 * it appears.
 */
#include "platform/kitviews/PinAnnotationView.h"

#include "platform/gfx/Painter.h"
#include "platform/ui/Animation.h"

namespace kitviews {
namespace {

gfx::Color headColor(PinColor color) {
    switch (color) {
        case PinColor::green:
            return gfx::Color::rgb(76, 175, 80);
        case PinColor::purple:
            return gfx::Color::rgb(156, 39, 176);
        case PinColor::red:
            // Red, and any value outside the three cases, falls through to the colour returned
            // after the switch.
            break;
    }
    return gfx::Color::rgb(229, 57, 53);
}

}  // namespace

PinAnnotationView::PinAnnotationView(std::shared_ptr<kits::MapAnnotation> annotation, std::string reuseIdentifier)
    : AnnotationView(std::move(annotation), std::move(reuseIdentifier)) {
    setFrame({0, 0, pinWidth, pinHeight});
    setCenterOffset({0, -pinHeight / 2});
}

void PinAnnotationView::setPinColor(PinColor color) {
    pinColor_ = color;
    setNeedsDisplay();
}

void PinAnnotationView::didAppearOnMap() {
    if (!animatesDrop_) return;
    // From above the map's top edge down to its place; the model stands in place throughout.
    const double fall = frame().maxY();
    ui::Animation::performWithoutAnimation([&] { setTransform(gfx::AffineTransform::translation(0, -fall)); });
    ui::AnimationOptions options;
    options.curve = ui::AnimationCurve::easeIn;
    ui::View::animate(dropDuration, options, [this] { setTransform(gfx::AffineTransform::identity()); });
}

void PinAnnotationView::draw(gfx::Painter& painter, const gfx::Rect&) {
    const double w = bounds().width();
    const double h = bounds().height();
    // The head is a circle as wide as the pin, 20 points; the needle runs down the centre from
    // just inside the head's bottom at 18 to the pin's foot at 38.
    const double head = w;
    painter.drawLine({w / 2, head - 2}, {w / 2, h}, gfx::Color::rgb(90, 90, 90), 2);
    painter.fillEllipse({1, 1, head - 2, head - 2}, headColor(pinColor_));
    painter.strokeEllipse({1, 1, head - 2, head - 2}, gfx::Color::white(0, 0.25), 1);
    painter.fillEllipse({head * 0.28, head * 0.22, head * 0.28, head * 0.28}, gfx::Color::white(1, 0.7));
}

}  // namespace kitviews
