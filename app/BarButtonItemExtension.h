#pragma once
// A bar item made of two named pictures: a plain button the size of its picture that shows the
// highlighted picture while pressed. It shows no text, so it carries an accessibility label that
// names it (for assistive tools and the driver).

#include "platform/foundation/WeakCall.h"
#include "platform/ui/BarButtonItem.h"

#include <concepts>
#include <functional>
#include <memory>
#include <string_view>

namespace zt {

class BarButtonItemExtension {
public:
    // A tap (touch up inside) runs the action.
    static std::shared_ptr<ui::BarButtonItem> itemWithImageHighlightedImageTargetAction(
        std::string_view image, std::string_view highlightedImage, std::function<void()> action,
        std::string_view accessibilityLabel);

    // The target is held weakly: once it is gone a tap does nothing.
    template <class T, class Base>
        requires std::derived_from<T, Base>
        static std::shared_ptr<ui::BarButtonItem> itemWithImageHighlightedImageTargetAction(
            std::string_view image, std::string_view highlightedImage, const std::shared_ptr<T>& target,
            void (Base::*action)(), std::string_view accessibilityLabel) {
            return itemWithImageHighlightedImageTargetAction(
                image, highlightedImage, fnd::weakCall(std::weak_ptr<Base>(target), action), accessibilityLabel);
        }
};

}  // namespace zt
