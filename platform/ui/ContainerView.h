#pragma once
// The view of a container screen: it hands its layout to the container, which it knows weakly.

#include "platform/ui/View.h"

#include <functional>

namespace ui {

class ContainerView : public View {
public:
    using View::View;

    // Runs on each layout pass; it should hold its container weakly.
    std::function<void()> onLayout;

    void layoutSubviews() override {
        if (onLayout) onLayout();
    }
};

}  // namespace ui
