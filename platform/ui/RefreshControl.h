#pragma once
// The base of the pull-to-refresh header and the load-more footer: a strip attached to a scroll view
// (a table, or any scroll view) that follows the user's drag past an edge and runs its action once
// when the drag is released far enough, or when refreshing begins from code.
//
// A scroll view holds at most one header and one footer: attaching another replaces the old one,
// whose action never runs again. The controls watch the scroll view as observers, so they work
// with whatever delegate the scroll view has. While refreshing, the control widens the scroll
// view's content inset by its height, so that it stays in view (a released pull bounces back to
// it); ending gives the inset back.

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {

class Label;
class ScrollView;

enum class RefreshState { idle, pulling, refreshing, noMoreData };

class RefreshControl : public View {
public:
    using Action = std::function<void()>;

    ~RefreshControl() override;

    RefreshState state() const { return state_; }
    bool isRefreshing() const { return state_ == RefreshState::refreshing; }
    // Shows the control and runs the action once, before this returns. Does nothing while
    // refreshing already.
    void beginRefreshing();
    // Gives the inset back and scrolls the content home; nothing when not refreshing.
    void endRefreshing();

    // The scroll view the control is attached to; none once replaced or removed.
    std::shared_ptr<ScrollView> scrollView() const;
    // Leaves the scroll view (ending a refresh without running anything); the action is dropped.
    void removeFromScrollView();

    const std::shared_ptr<Label>& stateLabel() const { return label_; }
    // The pull, in points past the edge, at which releasing starts refreshing: the control's height.
    double threshold() const { return height_; }

    void layoutSubviews() override;

protected:
    RefreshControl(double height, Action action);

    // The edge the control sits at.
    virtual bool isHeader() const = 0;
    virtual std::string textForState(RefreshState state) const = 0;

    void setState(RefreshState state);
    // Puts the control into the scroll view in place of an attached control of the same kind.
    static void install(ScrollView& scrollView, const std::shared_ptr<RefreshControl>& control);
    // The attached control of the kind (header or footer), if any.
    static std::shared_ptr<RefreshControl> attached(const ScrollView& scrollView, bool header);

private:
    class Watcher;
    friend class Watcher;

    ScrollView* scrollViewPtr() const;
    void place();
    // How far the content is pulled past the control's edge now.
    double pull() const;
    // From the watcher: the finger moved the content, or lifted.
    void dragged();
    void released();
    // Starts refreshing; `scroll` brings the control into view (a released pull bounces there).
    void start(bool scroll);
    void showInset(bool shows);

    double height_;
    std::shared_ptr<Watcher> watcher_;
    Action action_;
    RefreshState state_ = RefreshState::idle;
    bool insetAdded_ = false;
    std::shared_ptr<Label> label_;
    std::shared_ptr<View> spinner_;
};

}  // namespace ui
