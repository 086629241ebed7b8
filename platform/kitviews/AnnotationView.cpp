/*
 * Annotation view that shows a bubble with its annotation's title above itself while it is
 * selected. Every setter that can change whether the bubble shows goes through updateCallout.
 * updateCallout removes any existing bubble and, when selection, permission and a non-empty title
 * all hold, builds a new one sized to the title.
 */
#include "platform/kitviews/AnnotationView.h"

#include "platform/ui/Label.h"

#include <algorithm>

namespace kitviews {
namespace {

// Bubble geometry in points: its fixed height, the text inset on each side, its widest size and
// the space between the bubble and the view's top.
constexpr double kCalloutHeight = 36;
constexpr double kCalloutPadding = 12;
constexpr double kCalloutMaxWidth = 240;
constexpr double kCalloutGap = 4;

}  // namespace

AnnotationView::AnnotationView(std::shared_ptr<kits::MapAnnotation> annotation, std::string reuseIdentifier)
    : annotation_(std::move(annotation)), reuseIdentifier_(std::move(reuseIdentifier)) {}

AnnotationView::~AnnotationView() = default;

void AnnotationView::setAnnotation(std::shared_ptr<kits::MapAnnotation> annotation) {
    annotation_ = std::move(annotation);
    updateCallout();
}

void AnnotationView::setCenterOffset(gfx::Point offset) {
    centerOffset_ = offset;
    // The offset is applied when the superview lays out, so only the superview is marked here.
    if (auto map = superview()) map->setNeedsLayout();
}

void AnnotationView::setCanShowCallout(bool can) {
    canShowCallout_ = can;
    updateCallout();
}

void AnnotationView::setSelected(bool selected) {
    // An unchanged selection skips rebuilding the bubble.
    if (selected_ == selected) return;
    selected_ = selected;
    updateCallout();
}

// A reused view starts deselected, which removes any bubble it had.
void AnnotationView::prepareForReuse() { setSelected(false); }

void AnnotationView::updateCallout() {
    const std::string title = annotation_ ? annotation_->title() : std::string();
    const bool shows = selected_ && canShowCallout_ && !title.empty();
    if (!shows) {
        if (callout_) callout_->removeFromSuperview();
        callout_.reset();
        return;
    }
    if (callout_) callout_->removeFromSuperview();
    auto label = std::make_shared<ui::Label>();
    label->setText(title);
    label->setFont(gfx::Font::system(14));
    label->setTextColor(gfx::Color::rgb(43, 43, 43));
    label->setTextAlignment(gfx::TextAlignment::center);
    label->setLineBreakMode(gfx::LineBreakMode::truncateTail);
    // The text's natural width plus both paddings, capped. For example, 100 gives 124, while 300
    // gives 240 and the title is cut at its tail.
    const double width = std::min(kCalloutMaxWidth, label->sizeThatFits({0, 0}).width + 2 * kCalloutPadding);

    callout_ = ui::View::create();
    callout_->setBackgroundColor(gfx::Color::white());
    callout_->setCornerRadius(8);
    callout_->setBorderWidth(0.5);
    callout_->setBorderColor(gfx::Color::white(0.6));
    // The bubble stands centred above the view; taps go to the map, which deselects.
    callout_->setUserInteractionEnabled(false);
    // Centred horizontally on the view and placed wholly above its top. For example, a 30-wide
    // view with a 124-wide bubble puts it at x −47, y −40.
    callout_->setFrame({(bounds().width() - width) / 2, -kCalloutGap - kCalloutHeight, width, kCalloutHeight});
    label->setFrame({kCalloutPadding, 0, width - 2 * kCalloutPadding, kCalloutHeight});
    callout_->addSubview(label);
    addSubview(callout_);
}

}  // namespace kitviews
