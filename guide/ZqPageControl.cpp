/*
 * Draws the guide's dots as views. dots_ holds one empty dot view per page, and every change of
 * page, page count or tint, and every finished tap, ends in setCurrentPage, which replaces each
 * dot's round child. Dot i sits at (10 × i, 10); its child is a 12-point circle in the current
 * tint or an 8-point one in the other tint. roundViewOfDot relies on each dot having at most that
 * one child.
 */
#include "guide/ZqPageControl.h"

namespace zt {

void ZqPageControl::setNumberOfPages(int pages) {
    ui::PageControl::setNumberOfPages(pages);
    // Old dot views leave the control first, so calling this again does not stack dots.
    for (auto& dot : dots_) dot->removeFromSuperview();
    dots_.clear();
    for (int i = 0; i < numberOfPages(); ++i) {
        auto dot = ui::View::create();
        dot->setUserInteractionEnabled(false);
        addSubview(dot);
        dots_.push_back(std::move(dot));
    }
    setCurrentPage(currentPage());
}

void ZqPageControl::setCurrentPage(int page) {
    ui::PageControl::setCurrentPage(page);
    // Tints set before the page count reach only the base control.
    if (dots_.empty()) return;
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        auto& dot = dots_[i];
        dot->setFrame({dotStep * static_cast<double>(i), dotStep, 0, 0});
        // Walks a copy, since removing a subview changes the list being iterated.
        for (auto old : std::vector(dot->subviews())) old->removeFromSuperview();
        const gfx::Point c = dot->center();
        const bool current = static_cast<int>(i) == currentPage();
        // The small circle is shifted by 2 so both centres match: 2 + 8/2 = 6 = 12/2.
        auto round = current ? ui::View::create(gfx::Rect{c.x, c.y, currentDotSize, currentDotSize})
                             : ui::View::create(gfx::Rect{c.x + 2, c.y + 2, otherDotSize, otherDotSize});
        round->setBackgroundColor(current ? currentPageIndicatorTintColor() : pageIndicatorTintColor());
        round->setCornerRadius((current ? currentDotSize : otherDotSize) / 2);
        round->setClipsToBounds(true);
        round->setUserInteractionEnabled(false);
        dot->addSubview(round);
    }
}

void ZqPageControl::setPageIndicatorTintColor(gfx::Color color) {
    ui::PageControl::setPageIndicatorTintColor(color);
    setCurrentPage(currentPage());
}

void ZqPageControl::setCurrentPageIndicatorTintColor(gfx::Color color) {
    ui::PageControl::setCurrentPageIndicatorTintColor(color);
    setCurrentPage(currentPage());
}

gfx::Size ZqPageControl::sizeForNumberOfPages(int pages) const {
    return pages == currentPage() ? gfx::Size{currentDotSize, currentDotSize} : gfx::Size{otherDotSize, otherDotSize};
}

std::shared_ptr<ui::View> ZqPageControl::roundViewOfDot(std::size_t index) const {
    if (index >= dots_.size() || dots_[index]->subviews().empty()) return nullptr;
    return dots_[index]->subviews().front();
}

void ZqPageControl::endTracking(const ui::Touch* touch, const ui::Event& event) {
    ui::PageControl::endTracking(touch, event);
    setCurrentPage(currentPage());
}

void ZqPageControl::draw(gfx::Painter&, const gfx::Rect&) {}

}  // namespace zt
