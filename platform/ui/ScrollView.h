#pragma once
// A view whose content is larger than itself: the content offset is the bounds origin. Dragged by
// its own pan recogniser (fed by the window's touches, also those that land on its subviews), it
// follows the finger, then decelerates on the steady clock, or with paging settles on a multiple
// of its own size. Offsets set with animation travel on that clock too and land exactly on the
// target. The delegate hears of every change of the offset, whatever moved it.

#include "platform/ui/View.h"

#include <memory>
#include <vector>

namespace fnd {
class Timer;
}

namespace ui {

class PanGestureRecognizer;
class ScrollView;

// Every operation has an empty default.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate();
    virtual void scrollViewDidScroll(ScrollView& scrollView);
    virtual void scrollViewWillBeginDragging(ScrollView& scrollView);
    // velocity: points per second of the content offset; the target may be changed.
    virtual void scrollViewWillEndDraggingWithVelocityTargetContentOffset(ScrollView& scrollView, gfx::Point velocity,
                                                                         gfx::Point& targetContentOffset);
    virtual void scrollViewDidEndDraggingWillDecelerate(ScrollView& scrollView, bool decelerate);
    virtual void scrollViewWillBeginDecelerating(ScrollView& scrollView);
    virtual void scrollViewDidEndDecelerating(ScrollView& scrollView);
    virtual void scrollViewDidEndScrollingAnimation(ScrollView& scrollView);
};

class ScrollView : public View {
public:
    static constexpr double animationDuration = 0.3;     // setContentOffset(..., true)
    static constexpr double pagingDuration = 0.3;        // settling on a page after a drag
    static constexpr double bounceBackDuration = 0.4;    // back inside after a drag past the edge
    static constexpr double pagingVelocity = 250;        // points/s that turn a page whatever the position
    static constexpr double decelerationRate = 0.998;    // share of the velocity kept per millisecond
    static constexpr double indicatorThickness = 2.5;

    ScrollView();
    explicit ScrollView(const gfx::Rect& frame);
    ~ScrollView() override;

    gfx::Size contentSize() const { return contentSize_; }
    void setContentSize(gfx::Size size);
    gfx::Point contentOffset() const { return bounds().origin; }
    // Without animation the offset jumps (stopping an animated scroll; a deceleration under way
    // moves along with it). With animation it travels there, sending didScroll on every frame and
    // didEndScrollingAnimation once it has landed.
    void setContentOffset(gfx::Point offset, bool animated = false);
    gfx::EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(const gfx::EdgeInsets& inset);
    // The range the offset rests in: from (-left inset, -top inset) to where the content's far edges
    // (with the insets) meet the bounds' far edges.
    gfx::Point minimumContentOffset() const;
    gfx::Point maximumContentOffset() const;
    // Scrolls the least needed for the rect (content coordinates) to be in view.
    void scrollRectToVisible(const gfx::Rect& rect, bool animated);

    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool paging) { pagingEnabled_ = paging; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool value) { alwaysBounceHorizontal_ = value; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool value) { alwaysBounceVertical_ = value; }
    // A drag that starts mostly along one axis stays on it.
    bool isDirectionalLockEnabled() const { return directionalLock_; }
    void setDirectionalLockEnabled(bool enabled) { directionalLock_ = enabled; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontal_ = shows; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool shows) { showsVertical_ = shows; }
    // Keeps the indicators this far from the edges of the bounds.
    gfx::EdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
    void setScrollIndicatorInsets(const gfx::EdgeInsets& insets) { indicatorInsets_ = insets; }
    // Whether a tap on the status bar would scroll this view to its top; kept for screens that set
    // it (the desktop has no status bar to tap).
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool scrolls) { scrollsToTop_ = scrolls; }

    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // Listeners besides the delegate (refresh controls, pagers inside a table), held weakly and told
    // everything the delegate is told, after it, in the order they were added.
    void addObserver(std::weak_ptr<ScrollViewDelegate> observer);
    void removeObserver(const ScrollViewDelegate* observer);

    // A finger is on the content (from touch-down to lift).
    bool isTracking() const { return tracking_; }
    // The content follows a finger.
    bool isDragging() const { return dragging_; }
    // Moving on by itself after a drag.
    bool isDecelerating() const { return motion_ == Motion::decelerating; }
    bool isScrollAnimating() const { return motion_ == Motion::animating; }

    const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return pan_; }

    // Whether content can move along an axis: larger than the bounds, or told to bounce anyway.
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;

    // The indicators while they show (nothing when at rest); for tests and subclasses.
    std::shared_ptr<View> horizontalScrollIndicator() const;
    std::shared_ptr<View> verticalScrollIndicator() const;

protected:
    // After every change of the offset, before the delegate hears of it; subclasses lay out here.
    virtual void didScroll();

private:
    class Pan;
    friend class Pan;
    enum class Motion { none, animating, decelerating };

    void setup();
    // The delegate, then the observers that are still alive.
    std::vector<std::shared_ptr<ScrollViewDelegate>> listeners();
    void applyOffset(gfx::Point offset);
    void handlePan(PanGestureRecognizer& pan);
    void touchDown();
    void touchUpWithoutDrag();
    void endDrag(gfx::Point fingerVelocity);
    gfx::Point pagingTarget(gfx::Point velocity) const;
    gfx::Point decelerationTarget(gfx::Point velocity, double& duration) const;
    void startMotion(Motion kind, gfx::Point to, double duration, bool easeInOut);
    void stopMotion();
    void step();
    void finishMotion();
    gfx::Point clampOffset(gfx::Point p) const;
    void updateIndicators();
    void hideIndicators();

    gfx::Size contentSize_;
    gfx::EdgeInsets contentInset_;
    bool pagingEnabled_ = false;
    bool scrollEnabled_ = true;
    bool bounces_ = true;
    bool alwaysBounceHorizontal_ = false;
    bool alwaysBounceVertical_ = false;
    bool directionalLock_ = false;
    bool showsHorizontal_ = true;
    bool showsVertical_ = true;
    gfx::EdgeInsets indicatorInsets_;
    bool scrollsToTop_ = true;
    std::weak_ptr<ScrollViewDelegate> delegate_;
    std::vector<std::weak_ptr<ScrollViewDelegate>> observers_;

    std::shared_ptr<PanGestureRecognizer> pan_;
    bool tracking_ = false;
    bool dragging_ = false;
    gfx::Point lastTranslation_;
    bool lockX_ = false;  // the drag moves only vertically
    bool lockY_ = false;  // the drag moves only horizontally

    Motion motion_ = Motion::none;
    gfx::Point from_;
    gfx::Point to_;
    double startTime_ = 0;
    double duration_ = 0;
    bool easeInOut_ = false;
    std::shared_ptr<fnd::Timer> timer_;

    std::shared_ptr<View> hIndicator_;
    std::shared_ptr<View> vIndicator_;
};

}  // namespace ui
