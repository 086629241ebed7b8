/*
 * Gives the redeem and consign pop-ups their shared behaviour. The stepper holds the count and the
 * subclass's countField shows it; each step reads the field first, so typed numbers take part.
 * Showing and dismissing add the pop-up to a window and take it out again.
 */
#include "account/holdings/SharesPopupView.h"

#include "app/AppDelegate.h"
#include "app/Session.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Screen.h"

namespace zt {

gfx::Rect SharesPopupView::popupFrame() {
    const gfx::Size screen = ui::Screen::main().size();
    // At scale 1.2 by 1.2 the pop-up is 327.6 x 198, with equal margins on opposite sides of the
    // screen.
    const double w = designWidth * scaleX(), h = designHeight * scaleY();
    return {(screen.width - w) / 2, (screen.height - h) / 2, w, h};
}

double SharesPopupView::scaleX() {
    return Session::layoutScale().x;
}

double SharesPopupView::scaleY() {
    return Session::layoutScale().y;
}

SharesPopupView::SharesPopupView(const gfx::Rect& frame) : ui::View(frame) { setBackgroundColor(background()); }

SharesPopupView::~SharesPopupView() = default;

void SharesPopupView::setMaximum(std::int64_t maximum) {
    const std::int64_t count = stepper_.count();
    // A new stepper sets the new maximum, and the old count is put back clamped to it: count 7
    // under a new maximum of 4 becomes 4.
    stepper_ = ShareCountStepper(maximum);
    stepper_.setCount(count);
}

void SharesPopupView::setCount(std::int64_t count) {
    stepper_.setCount(count);
    countField()->setText(stepper_.text());
}

void SharesPopupView::addClick() { step(true); }

void SharesPopupView::minClick() { step(false); }

void SharesPopupView::step(bool up) {
    auto field = countField();
    // A typed whole number replaces the count before the step; other text leaves the count in
    // place.
    stepper_.readTyped(field->text());
    if (up) {
        stepper_.increment();
    } else {
        stepper_.decrement();
    }
    field->setText(stepper_.text());
}

// No gateway service redeems or consigns: both buttons only close the pop-up.
void SharesPopupView::sureClick() { dismiss(); }

void SharesPopupView::cancelClick() { dismiss(); }

void SharesPopupView::showInView(ui::View& window) {
    // Taking it out first means showing it twice leaves a single copy in the window.
    dismiss();
    window.addSubview(sharedAs<ui::View>());
    window.bringSubviewToFront(this);
}

void SharesPopupView::dismiss() {
    endEditing(true);
    auto self = sharedAs<ui::View>();  // the window may hold the last reference
    removeFromSuperview();
}

bool SharesPopupView::isShown() const { return superviewPtr() != nullptr; }

void SharesPopupView::styleButton(ui::Button& button, const char* title, gfx::Color color) {
    button.setTitle(title, ui::ControlState::normal);
    button.setTitleColor(gfx::Color::black(), ui::ControlState::normal);
    button.titleLabel()->setFont(gfx::Font::system(14.15 * scaleX()));
    button.setBackgroundColor(color);
}

void SharesPopupView::centreOnLine(ui::View& view, double y) {
    // Without an application delegate, the centre's y is set directly.
    if (auto app = AppDelegate::shared()) {
        app->resetCenterCenterY(view, y);
    } else {
        view.setCenterY(y);
    }
}

}  // namespace zt
