/*
 * Draws one dot per page, centred in the bounds, and turns a tap into a one-page step. Every set
 * clamps the page count and current page, so currentPage stays in 0 .. max(0, count - 1). Drawing
 * lays the dots out through dotRect, which is built from sizeForNumberOfPages. valueChanged is
 * sent only after a tap changes the page, never from setCurrentPage.
 */
#include "platform/ui/PageControl.h"

#include "platform/gfx/Painter.h"

#include <algorithm>

namespace ui {

PageControl::PageControl() = default;

PageControl::PageControl(const gfx::Rect& frame) : Control(frame) {}

PageControl::~PageControl() = default;

void PageControl::setNumberOfPages(int pages) {
    pages = std::max(0, pages);
    if (pages == numberOfPages_) return;
    numberOfPages_ = pages;
    // Shrinking the count pulls the current page back: on page 4 of 5, setting 3 pages moves to
    // page 2, and setting 0 pages gives page 0.
    currentPage_ = std::clamp(currentPage_, 0, std::max(0, pages - 1));
    setNeedsDisplay();
}

void PageControl::setCurrentPage(int page) {
    page = std::clamp(page, 0, std::max(0, numberOfPages_ - 1));
    if (page == currentPage_) return;
    currentPage_ = page;
    setNeedsDisplay();
}

void PageControl::setHidesForSinglePage(bool hides) {
    hidesForSinglePage_ = hides;
    setNeedsDisplay();
}

void PageControl::setPageIndicatorTintColor(gfx::Color color) {
    pageTint_ = color;
    setNeedsDisplay();
}

void PageControl::setCurrentPageIndicatorTintColor(gfx::Color color) {
    currentTint_ = color;
    setNeedsDisplay();
}

gfx::Size PageControl::sizeForNumberOfPages(int pages) {
    pages = std::max(0, pages);
    if (pages == 0) return {0, height};
    // Dots plus the gaps between them: 3 pages give 3*7 + 2*9 = 39 points wide and 37 high.
    return {pages * dotDiameter + (pages - 1) * dotSpacing, height};
}

bool PageControl::showsDots() const {
    if (numberOfPages_ == 0) return false;
    return !(hidesForSinglePage_ && numberOfPages_ == 1);
}

gfx::Rect PageControl::dotRect(int page) const {
    const gfx::Rect b = bounds();
    const double width = sizeForNumberOfPages(numberOfPages_).width;
    // The row is centred horizontally: in bounds 100 points wide with 3 pages the row starts at
    // (100 - 39) / 2 = 30.5, so page 1's dot starts at 30.5 + 16 = 46.5.
    const double x = b.origin.x + (b.size.width - width) / 2 + page * (dotDiameter + dotSpacing);
    return {x, b.origin.y + (b.size.height - dotDiameter) / 2, dotDiameter, dotDiameter};
}

gfx::Size PageControl::sizeThatFits(gfx::Size) const { return sizeForNumberOfPages(numberOfPages_); }

void PageControl::draw(gfx::Painter& painter, const gfx::Rect&) {
    if (!showsDots()) return;
    for (int i = 0; i < numberOfPages_; ++i) {
        painter.fillEllipse(dotRect(i), i == currentPage_ ? currentTint_ : pageTint_);
    }
}

void PageControl::endTracking(const Touch* touch, const Event& event) {
    Control::endTracking(touch, event);
    // The base class runs first; only a touch that ends inside the control counts, and nothing
    // happens while the dots are hidden.
    if (!touch || !isTouchInside() || !showsDots()) return;
    const gfx::Point p = touch->locationInView(this);
    const gfx::Rect b = bounds();
    // The half is judged against the middle of the bounds, not the row of dots; a step past either
    // end, such as the left half on page 0, is dropped below.
    const int page = p.x < b.midX() ? currentPage_ - 1 : currentPage_ + 1;
    if (page < 0 || page >= numberOfPages_) return;
    // A strong reference keeps the control alive while its actions run, even if one of them drops
    // its last owner.
    auto keep = weak_from_this().lock();
    currentPage_ = page;
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEvent::valueChanged);
}

}  // namespace ui
