/*
 * Keeps a process-wide registry from group id to the live buttons of that group; each button joins
 * it when constructed and leaves when destroyed. Checking a button, by tap or by setChecked, walks
 * its group to uncheck the others and then notifies the delegate, keeping the button alive during
 * that call. The layout overrides put a square check box at the left edge and the title and
 * background beside it.
 */
#include "common/QRadioButton.h"

#include "platform/gfx/Assets.h"

#include <algorithm>
#include <map>
#include <vector>

namespace zt {

namespace {

// Group id -> the buttons that are in it now, in the order they joined.
using Registry = std::map<std::string, std::vector<QRadioButton*>, std::less<>>;

// A function-local static, so it exists before the first button joins; std::less<> lets
// numberOfButtonsInGroup look up a string_view without building a string.
Registry& registry() {
    static Registry groups;
    return groups;
}

}  // namespace

QRadioButton::QRadioButton(std::weak_ptr<QRadioButtonDelegate> delegateIn, std::string groupId)
    : ui::Button(ui::ButtonType::custom), delegate(std::move(delegateIn)), groupId_(std::move(groupId)) {
    addToGroup();
    setExclusiveTouch(true);
    setImage(gfx::Assets::named("选择框@x"), ui::ControlState::normal);
    setImage(gfx::Assets::named("选择后@x"), ui::ControlState::selected);
    // The sender of this action is always this button, so the static_cast holds.
    addAction(ui::ControlEvent::touchUpInside,
              [](ui::Control& sender) { static_cast<QRadioButton&>(sender).radioBtnChecked(); });
}

QRadioButton::~QRadioButton() { removeFromGroup(); }

void QRadioButton::addToGroup() {
    // operator[] creates the group on the first join; the find keeps a repeated addToGroup from
    // listing the button twice.
    auto& buttons = registry()[groupId_];
    if (std::find(buttons.begin(), buttons.end(), this) == buttons.end()) buttons.push_back(this);
}

void QRadioButton::removeFromGroup() {
    auto& groups = registry();
    auto it = groups.find(groupId_);
    if (it == groups.end()) return;
    std::erase(it->second, this);
    // Dropping an empty group makes numberOfButtonsInGroup answer 0 for it, the same as for an
    // unknown id.
    if (it->second.empty()) groups.erase(it);
}

void QRadioButton::uncheckOtherRadios() {
    auto it = registry().find(groupId_);
    if (it == registry().end()) return;
    // Unchecking tells nobody, so the list cannot change on the way; a copy keeps that obvious.
    const std::vector<QRadioButton*> buttons = it->second;
    for (QRadioButton* other : buttons) {
        if (other != this && other->checked_) other->setChecked(false);
    }
}

void QRadioButton::setChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    setSelected(checked);
    if (isSelected()) {
        uncheckOtherRadios();
        tellDelegate();
    }
}

void QRadioButton::radioBtnChecked() {
    if (checked_) return;
    // For an unchecked button this selects it, so checked_ becomes true and the group and delegate
    // follow just as in setChecked.
    setSelected(!isSelected());
    checked_ = isSelected();
    if (isSelected()) {
        uncheckOtherRadios();
        tellDelegate();
    }
}

void QRadioButton::tellDelegate() {
    // The delegate may close the chooser that holds this button.
    auto keep = sharedAs<QRadioButton>();
    if (auto d = delegate.lock()) d->didSelectedRadioButtonGroupId(*this, groupId_);
}

std::size_t QRadioButton::numberOfButtonsInGroup(std::string_view groupId) {
    auto it = registry().find(groupId);
    return it == registry().end() ? 0 : it->second.size();
}

gfx::Rect QRadioButton::imageRectForContentRect(const gfx::Rect& contentRect) {
    // With a content height of 30 the box sits at y = (30 - 16) / 2 = 7, 16 by 16.
    return {0, (contentRect.size.height - iconSize) * 0.5, iconSize, iconSize};
}

gfx::Rect QRadioButton::titleRectForContentRect(const gfx::Rect& contentRect) {
    // Starts at 16 + 5 = 21 points, so neither title nor background lies under the check box.
    return {iconSize + iconGap, 0, contentRect.size.width - iconSize - iconGap, contentRect.size.height};
}

gfx::Rect QRadioButton::backgroundRectForBounds(const gfx::Rect& bounds) {
    return {iconSize + iconGap, 0, bounds.size.width - iconSize - iconGap, bounds.size.height};
}

}  // namespace zt
