/*
 * Runs the endless banner pager. Up to three slot views lie side by side in a scroll view three
 * widths wide, and a refill always shows the middle slot. Paging or the timer moves the offset to
 * an end slot; scrollViewDidScroll then steps currentPageIndex_ with wrap-around, updates the dots
 * and calls configContentViews. That call asks setScrollViewContentDataSource for fresh views and
 * snaps the offset back to the middle. The drag callbacks, setAutoScrollHeld and
 * setTotalPagesCount share the timer through pauseTimer and resumeTimerAfterInterval, where either
 * the held or the dragging flag blocks a restart.
 */
#include "projects/home/HeaderScrollView.h"

#include "app/Session.h"
#include "common/TimerAddition.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/WeakCall.h"

#include <algorithm>
#include <cmath>

namespace zt {

std::shared_ptr<HeaderScrollView> HeaderScrollView::make(const gfx::Rect& frame, double animationDuration) {
    auto pager = ui::View::create<HeaderScrollView>(frame);
    pager->scrollView_->setDelegate(pager);
    if (animationDuration > 0) {
        pager->animationDuration_ = animationDuration;
        pager->animationTimer_ =
            fnd::Timer::schedule(animationDuration, true, pager, &HeaderScrollView::animationTimerDidFired);
        // Paused at once, so the first slide waits until setTotalPagesCount resumes the timer.
        TimerAddition::pauseTimer(pager->animationTimer_);
    }
    return pager;
}

HeaderScrollView::HeaderScrollView(const gfx::Rect& frame) : ui::View(frame) {
    setAutoresizesSubviews(true);

    const gfx::Rect b = bounds();
    scrollView_ = ui::View::create<ui::ScrollView>(b);
    scrollView_->setAutoresizingMask(ui::AutoresizingMask::all);
    // Slots sit at x = 0, w and 2w; on a 375-wide pager the middle slot starts at 375, which is
    // the starting offset.
    scrollView_->setContentSize({3 * b.width(), b.height()});
    scrollView_->setContentOffset({b.width(), 0});
    scrollView_->setPagingEnabled(true);
    addSubview(scrollView_);

    currentPageIndex_ = 0;

    const auto scale = Session::layoutScale();
    pageControl_ = ui::View::create<ui::PageControl>(
        gfx::Rect{0, 0, pageControlWidth * scale.x, pageControlHeight * scale.y});
    pageControl_->setCenter({b.width() / 2, b.height() - pageControlBottomGap});
    pageControl_->setCurrentPageIndicatorTintColor(gfx::Color::red());
    pageControl_->setPageIndicatorTintColor(gfx::Color::gray());
    // HeaderView replaces these two dots with the real count after make().
    pageControl_->setNumberOfPages(2);
    pageControl_->setCurrentPage(0);
    addSubview(pageControl_);
}

HeaderScrollView::~HeaderScrollView() {
    if (animationTimer_) animationTimer_->invalidate();
}

void HeaderScrollView::setTotalPagesCount(const std::function<int()>& totalPagesCount) {
    if (!totalPagesCount) return;
    // A negative count becomes 0, and 0 returns early with no slots and the timer still paused.
    totalPageCount_ = std::max(0, totalPagesCount());
    if (totalPageCount_ <= 0) return;
    // A single page stands still: nothing to swipe to.
    scrollView_->setScrollEnabled(totalPageCount_ > 1);
    // Keeps an index from an earlier, larger count in range: index 4 with a new count of 3 becomes
    // 2.
    currentPageIndex_ = std::clamp(currentPageIndex_, 0, totalPageCount_ - 1);
    configContentViews();
    resumeTimerAfterInterval();
}

void HeaderScrollView::configContentViews() {
    for (const auto& view : contentViews_) {
        if (view && view->superviewPtr() == scrollView_.get()) view->removeFromSuperview();
    }
    setScrollViewContentDataSource();

    const double w = scrollView_->frame().width();
    // A single page has only the middle slot.
    const int firstSlot = contentViews_.size() == 1 ? 1 : 0;
    // The tap recognizers hold the pager weakly, so a slot view does not keep it alive.
    std::weak_ptr<HeaderScrollView> weak = sharedAs<HeaderScrollView>();
    for (std::size_t k = 0; k < contentViews_.size(); ++k) {
        const auto& view = contentViews_[k];
        if (!view) continue;
        view->setUserInteractionEnabled(true);
        // A returned view that already carries a tap recognizer does not get a second one.
        const bool hasTap = std::any_of(view->gestureRecognizers().begin(), view->gestureRecognizers().end(),
                                        [](const auto& r) { return dynamic_cast<ui::TapGestureRecognizer*>(r.get()); });
        if (!hasTap) {
            view->addGestureRecognizer(ui::GestureRecognizer::make<ui::TapGestureRecognizer>(
                fnd::weakCall(weak, &HeaderScrollView::contentViewTapAction)));
        }
        const gfx::Size own = view->frame().size;
        // Only x is set, so each view keeps its own size; slot k sits at (k + firstSlot) * w.
        view->setFrame({(static_cast<double>(k) + firstSlot) * w, 0, own.width, own.height});
        scrollView_->addSubview(view);
    }
    // If this fires scrollViewDidScroll, x = w reaches neither end, so that call does nothing.
    scrollView_->setContentOffset({w, 0});
}

void HeaderScrollView::setScrollViewContentDataSource() {
    contentViews_.clear();
    if (!fetchContentViewAtIndex || totalPageCount_ <= 0) return;
    if (totalPageCount_ == 1) {
        contentViews_.push_back(fetchContentViewAtIndex(currentPageIndex_));
        return;
    }
    // With 3 pages and current page 0 the slots get pages 2, 0, 1; with 2 pages and current page 1
    // they get 0, 1, 0.
    contentViews_.push_back(fetchContentViewAtIndex(getValidNextPageIndexWithPageIndex(currentPageIndex_ - 1)));
    contentViews_.push_back(fetchContentViewAtIndex(currentPageIndex_));
    contentViews_.push_back(fetchContentViewAtIndex(getValidNextPageIndexWithPageIndex(currentPageIndex_ + 1)));
}

// Wraps one step only: -2 comes back as -2.
int HeaderScrollView::getValidNextPageIndexWithPageIndex(int index) const {
    if (index == -1) return totalPageCount_ - 1;
    if (index == totalPageCount_) return 0;
    return index;
}

void HeaderScrollView::scrollViewWillBeginDragging(ui::ScrollView&) {
    dragging_ = true;
    pauseTimer();
}

void HeaderScrollView::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView&, bool) {
    dragging_ = false;
    resumeTimerAfterInterval();
}

