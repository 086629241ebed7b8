/*
 * Builds the password form in code. initView() reads each getter from top to bottom. Each getter
 * creates its child on first call and places it under the child read before it, so reading a lower
 * child first still builds the ones above it. Sizes come from the design multiplied by
 * minelayout::scale(). The form passes the submit tap to the controller through a weak reference,
 * and its tap recogniser and button action hold the form only weakly.
 */
#include "account/password/AlterPasswordView.h"

#include "account/mine/MineLayout.h"
#include "account/password/AlterPasswordViewController.h"
#include "common/FramedForm.h"
#include "platform/foundation/WeakCall.h"
#include "platform/gfx/Assets.h"
#include "platform/gfx/Font.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace zt {
namespace {

// Bottom edge in the parent's coordinates, used to stack each child under the one before it.
double bottom(const ui::View& v) { return v.y() + v.height(); }

// The framed boxes' border grey, reused for the line between the two new-password fields.
constexpr gfx::Color lightGrey = FramedForm::borderColor();

std::shared_ptr<ui::View> framedBox(const gfx::Rect& frame) {
    auto box = ui::View::create(frame);
    FramedForm::frameBox(*box);
    return box;
}

}  // namespace

AlterPasswordView::AlterPasswordView(const gfx::Rect& frame) : ui::View(frame) {}

AlterPasswordView::~AlterPasswordView() = default;

void AlterPasswordView::initView() {
    setBackgroundColor(gfx::Color::white());
    addSubview(headImageView());
    addSubview(firstBackView());
    firstBackView()->addSubview(userTextField());
    addSubview(secondBackView());
    secondBackView()->addSubview(tiTextField());
    secondBackView()->addSubview(lineTwo());
    secondBackView()->addSubview(emailTextField());
    addSubview(summitBtn());
    // Weak, so the recogniser the form owns does not keep the form alive.
    std::weak_ptr<AlterPasswordView> weak = sharedAs<AlterPasswordView>();
    addGestureRecognizer(
        ui::GestureRecognizer::make<ui::TapGestureRecognizer>(fnd::weakCall(weak, &AlterPasswordView::tapClick)));
}

std::shared_ptr<ui::TextField> AlterPasswordView::makeField(const gfx::Rect& frame, const char* placeholder,
                                                            const char* icon) {
    auto field = FramedForm::iconField(frame, placeholder, icon,
                                       std::static_pointer_cast<ui::TextFieldDelegate>(sharedAs<AlterPasswordView>()));
    // A done key on every field. Its press reaches textFieldShouldReturn, which puts the keyboard
    // away.
    field->setReturnKeyType(ui::ReturnKeyType::done);
    field->setSecureTextEntry(true);
    return field;
}

const std::shared_ptr<ui::ImageView>& AlterPasswordView::headImageView() {
    if (!headImageView_) {
        const auto s = minelayout::scale();
        const gfx::Size screen = minelayout::screen();
        // A 480-point-high screen gets a smaller picture placed higher: 60 * s.x points at 20 *
        // s.y, against 100 and 32.
        const bool shortScreen = screen.height == 480;
        const double side = (shortScreen ? 60 : 100) * s.x;
        headImageView_ = ui::View::create<ui::ImageView>(
            gfx::Rect{(screen.width - side) / 2, (shortScreen ? 20 : 32) * s.y, side, side});
        headImageView_->setPicture(gfx::Assets::named("忘记密码"));
        headImageView_->setCornerRadius(side / 2);
        headImageView_->setClipsToBounds(true);
    }
    return headImageView_;
}

const std::shared_ptr<ui::View>& AlterPasswordView::firstBackView() {
    if (!firstBackView_) {
        const auto s = minelayout::scale();
        // 30 scaled points of margin on each side, 21 below the picture, and 48 high.
        firstBackView_ = framedBox(
            {30 * s.x, bottom(*headImageView()) + 21 * s.y, minelayout::screen().width - 60 * s.x, 48 * s.y});
    }
    return firstBackView_;
}

