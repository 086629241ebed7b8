/*
 * Builds a custom button, sizes it to the picture it currently shows and wraps it as a bar item's
 * custom view. The header's template comes here with a weakly bound member call as the action.
 */
#include "app/BarButtonItemExtension.h"

#include "common/ViewFrame.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/Button.h"

namespace zt {

std::shared_ptr<ui::BarButtonItem> BarButtonItemExtension::itemWithImageHighlightedImageTargetAction(
    std::string_view image, std::string_view highlightedImage, std::function<void()> action,
    std::string_view accessibilityLabel) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::custom);
    button->setAccessibilityLabel(std::string(accessibilityLabel));
    button->setBackgroundImage(gfx::Assets::named(image), ui::ControlState::normal);
    button->setBackgroundImage(gfx::Assets::named(highlightedImage), ui::ControlState::highlighted);
    // When the normal picture's name resolves to nothing, the button keeps its default frame.
    if (auto picture = button->currentBackgroundImage()) ViewFrame::setSize(*button, picture->size());
    // An empty action adds no handler, so tapping the item does nothing.
    if (action) {
        button->addAction(ui::ControlEvent::touchUpInside, [action = std::move(action)](ui::Control&) { action(); });
    }
    return ui::BarButtonItem::withCustomView(button);
}

}  // namespace zt