void HeaderScrollView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (totalPageCount_ <= 0) return;
    // The offset is truncated first, so an end counts as reached only when the whole-point offset
    // is at least 2w or at most 0.
    const double x = std::trunc(scrollView.contentOffset().x);
    const double w = scrollView.frame().width();
    if (w <= 0) return;
    // The right-hand slot steps forward; on page 2 of 3 the index wraps to 0.
    if (x >= 2 * w) {
        currentPageIndex_ = getValidNextPageIndexWithPageIndex(currentPageIndex_ + 1);
        pageControl_->setCurrentPage(currentPageIndex_);
        configContentViews();
    }
    if (x <= 0) {
        currentPageIndex_ = getValidNextPageIndexWithPageIndex(currentPageIndex_ - 1);
        pageControl_->setCurrentPage(currentPageIndex_);
        configContentViews();
    }
}

void HeaderScrollView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    // Animates back to the middle slot so a fling comes to rest centred.
    scrollView.setContentOffset({scrollView.frame().width(), 0}, true);
}

void HeaderScrollView::animationTimerDidFired(fnd::Timer&) {
    if (totalPageCount_ < 2) return;
    const gfx::Point offset = scrollView_->contentOffset();
    // Sliding one width right from the middle reaches 2w, where scrollViewDidScroll refills the
    // slots.
    scrollView_->setContentOffset({offset.x + scrollView_->frame().width(), offset.y}, true);
}

void HeaderScrollView::contentViewTapAction(ui::TapGestureRecognizer&) {
    // The index reported is currentPageIndex_, not anything read from the tapped view.
    if (TapActionBlock) TapActionBlock(currentPageIndex_);
}

void HeaderScrollView::setAutoScrollHeld(bool held) {
    // Repeating the same value changes nothing, so one release does not start the count twice.
    if (held_ == held) return;
    held_ = held;
    if (held) {
        pauseTimer();
    } else if (totalPageCount_ > 0) {
        resumeTimerAfterInterval();
    }
}

bool HeaderScrollView::isAutoScrolling() const {
    // A fire date at distantFuture counts as paused.
    return animationTimer_ && animationTimer_->isValid() && animationTimer_->fireDate() < fnd::Timer::distantFuture;
}

void HeaderScrollView::pauseTimer() { TimerAddition::pauseTimer(animationTimer_); }

void HeaderScrollView::resumeTimerAfterInterval() {
    // The drag end, the release and the page count all call this, so both flags are checked here.
    if (held_ || dragging_) return;
    TimerAddition::resumeTimerAfterTimeInterval(animationTimer_, animationDuration_);
}

}  // namespace zt
