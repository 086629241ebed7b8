/*
 * Builds the two-page filter strip. initWithFrame constructs the view and only then runs initView,
 * because initView asks the strip for shared pointers to itself: for the scroll delegate and for
 * the weak pointers in the button actions. The page buttons and the end of any scroll both go
 * through the scroll view's content offset, and showCirclesForOffset reads that offset back to
 * choose which circle shows. Taps reach the strip through weak pointers, so a strip that has been
 * released ignores them.
 */
#include "community/strip/YouthItemView.h"

#include "community/core/YouthLayout.h"
#include "community/core/YouthMetrics.h"
#include "platform/gfx/Assets.h"

namespace zt {

// initView runs only after make_shared, so the strip already has an owner when it calls sharedAs
// on itself.
std::shared_ptr<YouthItemView> YouthItemView::initWithFrame(const gfx::Rect& frame) {
    auto strip = std::make_shared<YouthItemView>(frame);
    strip->initView();
    return strip;
}

YouthItemView::YouthItemView(const gfx::Rect& frame) : ui::View(frame) { setBackgroundColor(gfx::Color::white()); }

YouthItemView::~YouthItemView() = default;

void YouthItemView::initView() {
    const YouthMetrics m = YouthMetrics::current();
    const double pageHeight = YouthLayout::stripPageHeight(m.W, m.sx, m.sy);
    std::weak_ptr<YouthItemView> weak = sharedAs<YouthItemView>();

    scrollview_ = ui::View::create<ui::ScrollView>(gfx::Rect{0, 0, m.W, pageHeight});
    scrollview_->setPagingEnabled(true);
    // Content twice the page width gives exactly two pages, and paging settles the offset at
    // either 0 or the width. For example, W = 375 gives content 750 and offsets of 0 or 375.
    scrollview_->setContentSize({2 * scrollview_->width(), scrollview_->height()});
    scrollview_->setDelegate(sharedAs<YouthItemView>());
    // Seen only where a drag pulls past the first or the last page.
    scrollview_->setBackgroundColor(gfx::Color::red());
    addSubview(scrollview_);

    const gfx::Size page = scrollview_->size();
    firstView_ = YouthItemFView::initWithFrame({0, 0, page.width, page.height});
    scrollview_->addSubview(firstView_);
    // The second page starts at x = page.width, right beside the first page.
    secondView_ = YouthItemSView::initWithFrame({page.width, 0, page.width, page.height});
    scrollview_->addSubview(secondView_);

    const double side = circleSide * m.sx;
    // This centres the circle vertically. For example, sx = 1.5 gives side 102, and a page height
    // of 150 then gives circleY = 24. An x of -side/2 (and W - side/2) puts half of each circle
    // outside the strip.
    const double circleY = (pageHeight - side) / 2;
    leftView_ = circle(-side / 2, circleY, side, leftBtnTag, leftBtn_);
    rightView_ = circle(m.W - side / 2, circleY, side, rightBtnTag, rightBtn_);

    const double openSide = openButtonSide * m.sx;
    // The open button is centred horizontally and starts at the scroll view's maxY, directly under
    // the pages.
    openBtn_ = ui::View::create<ui::Button>(gfx::Rect{(m.W - openSide) / 2, scrollview_->frame().maxY(), openSide, openSide});
    openBtn_->setImage(gfx::Assets::named(openImage), ui::ControlState::normal);
    openBtn_->setImage(gfx::Assets::named(openImage), ui::ControlState::selected);
    openBtn_->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control& sender) {
        if (auto self = weak.lock()) self->openItemPan(static_cast<ui::Button&>(sender));
    });
    addSubview(openBtn_);

    // The strip starts at offset 0, the first page, so only the left circle shows until a scroll
    // ends.
    rightView_->setHidden(true);
}

// Returns the round holder view, and hands back the button inside it through `button`, so the
// caller stores both.
std::shared_ptr<ui::View> YouthItemView::circle(double x, double y, double side, int tag,
                                                std::shared_ptr<ui::Button>& button) {
    auto view = ui::View::create(gfx::Rect{x, y, side, side});
    view->setBackgroundColor(circleColor());
    view->setCornerRadius(side / 2);
    view->setClipsToBounds(true);
    addSubview(view);

    // The button fills the holder's bounds, so a tap anywhere in the circle reaches it.
    button = ui::View::create<ui::Button>(view->bounds());
    button->setTag(tag);
    button->setCornerRadius(side / 2);
    button->setClipsToBounds(true);
    std::weak_ptr<YouthItemView> weak = sharedAs<YouthItemView>();
    button->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control& sender) {
        if (auto self = weak.lock()) self->btnClick(static_cast<ui::Button&>(sender));
    });
    view->addSubview(button);
    return view;
}

void YouthItemView::btnClick(ui::Button& sender) {
    // An animated offset change ends in scrollViewDidEndScrollingAnimation, which then swaps the
    // circles. Any other tag does nothing.
    if (sender.tag() == rightBtnTag) {
        scrollview_->setContentOffset({0, 0}, true);
    } else if (sender.tag() == leftBtnTag) {
        scrollview_->setContentOffset({scrollview_->width(), 0}, true);
    }
}

void YouthItemView::openItemPan(ui::Button& sender) {
    // The state flips before the delegate is told, so openItem sees the new state. With no
    // delegate, only the flip happens.
    sender.setSelected(!sender.isSelected());
    if (auto d = delegate()) d->openItem(sender);
}

void YouthItemView::scrollViewDidEndScrollingAnimation(ui::ScrollView&) { showCirclesForOffset(); }

void YouthItemView::scrollViewDidEndDecelerating(ui::ScrollView&) { showCirclesForOffset(); }

// For example, with W = 375 an offset of 0 counts as the first page and 375 as the second.
void YouthItemView::showCirclesForOffset() {
    const bool firstPage = scrollview_->contentOffset().x < scrollview_->width();
    leftView_->setHidden(!firstPage);
    rightView_->setHidden(firstPage);
}

}  // namespace zt