const std::shared_ptr<ui::TextField>& AlterPasswordView::userTextField() {
    if (!userTextField_) {
        const auto s = minelayout::scale();
        // Inset 11 points at the sides and 9 at the top. In a 48-point box, the 30-point field
        // then leaves 9 points below as well.
        userTextField_ = makeField({11 * s.x, 9 * s.y, firstBackView()->width() - 22 * s.x, 30 * s.y},
                                   " 请输入原始密码", "userName");
    }
    return userTextField_;
}

const std::shared_ptr<ui::View>& AlterPasswordView::secondBackView() {
    if (!secondBackView_) {
        const auto s = minelayout::scale();
        // Twice the first box's height, for two fields with a line between them. At a scale of 1
        // the second field ends at 88 of the 96 points.
        secondBackView_ = framedBox(
            {30 * s.x, bottom(*firstBackView()) + 14 * s.y, minelayout::screen().width - 60 * s.x, 96 * s.y});
    }
    return secondBackView_;
}

const std::shared_ptr<ui::TextField>& AlterPasswordView::tiTextField() {
    if (!tiTextField_) {
        const auto s = minelayout::scale();
        tiTextField_ = makeField({11 * s.x, 9 * s.y, secondBackView()->width() - 22 * s.x, 30 * s.y},
                                 " 请输入新密码", "输入密码");
    }
    return tiTextField_;
}

const std::shared_ptr<ui::Label>& AlterPasswordView::lineTwo() {
    if (!lineTwo_) {
        const auto s = minelayout::scale();
        lineTwo_ = ui::View::create<ui::Label>(
            gfx::Rect{11 * s.x, bottom(*tiTextField()) + 9 * s.y, secondBackView()->width() - 22 * s.x, 1});
        lineTwo_->setBackgroundColor(lightGrey);
    }
    return lineTwo_;
}

const std::shared_ptr<ui::TextField>& AlterPasswordView::emailTextField() {
    if (!emailTextField_) {
        const auto s = minelayout::scale();
        emailTextField_ =
            makeField({11 * s.x, bottom(*lineTwo()) + 9 * s.y, secondBackView()->width() - 22 * s.x, 30 * s.y},
                      " 再次输入密码", "再次输入密码");
    }
    return emailTextField_;
}

const std::shared_ptr<ui::Button>& AlterPasswordView::summitBtn() {
    if (!summitBtn_) {
        const auto s = minelayout::scale();
        summitBtn_ = ui::View::create<ui::Button>(ui::ButtonType::custom);
        summitBtn_->setFrame(
            {30 * s.x, bottom(*secondBackView()) + 33 * s.y, minelayout::screen().width - 60 * s.x, 40 * s.y});
        summitBtn_->setTitle("提交");
        summitBtn_->setTitleColor(gfx::Color::white());
        summitBtn_->setBackgroundColor(submitColor());
        summitBtn_->setCornerRadius(20 * s.x);
        summitBtn_->setClipsToBounds(true);
        std::weak_ptr<AlterPasswordView> weak = sharedAs<AlterPasswordView>();
        summitBtn_->addAction(ui::ControlEvent::touchUpInside, fnd::weakCall(weak, &AlterPasswordView::summitClick));
    }
    return summitBtn_;
}

void AlterPasswordView::summitClick() {
    // Does nothing once the controller is gone. Checking and sending happen in the controller.
    if (auto ctr = alterCtr.lock()) ctr->getAlterPasswordwithRequestNetWork();
}

void AlterPasswordView::tapClick() { endEditing(true); }

// Like tapClick, it only puts the keyboard away.
void AlterPasswordView::chooseBankClick() { endEditing(true); }

bool AlterPasswordView::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void AlterPasswordView::textFieldDidBeginEditing(ui::TextField& field) {
    // The whole form is lifted, not the field, with the vertical scale passed along.
    FramedForm::lift(sharedAs<ui::View>(), field, minelayout::scale().y);
}

void AlterPasswordView::textFieldDidEndEditing(ui::TextField&) { FramedForm::drop(sharedAs<ui::View>()); }

}  // namespace zt
