#pragma once
// The load-more strip below the content of a scroll view. Once told there is no more data it shows
// so and ignores pulls until reset.

#include "platform/ui/RefreshControl.h"

namespace ui {

class RefreshFooter : public RefreshControl {
public:
    static constexpr double defaultHeight = 44;

    // Attaches a footer that runs `action` (replacing the scroll view's footer, if it had one).
    // The action must not keep its screen alive: capture a weak_ptr.
    static std::shared_ptr<RefreshFooter> attach(ScrollView& scrollView, Action action);
    static std::shared_ptr<RefreshFooter> attachedTo(const ScrollView& scrollView);
    // Takes the scroll view's footer away, if it has one.
    static void remove(ScrollView& scrollView);

    explicit RefreshFooter(Action action);

    // Ends refreshing and stops offering more.
    void endRefreshingWithNoMoreData();
    // Offers more again.
    void resetNoMoreData();

protected:
    bool isHeader() const override { return false; }
    std::string textForState(RefreshState state) const override;
};

}  // namespace ui
