/*
 * Each setter stores its value and calls changes_.notify(), so listeners on changes() hear of
 * every edit. setTitle skips the notification when the title is unchanged; the other setters
 * notify on every call, even with an equal value.
 */
#include "platform/ui/TabBarItem.h"

namespace ui {

TabBarItem::TabBarItem(std::string title, gfx::PictureRef image, gfx::PictureRef selectedImage)
    : title_(std::move(title)), image_(std::move(image)), selectedImage_(std::move(selectedImage)) {}

void TabBarItem::setTitle(std::string title) {
    if (title == title_) return;
    title_ = std::move(title);
    changes_.notify();
}

void TabBarItem::setImage(gfx::PictureRef image) {
    image_ = std::move(image);
    changes_.notify();
}

void TabBarItem::setSelectedImage(gfx::PictureRef image) {
    selectedImage_ = std::move(image);
    changes_.notify();
}

void TabBarItem::setBadgeValue(std::optional<std::string> value) {
    badge_ = std::move(value);
    changes_.notify();
}

void TabBarItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    changes_.notify();
}

// Only the exact normal state sets the normal attributes. Any state carrying the selected or
// highlighted bit sets the selected ones. Any other state returns before notifying.
void TabBarItem::setTitleTextAttributes(TextAttributes attributes, ControlState state) {
    if (state == ControlState::normal) {
        normal_ = std::move(attributes);
    } else if (has(state, ControlState::selected) || has(state, ControlState::highlighted)) {
        selected_ = std::move(attributes);
    } else {
        return;
    }
    changes_.notify();
}

const TabBarItem::TextAttributes& TabBarItem::titleTextAttributes(ControlState state) const {
    if (has(state, ControlState::selected) || has(state, ControlState::highlighted)) return selected_;
    return normal_;
}

}  // namespace ui
