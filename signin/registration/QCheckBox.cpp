/*
 * A custom button that keeps its own ticked flag in step with its selected state and tells a
 * weakly held delegate of each change; a tap goes through checkboxBtnChecked, a change from code
 * through setChecked.
 */
#include "signin/registration/QCheckBox.h"

#include "platform/gfx/Assets.h"

namespace zt {

QCheckBox::QCheckBox(std::weak_ptr<QCheckBoxDelegate> d) : ui::Button(ui::ButtonType::custom), delegate(std::move(d)) {
    setExclusiveTouch(true);
    setImage(gfx::Assets::named("注册未对勾"), ui::ControlState::normal);
    setImage(gfx::Assets::named("注册对勾"), ui::ControlState::selected);
    // The box holds no reference to itself: the action finds it through the sender.
    addAction(ui::ControlEvent::touchUpInside, [](ui::Control& sender) {
        static_cast<QCheckBox&>(sender).checkboxBtnChecked();
    });
}

void QCheckBox::checkboxBtnChecked() {
    // The flag is read back from the selected state after the toggle, so the two agree when the
    // delegate hears it.
    setSelected(!isSelected());
    checked_ = isSelected();
    tellDelegate();
}

void QCheckBox::setChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    setSelected(checked);
    tellDelegate();
}

void QCheckBox::tellDelegate() {
    // A delegate that has gone is skipped without a word.
    if (auto d = delegate.lock()) d->didSelectedCheckBoxChecked(*this, checked_);
}

gfx::Rect QCheckBox::imageRectForContentRect(const gfx::Rect& contentRect) {
    // The box is 15 square and centred vertically: in a content rect 20 high it sits at y 2.5.
    return {0, (contentRect.height() - boxSize) / 2, boxSize, boxSize};
}

gfx::Rect QCheckBox::titleRectForContentRect(const gfx::Rect& contentRect) {
    // The title starts at x 20, 5 past the box's right edge, and takes the rest of the width.
    return {titleX, 0, contentRect.width() - titleX, contentRect.height()};
}

}  // namespace zt
