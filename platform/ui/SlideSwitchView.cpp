/*
 * Builds a strip of tab buttons above a paging scroll view that holds one page per tab; buildUI
 * sizes both from the delegate's answers. The selection lives in selected_ and changes in two
 * ways: a button tap goes through selectTab, and a finished swipe goes through
 * scrollViewDidEndDecelerating. Both paths end in markSelected, which recolours the titles, moves
 * the mark under the chosen button and tells the delegate.
 */
#include "platform/ui/SlideSwitchView.h"

#include "platform/ui/ViewController.h"

#include <cmath>

namespace ui {

SlideSwitchViewDelegate::~SlideSwitchViewDelegate() = default;
void SlideSwitchViewDelegate::slideSwitchViewDidselectTab(SlideSwitchView&, int) {}

SlideSwitchView::SlideSwitchView(const gfx::Rect& frame) : View(frame) {}

SlideSwitchView::~SlideSwitchView() = default;

void SlideSwitchView::buildUI() {
    // Iterates over a copy because removeFromSuperview changes the subview list during the loop.
    for (const auto& child : std::vector<std::shared_ptr<View>>(subviews())) child->removeFromSuperview();
    buttons_.clear();
    screens_.clear();
    selected_ = -1;
    auto delegate = delegate_.lock();
    // With no delegate, or a negative count, the strip and the pages are still built but hold no
    // tabs.
    const int count = delegate ? std::max(0, delegate->numberOfTab(*this)) : 0;
    const double w = bounds().width();

    top_ = View::create(gfx::Rect{0, 0, w, tabHeight});
    top_->setBackgroundColor(topColor_);
    addSubview(top_);
    pages_ = View::create<ScrollView>(gfx::Rect{0, tabHeight, w, std::max(0.0, bounds().height() - tabHeight)});
    pages_->setPagingEnabled(true);
    pages_->setShowsHorizontalScrollIndicator(false);
    // Pages sit side by side, so the content is count page widths wide: 3 tabs at 320 points give
    // 960.
    pages_->setContentSize({w * count, pages_->bounds().height()});
    pages_->setDelegate(std::static_pointer_cast<ScrollViewDelegate>(sharedAs<SlideSwitchView>()));
    addSubview(pages_);
    if (count == 0) return;

    const double tabWidth = w / count;
    std::weak_ptr<SlideSwitchView> weak = sharedAs<SlideSwitchView>();
    for (int i = 0; i < count; ++i) {
        auto screen = delegate->slideSwitchViewViewOfTab(*this, i);
        screens_.push_back(screen);
        auto button = View::create<Button>(ButtonType::custom);
        button->setFrame({tabWidth * i, 0, tabWidth, tabHeight});
        button->setTitle(screen ? screen->title() : std::string());
        // The tap handler holds this view weakly, since this view owns the button through top_.
        button->addAction(ControlEvent::touchUpInside, [weak, i](Control&) {
            if (auto self = weak.lock()) self->selectTab(i);
        });
        top_->addSubview(button);
        buttons_.push_back(button);
        if (screen) {
            auto page = screen->view();
            page->setFrame({w * i, 0, w, pages_->bounds().height()});
            pages_->addSubview(page);
        }
    }
    shadow_ = View::create<ImageView>(gfx::Rect{0, tabHeight - markHeight, tabWidth, markHeight});
    shadow_->setPicture(shadowImage_);
    if (!shadowImage_) shadow_->setBackgroundColor(selectedColor_);
    top_->addSubview(shadow_);
    // Starting on tab 0 also notifies the delegate of that tab.
    selected_ = 0;
    markSelected(true);
}

void SlideSwitchView::selectTab(int index, bool animated) {
    if (index < 0 || index >= static_cast<int>(buttons_.size()) || index == selected_) return;
    selected_ = index;
    // selected_ is set before scrolling, so a deceleration callback that ends on this page finds
    // it already selected and returns.
    pages_->setContentOffset({bounds().width() * index, 0}, animated);
    markSelected(true);
}

void SlideSwitchView::scrollViewDidEndDecelerating(ScrollView& scrollView) {
    const double w = bounds().width();
    if (w <= 0) return;
    // Rounds to the nearest page: an offset of 650 with a width of 320 gives 2.
    const int index = static_cast<int>(std::lround(scrollView.contentOffset().x / w));
    if (index == selected_ || index < 0 || index >= static_cast<int>(buttons_.size())) return;
    selected_ = index;
    markSelected(true);
}

void SlideSwitchView::markSelected(bool notify) {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setTitleColor(static_cast<int>(i) == selected_ ? selectedColor_ : normalColor_);
    }
    if (shadow_ && !buttons_.empty()) {
        gfx::Rect frame = shadow_->frame();
        // Moves only the mark's x position, keeping its width and height, so it sits under the
        // selected button.
        frame.origin.x = buttons_[static_cast<std::size_t>(selected_)]->frame().origin.x;
        shadow_->setFrame(frame);
    }
    if (!notify) return;
    if (auto delegate = delegate_.lock()) delegate->slideSwitchViewDidselectTab(*this, selected_);
}

}  // namespace ui
