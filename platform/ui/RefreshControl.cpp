/*
 * Keeps a strip on one edge of a scroll view in step with the user's drag. install makes the
 * control a subview and registers a Watcher as the scroll view's observer; the watcher passes
 * drags to dragged() and finger lifts to released(), which re-place the strip and compare pull()
 * with the height to switch between idle and pulling or to start refreshing. start widens the
 * content inset through showInset, may scroll the strip into view and runs the action;
 * endRefreshing gives the inset back and scrolls the content home. state_ and insetAdded_ are the
 * state these steps share, and insetAdded_ also feeds place() and pull().
 */
#include "platform/ui/RefreshControl.h"

#include "platform/gfx/Painter.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {
namespace {

constexpr gfx::Color kTextColor = gfx::Color::rgb(102, 102, 102);
constexpr double kSpinnerSize = 20;
constexpr double kSpinnerGap = 10;

// A ring of ticks fading round: the sign that something is loading.
class Spinner : public View {
public:
    Spinner() { setUserInteractionEnabled(false); }
    void draw(gfx::Painter& painter, const gfx::Rect&) override {
        const gfx::Rect b = bounds();
        // Eight ticks run from 45% of the radius out to the edge; their alpha rises from 0.25 for
        // the first to about 0.91 for the last.
        const double cx = b.midX(), cy = b.midY(), r = std::min(b.size.width, b.size.height) / 2;
        constexpr int kTicks = 8;
        for (int i = 0; i < kTicks; ++i) {
            const double a = 2 * std::numbers::pi * i / kTicks;
            const double c = std::cos(a), s = std::sin(a);
            painter.drawLine({cx + c * r * 0.45, cy + s * r * 0.45}, {cx + c * r, cy + s * r},
                             kTextColor.withAlpha(0.25 + 0.75 * i / kTicks), 2);
        }
    }
};

}  // namespace

// Hears the scroll view's calls for the control it belongs to (held by the control, observed
// weakly by the scroll view).
class RefreshControl::Watcher : public ScrollViewDelegate {
public:
    std::weak_ptr<RefreshControl> control;

    void scrollViewDidScroll(ScrollView& scrollView) override {
        auto c = mine(scrollView);
        // Only scrolling under the finger counts; deceleration or scrolling from code leaves the
        // state alone.
        if (c && scrollView.isDragging()) c->dragged();
    }
    void scrollViewWillBeginDragging(ScrollView& scrollView) override {
        if (auto c = mine(scrollView)) c->dragged();
    }
    void scrollViewDidEndDraggingWillDecelerate(ScrollView& scrollView, bool) override {
        if (auto c = mine(scrollView)) c->released();
    }

private:
    std::shared_ptr<RefreshControl> mine(ScrollView& scrollView) const {
        auto c = control.lock();
        // Calls from a scroll view the control is no longer a subview of are ignored.
        return c && c->superviewPtr() == &scrollView ? c : nullptr;
    }
};

RefreshControl::RefreshControl(double height, Action action) : height_(height), action_(std::move(action)) {
    // place() sets the width to the scroll view's once the control is attached.
    setFrame({0, 0, 320, height});
    label_ = std::make_shared<Label>();
    label_->setFont(gfx::Font::system(14));
    label_->setTextColor(kTextColor);
    label_->setTextAlignment(gfx::TextAlignment::center);
    addSubview(label_);
    spinner_ = std::make_shared<Spinner>();
    spinner_->setHidden(true);
    addSubview(spinner_);
}

RefreshControl::~RefreshControl() = default;

ScrollView* RefreshControl::scrollViewPtr() const { return dynamic_cast<ScrollView*>(superviewPtr()); }

std::shared_ptr<ScrollView> RefreshControl::scrollView() const {
    auto* sv = scrollViewPtr();
    return sv ? sv->sharedAs<ScrollView>() : nullptr;
}

void RefreshControl::install(ScrollView& scrollView, const std::shared_ptr<RefreshControl>& control) {
    const bool header = control->isHeader();
    // The replaced control leaves with its action dropped, so it never runs again.
    if (auto old = attached(scrollView, header)) old->removeFromScrollView();
    control->watcher_ = std::make_shared<Watcher>();
    control->watcher_->control = control;
    scrollView.addObserver(control->watcher_);
    scrollView.addSubview(control);
    // Short content must still follow a pull.
    scrollView.setAlwaysBounceVertical(true);
    // The state is set before place() so the label already has its text.
    control->setState(RefreshState::idle);
    control->place();
}

std::shared_ptr<RefreshControl> RefreshControl::attached(const ScrollView& scrollView, bool header) {
    for (const auto& v : scrollView.subviews()) {
        auto control = std::dynamic_pointer_cast<RefreshControl>(v);
        // A control being removed has no watcher by then and so no longer counts as attached.
        if (control && control->isHeader() == header && control->watcher_) return control;
    }
    return nullptr;
}

void RefreshControl::removeFromScrollView() {
    // Holds the control alive until the end, since leaving the superview may drop its last owner.
    auto keep = weak_from_this().lock();
    action_ = {};
    if (isRefreshing()) endRefreshing();
    // The observer is removed before watcher_ is reset, while its pointer is still at hand.
    if (auto* sv = scrollViewPtr(); sv && watcher_) sv->removeObserver(watcher_.get());
    watcher_.reset();
    removeFromSuperview();
}

