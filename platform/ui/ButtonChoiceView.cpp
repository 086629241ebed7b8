/*
 * Keeps the button titles, by index, that alert and sheet subclasses build their buttons from. A
 * title added after the parts exist makes the subclass rebuild them at once.
 */
#include "platform/ui/ButtonChoiceView.h"

#include "platform/ui/AutoresizingMask.h"
#include "platform/ui/Button.h"

namespace ui {

ButtonChoiceView::ButtonChoiceView() {
    setBackgroundColor(gfx::Color::white(0, 0.4));
    setAutoresizingMask(AutoresizingMask::flexibleSize);
}

ButtonChoiceView::~ButtonChoiceView() = default;

int ButtonChoiceView::addButtonWithTitle(std::string title) {
    titles_.push_back(std::move(title));
    if (isBuilt()) build();
    return numberOfButtons() - 1;
}

std::string ButtonChoiceView::buttonTitleAtIndex(int index) const {
    if (index < 0 || index >= numberOfButtons()) return {};
    return titles_[static_cast<std::size_t>(index)];
}

int ButtonChoiceView::firstOtherButtonIndex() const {
    for (int i = 0; i < numberOfButtons(); ++i) {
        // With cancel at 0 and destructive at 1 among three buttons, this answers 2.
        if (i != cancelIndex_ && i != destructiveIndex_) return i;
    }
    return -1;
}

}  // namespace ui
