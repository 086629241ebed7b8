/*
 * Builds the first-start guide. create() constructs the view and then calls build(), because
 * build() and createPage() call sharedAs on the view, so they can run only once the shared pointer
 * exists. build() lays a paging scroll view over the frame, a ZqPageControl near the bottom, three
 * picture pages at x = 0, W and 2W, and the done button on the third page. Scrolling reaches
 * scrollViewDidScroll, which turns the offset into a page index and recolours the dots.
 */
#include "guide/ZRQIntroView.h"

#include "platform/foundation/WeakCall.h"
#include "platform/gfx/Assets.h"
#include "platform/gfx/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <cmath>

namespace zt {

ZRQIntroView::ZRQIntroView(const gfx::Rect& frame) : ui::View(frame) {}

std::shared_ptr<ZRQIntroView> ZRQIntroView::create(const gfx::Rect& frame) {
    auto view = ui::View::create<ZRQIntroView>(frame);
    view->build();
    return view;
}

void ZRQIntroView::build() {
    const double w = bounds().size.width;
    const double h = bounds().size.height;

    scrollView_ = ui::View::create<ui::ScrollView>(frame());
    scrollView_->setPagingEnabled(true);
    addSubview(scrollView_);

    // Full width, 10 high, with its top at 90% of the height: on a 568-high view, y = 511.2.
    pageControl_ = ui::View::create<ZqPageControl>(gfx::Rect{-10, 0.9 * h, w, 10});
    pageControl_->setCurrentPageIndicatorTintColor(currentDotColor());
    pageControl_->setPageIndicatorTintColor(otherDotColor());
    // No dot views exist yet, so this sets only the base control's page; the dots are drawn once
    // the page count is set below.
    pageControl_->setCurrentPage(0);
    addSubview(pageControl_);

    createViewOne();
    createViewTwo();
    createViewThree();

    // Sits on the third page: on a 320-wide view, x = 640 + 48 = 688 and the width is 224, so it
    // spans 688 to 912 and is centred on that page's 640 to 960.
    doneButton_ = ui::View::create<ui::Button>(ui::ButtonType::system, gfx::Rect{2 * w + 0.15 * w, 0.8 * h, 0.7 * w, 40});
    doneButton_->setTintColor(gfx::Color::white());
    doneButton_->setTitle(std::string(doneTitle));
    doneButton_->titleLabel()->setFont(gfx::Font::named("HelveticaNeue-Thin", 25));
    doneButton_->setBackgroundColor(buttonColor());
    doneButton_->setBorderWidth(0.5);
    doneButton_->setBorderColor(buttonColor());
    doneButton_->setCornerRadius(8);
    std::weak_ptr<ZRQIntroView> weak = sharedAs<ZRQIntroView>();
    doneButton_->addAction(ui::ControlEvent::touchUpInside,
                           fnd::weakCall(weak, &ZRQIntroView::onFinishedIntroButtonPressed));
    scrollView_->addSubview(doneButton_);

    pageControl_->setNumberOfPages(pageCount);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    // pageCount × W wide, for example 3 × 320 = 960, so paging stops at offsets 0, 320 and 640.
    scrollView_->setContentSize({pageCount * w, scrollView_->frame().size.height});
    scrollView_->setContentOffset({0, 0}, true);
    pageControl_->setCurrentPage(0);
}

void ZRQIntroView::createPage(int index, const char* picture) {
    const double w = bounds().size.width;
    const double h = bounds().size.height;
    // Each page is W × H at x = index × W; the picture inside takes the main screen's bounds, not
    // the page's.
    auto page = ui::View::create(gfx::Rect{index * w, 0, w, h});
    auto image = ui::View::create<ui::ImageView>(ui::Screen::main().bounds());
    image->setPicture(gfx::Assets::named(picture));
    // The pictures are drawn for the taller screens; the short one crops rather than squashes.
    image->setContentMode(ui::Screen::main().size().height == 480 ? gfx::ContentMode::aspectFill
                                                                   : gfx::ContentMode::scaleToFill);
    page->addSubview(image);
    scrollView_->addSubview(page);
    // Every page sets the same view as the delegate, which is what routes scrolling to
    // scrollViewDidScroll.
    scrollView_->setDelegate(sharedAs<ZRQIntroView>());
}

void ZRQIntroView::createViewOne() { createPage(0, "yindao1"); }
void ZRQIntroView::createViewTwo() { createPage(1, "yindao2"); }
void ZRQIntroView::createViewThree() { createPage(2, "yindao3"); }

void ZRQIntroView::createViewFour() {
    const double w = bounds().size.width;
    const double h = bounds().size.height;
    auto page = ui::View::create(gfx::Rect{3 * w, 0, w, h});

    auto title = ui::View::create<ui::Label>(gfx::Rect{0.1 * w, 0.1 * h, 0.8 * w, 60});
    title->setText("Punctual");
    title->setFont(gfx::Font::named("HelveticaNeue", 40));
    title->setTextColor(gfx::Color::white());
    title->setTextAlignment(gfx::TextAlignment::center);
    page->addSubview(title);

    const double side = 0.8 * w;
    auto picture = ui::View::create<ui::ImageView>(gfx::Rect{0.1 * w, title->frame().maxY(), side, side});
    picture->setContentMode(gfx::ContentMode::aspectFit);
    picture->setPicture(gfx::Assets::named("Intro_Screen_Two"));
    picture->setPicture(gfx::Assets::named("Intro_Screen_Four"));
    page->addSubview(picture);

    auto description = ui::View::create<ui::Label>(gfx::Rect{0.1 * w, 0.7 * h, 0.8 * w, 60});
    description->setText("Description for Fourth Screen.");
    description->setFont(gfx::Font::named("HelveticaNeue-Thin", 18));
    description->setTextColor(gfx::Color::white());
    description->setTextAlignment(gfx::TextAlignment::center);
    description->setNumberOfLines(0);
    page->addSubview(description);

    scrollView_->addSubview(page);
}

void ZRQIntroView::onFinishedIntroButtonPressed() {
    if (auto d = delegate.lock()) d->onDoneButtonPressed();
}

void ZRQIntroView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    const double width = bounds().size.width;
    // Without a width, the page division would be by zero, so nothing changes.
    if (width <= 0) return;
    // Rounds to the nearest page: on a 320-wide view, offset 470 gives 1.47 → 1 and 490 gives 1.53
    // → 2, so the dot moves halfway through a swipe.
    const auto page = static_cast<int>(std::lround(static_cast<float>(scrollView.contentOffset().x / width)));
    pageControl_->setCurrentPage(page);
    if (pageControl_->currentPage() == 1) {
        pageControl_->setCurrentPageIndicatorTintColor(gfx::Color::white());
        pageControl_->setPageIndicatorTintColor(gfx::Color::white(1, 0.5));
    } else {
        pageControl_->setCurrentPageIndicatorTintColor(currentDotColor());
        pageControl_->setPageIndicatorTintColor(otherDotColor());
    }
}

}  // namespace zt