void RefreshControl::setState(RefreshState state) {
    state_ = state;
    label_->setText(textForState(state));
    spinner_->setHidden(state != RefreshState::refreshing);
    setNeedsLayout();
}

void RefreshControl::layoutSubviews() {
    const gfx::Rect b = bounds();
    label_->setFrame(b);
    // The spinner sits left of the centred text: with bounds 320 x 54 and text 100 wide it is at
    // (80, 17), since 160 - 50 - 10 - 20 = 80 and 27 - 10 = 17.
    const double textWidth = std::min(b.size.width, label_->sizeThatFits({0, 0}).width);
    spinner_->setFrame({b.midX() - textWidth / 2 - kSpinnerGap - kSpinnerSize, b.midY() - kSpinnerSize / 2,
                        kSpinnerSize, kSpinnerSize});
}

void RefreshControl::place() {
    auto* sv = scrollViewPtr();
    if (!sv) return;
    const double width = sv->bounds().size.width;
    if (isHeader()) {
        // The header sits just above the content's origin, at y = -height.
        setFrame({0, -height_, width, height_});
        return;
    }
    const gfx::EdgeInsets inset = sv->contentInset();
    // The visible height leaves out the control's own added inset; with height 568, top inset 64
    // and a bottom inset of exactly the footer's 44 added, visible is 504, so 300 points of
    // content put the footer at 504.
    const double visible = sv->bounds().size.height - inset.top - (inset.bottom - (insetAdded_ ? height_ : 0));
    setFrame({0, std::max(sv->contentSize().height, visible), width, height_});
}

double RefreshControl::pull() const {
    auto* sv = scrollViewPtr();
    if (!sv) return 0;
    const double own = insetAdded_ ? height_ : 0;
    // A header is pulled once the offset goes below the resting -inset.top; with no inset, offset
    // -60 gives a pull of 60, past the 54 threshold.
    if (isHeader()) return -(sv->contentOffset().y + sv->contentInset().top - own);
    return sv->contentOffset().y - (sv->maximumContentOffset().y - own);
}

void RefreshControl::dragged() {
    place();
    // While refreshing or out of data, drags only re-place the strip.
    if (state_ == RefreshState::refreshing || state_ == RefreshState::noMoreData) return;
    setState(pull() >= height_ ? RefreshState::pulling : RefreshState::idle);
}

void RefreshControl::released() {
    place();
    if (state_ == RefreshState::refreshing || state_ == RefreshState::noMoreData) return;
    if (pull() >= height_) {
        // No scrolling here: the widened inset makes the released content bounce back to the strip
        // by itself.
        start(false);
    } else {
        setState(RefreshState::idle);
    }
}

void RefreshControl::showInset(bool shows) {
    auto* sv = scrollViewPtr();
    // insetAdded_ makes the inset grow at most once and shrink only by what was added.
    if (!sv || shows == insetAdded_) return;
    insetAdded_ = shows;
    gfx::EdgeInsets inset = sv->contentInset();
    const double delta = shows ? height_ : -height_;
    if (isHeader()) {
        inset.top += delta;
    } else {
        inset.bottom += delta;
    }
    sv->setContentInset(inset);
}

void RefreshControl::beginRefreshing() { start(true); }

void RefreshControl::start(bool scroll) {
    auto* sv = scrollViewPtr();
    // Without a scroll view, after removal, or while refreshing this does nothing, so the action
    // runs once per refresh.
    if (!sv || !watcher_ || state_ == RefreshState::refreshing) return;
    auto keep = weak_from_this().lock();
    // The action may drop the last owners of the control or the scroll view; both stay alive until
    // this returns.
    auto keepScroll = sv->weak_from_this().lock();
    // Layout first so the content size and offsets are current before placing.
    sv->layoutIfNeeded();
    place();
    setState(RefreshState::refreshing);
    showInset(true);
    // Bring the control into view.
    const gfx::Point o = sv->contentOffset();
    const double target = isHeader() ? sv->minimumContentOffset().y : sv->maximumContentOffset().y;
    // Scrolls only when asked, never while the finger is down, and not when already there.
    if (scroll && o.y != target && !sv->isDragging()) sv->setContentOffset({o.x, target}, true);
    // The footer's place depends on insetAdded_ and the new offset, so it is placed again.
    place();
    // A copy, so the action survives its own call even if it removes the control and clears
    // action_.
    auto action = action_;
    if (action) action();
}

void RefreshControl::endRefreshing() {
    if (state_ != RefreshState::refreshing) return;
    auto keep = weak_from_this().lock();
    setState(RefreshState::idle);
    auto* sv = scrollViewPtr();
    if (!sv) return;
    // A reload just before (more rows) must count in the content size.
    sv->layoutIfNeeded();
    showInset(false);
    const gfx::Point o = sv->contentOffset();
    // While the finger is down the offset is left to the user.
    if (!sv->isDragging()) {
        // The scroll that brought the header into view may still be under way (a reply quicker
        // than its animation): it would end above the content once the inset is gone.
        if (isHeader() && (o.y < sv->minimumContentOffset().y || sv->isScrollAnimating())) {
            sv->setContentOffset({o.x, sv->minimumContentOffset().y}, true);
        } else if (!isHeader() && o.y > sv->maximumContentOffset().y) {
            sv->setContentOffset({o.x, sv->maximumContentOffset().y}, true);
        }
    }
    place();
}

}  // namespace ui
