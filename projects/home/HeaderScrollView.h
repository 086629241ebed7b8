#pragma once
// The endless pager of the home banner: three page slots (previous, current, next) in a paging
// scroll view that is refilled around the current page whenever a slot at either end is reached,
// so the pictures can be swiped in both directions without end; a repeating timer that slides one
// page on; page dots.
//
// The views of the slots come from fetchContentViewAtIndex, asked afresh at every refill; the owner
// answers a new view for each call, so a page that stands in two slots (two pages: previous and
// next are the same page) has a view in each. With a single page there is nothing to slide: the
// page stands still in the middle slot, the scroll view does not scroll, and there is no timer.
//
// The timer holds the pager weakly and goes with it. It is created paused, starts one interval
// after the slots are first laid out, pauses while a finger drags the pager and restarts one
// interval after the finger lifts. The owner holds it paused while the pager is not on screen
// (setAutoScrollHeld), so a banner on a hidden tab does not slide.
//
// Make one with make(): the pager is its scroll view's delegate and its timer's target, which
// needs the pager held by a shared_ptr. Main thread only.

#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <vector>

namespace fnd {
class Timer;
}

namespace zt {

class HeaderScrollView : public ui::View, public ui::ScrollViewDelegate {
public:
    // The page dots' size in design points (scaled by the layout scale) and their centre's height
    // above the pager's bottom edge.
    static constexpr double pageControlWidth = 320;
    static constexpr double pageControlHeight = 20;
    static constexpr double pageControlBottomGap = 20;

    // A pager with a paused repeating timer of that many seconds; none when it is not positive.
    static std::shared_ptr<HeaderScrollView> make(const gfx::Rect& frame, double animationDuration);
    // The views only (scroll view, slots, page dots); make() wires the delegate and the timer.
    explicit HeaderScrollView(const gfx::Rect& frame);
    ~HeaderScrollView() override;

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::PageControl>& pageControl() const { return pageControl_; }

    // The view of page n; asked for every slot at every refill.
    std::function<std::shared_ptr<ui::View>(int index)> fetchContentViewAtIndex;
    // Told the current page on a tap.
    std::function<void(int index)> TapActionBlock;
    // Asks the callback once for the number of pages; with at least one page it lays the slots out
    // and starts the timer's count to the first slide.
    void setTotalPagesCount(const std::function<int()>& totalPagesCount);

    int currentPageIndex() const { return currentPageIndex_; }
    int totalPageCount() const { return totalPageCount_; }
    // The views in the slots, previous, current, next (only the current one for a single page).
    const std::vector<std::shared_ptr<ui::View>>& contentViews() const { return contentViews_; }
    const std::shared_ptr<fnd::Timer>& animationTimer() const { return animationTimer_; }
    double animationDuration() const { return animationDuration_; }

    // Refills the slots around the current page and shows the middle one.
    void configContentViews();
    void setScrollViewContentDataSource();
    // -1 gives the last page, totalPageCount the first; other values stay.
    int getValidNextPageIndexWithPageIndex(int index) const;

    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool decelerate) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    // One page on, animated.
    void animationTimerDidFired(fnd::Timer& timer);
    void contentViewTapAction(ui::TapGestureRecognizer& recognizer);

    // While held the timer stays paused; released, it slides one interval later.
    void setAutoScrollHeld(bool held);
    bool isAutoScrollHeld() const { return held_; }
    // The timer is due to fire (it exists, is valid and is not paused).
    bool isAutoScrolling() const;

private:
    void pauseTimer();
    void resumeTimerAfterInterval();

    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::PageControl> pageControl_;
    std::vector<std::shared_ptr<ui::View>> contentViews_;
    std::shared_ptr<fnd::Timer> animationTimer_;
    double animationDuration_ = 0;
    int currentPageIndex_ = 0;
    int totalPageCount_ = 0;
    bool held_ = false;
    bool dragging_ = false;
};

}  // namespace zt
