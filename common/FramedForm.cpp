/*
 * Builds the pieces of the framed forms as free-standing views for the caller to place, and works
 * out and animates the form's lift. liftedY does the arithmetic; lift and drop animate the form's
 * y to that value and back to 0.
 */
#include "common/FramedForm.h"

#include "platform/gfx/Assets.h"
#include "platform/gfx/Font.h"
#include "platform/ui/ImageView.h"

namespace zt {

void FramedForm::frameBox(ui::View& box, double cornerRadius) {
    box.setCornerRadius(cornerRadius);
    box.setBorderWidth(1);
    box.setBorderColor(borderColor());
    box.setClipsToBounds(true);
}

std::shared_ptr<ui::TextField> FramedForm::plainField(const gfx::Rect& frame, const char* placeholder) {
    auto field = ui::View::create<ui::TextField>(frame);
    field->setPlaceholder(placeholder);
    field->setFont(gfx::Font::system(15));
    return field;
}

FramedForm::TwoRows FramedForm::twoRowBox(const gfx::Point& origin, double width, double rowHeight,
                                          const char* first, const char* second) {
    TwoRows rows;
    // The extra point of height holds the line: with rowHeight 44 the box is 89 high, the line
    // sits at y 44 and the second field at y 45.
    rows.box = ui::View::create(gfx::Rect{origin.x, origin.y, width, rowHeight * 2 + 1});
    rows.first = plainField({10, 0, width - 20, rowHeight}, first);
    rows.line = ui::View::create(gfx::Rect{0, rowHeight, width, 1});
    rows.second = plainField({10, rowHeight + 1, width - 20, rowHeight}, second);
    rows.box->addSubview(rows.first);
    rows.box->addSubview(rows.line);
    rows.box->addSubview(rows.second);
    return rows;
}

std::shared_ptr<ui::Button> FramedForm::submitBelow(const ui::View& box, const char* title, gfx::Color titleColor) {
    // Placed in the box's superview coordinates: a box at y 100 that is 89 high puts the button at
    // y 219.
    auto submit = ui::View::create<ui::Button>(gfx::Rect{box.x(), box.y() + box.height() + 30, box.width(), 43});
    submit->setTitle(title);
    submit->setTitleColor(titleColor);
    return submit;
}

std::shared_ptr<ui::TextField> FramedForm::iconField(const gfx::Rect& frame, const char* placeholder, const char* icon,
                                                     const std::shared_ptr<ui::TextFieldDelegate>& delegate) {
    auto field = ui::View::create<ui::TextField>(frame);
    field->setPlaceholder(placeholder);
    auto iconView = ui::View::create<ui::ImageView>(gfx::Rect{0, 0, 30, 30});
    iconView->setPicture(gfx::Assets::named(icon));
    iconView->setContentMode(gfx::ContentMode::aspectFit);
    field->setLeftView(iconView);
    field->setLeftViewMode(ui::TextFieldViewMode::always);
    field->setDelegate(delegate);
    return field;
}

std::optional<double> FramedForm::liftedY(const ui::View& form, const ui::View& field, double scaleY) {
    // The distance from the field's top to the form's bottom. Example: with a form 600 high, a
    // field top at 400, a field height of 40 and scaleY 1, below is 200, which is not beyond 260.
    // So y is -(216 - 200 + 40 + 44) = -100, which leaves the field's bottom 44 above the keyboard
    // top at 384.
    const double below = form.height() - field.convertPointTo({0, 0}, &form).y;
    const double keyboard = keyboardDesignHeight * scaleY;
    if (below > keyboard + keyboardGap) return std::nullopt;
    return -(keyboard - below + field.height() + keyboardGap);
}

void FramedForm::lift(const std::shared_ptr<ui::View>& form, const ui::View& field, double scaleY) {
    const auto y = liftedY(*form, field, scaleY);
    if (!y) return;
    std::weak_ptr<ui::View> weak = form;
    // Captured weakly, so the animation does not keep a dismissed form alive and does nothing once
    // the form is gone.
    ui::View::animate(liftDuration, [weak, y = *y] {
        if (auto view = weak.lock()) view->setY(y);
    });
}

void FramedForm::drop(const std::shared_ptr<ui::View>& form) {
    std::weak_ptr<ui::View> weak = form;
    ui::View::animate(liftDuration, [weak] {
        if (auto view = weak.lock()) view->setY(0);
    });
}

}  // namespace zt
