#pragma once
// The pull-to-refresh strip above the content of a scroll view.

#include "platform/ui/RefreshControl.h"

namespace ui {

class RefreshHeader : public RefreshControl {
public:
    static constexpr double defaultHeight = 54;

    // Attaches a header that runs `action` (replacing the scroll view's header, if it had one).
    // The action must not keep its screen alive: capture a weak_ptr.
    static std::shared_ptr<RefreshHeader> attach(ScrollView& scrollView, Action action);
    static std::shared_ptr<RefreshHeader> attachedTo(const ScrollView& scrollView);

    explicit RefreshHeader(Action action);

protected:
    bool isHeader() const override { return true; }
    std::string textForState(RefreshState state) const override;
};

}  // namespace ui
