#include "common/FramedForm.h"

#include "platform/gfx/Assets.h"
#include "platform/ui/ImageView.h"

namespace zt {

void FramedForm::frameBox(ui::View& box) {
    box.setCornerRadius(10);
    box.setBorderWidth(1);
    box.setBorderColor(borderColor());
    box.setClipsToBounds(true);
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
    const double below = form.height() - field.convertPointTo({0, 0}, &form).y;
    const double keyboard = keyboardDesignHeight * scaleY;
    if (below > keyboard + keyboardGap) return std::nullopt;
    return -(keyboard - below + field.height() + keyboardGap);
}

void FramedForm::lift(const std::shared_ptr<ui::View>& form, const ui::View& field, double scaleY) {
    const auto y = liftedY(*form, field, scaleY);
    if (!y) return;
    std::weak_ptr<ui::View> weak = form;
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
