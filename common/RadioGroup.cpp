/*
 * Keeps one RadioBox of the group chosen. The constructor adds the given controls as subviews,
 * commonInit hangs a valueChanged action on each box present then, and that action reaches
 * handleSwitchEvent through the box's superview. handleSwitchEvent and setSelectValue work on the
 * isClick flag of the boxes. The handling_ flag keeps the switch-offs that handleSwitchEvent
 * causes from being taken as new choices. The appearance setters only forward to the boxes present
 * at the call.
 */
#include "common/RadioGroup.h"

#include "common/RadioBox.h"

namespace zt {

RadioGroup::RadioGroup(const gfx::Rect& frame, const std::vector<std::shared_ptr<ui::Control>>& controls)
    : ui::Control(frame) {
    for (const auto& control : controls) {
        // Null entries are skipped, so they never become subviews.
        if (control) addSubview(control);
    }
    commonInit();
}

RadioGroup::~RadioGroup() = default;

void RadioGroup::commonInit() {
    // Only boxes among the subviews at this point get the action; a box added later never reaches
    // handleSwitchEvent.
    for (const auto& box : boxes()) {
        // The group is found through the box's superview, so no action outlives it.
        box->addAction(ui::ControlEvent::valueChanged, [](ui::Control& sender) {
            if (auto* group = dynamic_cast<RadioGroup*>(sender.superviewPtr())) {
                group->handleSwitchEvent(static_cast<RadioBox&>(sender));
            }
        });
    }
}

std::vector<std::shared_ptr<RadioBox>> RadioGroup::boxes() const {
    std::vector<std::shared_ptr<RadioBox>> out;
    for (const auto& view : subviews()) {
        if (auto box = std::dynamic_pointer_cast<RadioBox>(view)) out.push_back(std::move(box));
    }
    return out;
}

void RadioGroup::handleSwitchEvent(RadioBox& changed) {
    if (handling_) return;
    // Actions of the boxes may let go of the group.
    auto keep = sharedAs<RadioGroup>();
    handling_ = true;
    // The loop works on a copied list of shared pointers, so a box detached by an action stays
    // alive until the loop ends.
    for (const auto& box : boxes()) {
        if (!box->isClick) continue;
        if (box.get() == &changed) {
            selectText = box->text();
        } else {
            box->isClick = false;
            if (box->isOn()) box->setOn(false);
        }
    }
    handling_ = false;
}

void RadioGroup::setSelectValue(std::int64_t value) {
    for (const auto& box : boxes()) {
        if (box->value != value) continue;
        box->isClick = true;
        if (box->isOn()) {
            handleSwitchEvent(*box);  // already on: still the one chosen now
        } else {
            box->setOn(true);
        }
    }
}

void RadioGroup::setTintColor(gfx::Color color) {
    for (const auto& box : boxes()) box->setTintColor(color);
}

void RadioGroup::setOnTintColor(gfx::Color color) {
    for (const auto& box : boxes()) box->setOnTintColor(color);
}

void RadioGroup::setBoxBgColor(gfx::Color color) {
    for (const auto& box : boxes()) box->setBoxBgColor(color);
}

void RadioGroup::setBoxColor(gfx::Color color) {
    for (const auto& box : boxes()) box->setBoxColor(color);
}

void RadioGroup::setTextColor(gfx::Color color) {
    for (const auto& box : boxes()) box->setTextColor(color);
}

void RadioGroup::setTextFont(const gfx::Font& font) {
    for (const auto& box : boxes()) box->setTextFont(font);
}

}  // namespace zt
