/*
 * Builds the real-name form lazily: each getter makes its child on first read and places it from
 * children it reads first, so reading any child builds those above it. initView() reads them top
 * to bottom, adds each to its box, and lets a tap anywhere end editing. The bank button and submit
 * are forwarded to the controller through the weak realCtr. As delegate of its fields, the form
 * lifts and drops itself around editing and checks the identity number when that field is left.
 */
#include "signin/realname/RealAuthenView.h"

#include "app/AppDelegate.h"
#include "app/Session.h"
#include "common/FramedForm.h"
#include "common/KQActionManager.h"
#include "common/Validate.h"
#include "platform/foundation/WeakCall.h"
#include "platform/gfx/Assets.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "signin/realname/RealAuthenViewController.h"

namespace zt {
namespace {

// Bottom and right edges in the parent's coordinates, used to stack each child under or beside the
// one before it.
double bottom(const ui::View& v) { return v.y() + v.height(); }
double right(const ui::View& v) { return v.x() + v.width(); }

// The framed boxes' border colour, reused for the divider lines and the bank button's border.
constexpr gfx::Color lightGrey = FramedForm::borderColor();

// A divider is a plain label with the grey background; callers give it an unscaled height of 1.
std::shared_ptr<ui::Label> line(const gfx::Rect& frame) {
    auto label = ui::View::create<ui::Label>(frame);
    label->setBackgroundColor(lightGrey);
    return label;
}

}  // namespace

RealAuthenView::RealAuthenView(const gfx::Rect& frame) : ui::View(frame) {}

void RealAuthenView::initView() {
    setBackgroundColor(gfx::Color::white());
    addSubview(headImageView());
    addSubview(firstBackView());
    addSubview(secondBackView());
    firstBackView()->addSubview(userTextField());
    firstBackView()->addSubview(lineOne());
    firstBackView()->addSubview(idCardTextField());
    secondBackView()->addSubview(tiTextField());
    secondBackView()->addSubview(chooseBtn());
    secondBackView()->addSubview(lineTwo());
    secondBackView()->addSubview(emailTextField());
    addSubview(summitBtn());
    // The tap reaches tapClick through a weak_ptr, so the recognizer held by the view does not own
    // it. shared_from_this needs the view to be owned by a shared_ptr already, which is why
    // initView runs after creation.
    std::weak_ptr<RealAuthenView> weak = std::static_pointer_cast<RealAuthenView>(shared_from_this());
    addGestureRecognizer(
        ui::GestureRecognizer::make<ui::TapGestureRecognizer>(fnd::weakCall(weak, &RealAuthenView::tapClick)));
}

std::shared_ptr<ui::TextField> RealAuthenView::makeField(const gfx::Rect& frame, const char* placeholder,
                                                         const char* icon) {
    // Every field gets this form as its delegate, so the form must be owned by a shared_ptr before
    // any field is made.
    auto field = FramedForm::iconField(frame, placeholder, icon,
                                       std::static_pointer_cast<ui::TextFieldDelegate>(
                                           std::static_pointer_cast<RealAuthenView>(shared_from_this())));
    field->setFont(gfx::Font::system(15));
    return field;
}

const std::shared_ptr<ui::ImageView>& RealAuthenView::headImageView() {
    if (!headImageView_) {
        const LayoutScale s = Session::layoutScale();
        const double W = ui::Screen::main().size().width;
        // A 480-high screen gets a smaller, higher picture: side 60 at y 20 instead of 100 at y
        // 32, both scaled. On a 320-wide screen at scale 1 the picture sits at x = (320 - 100) / 2
        // = 110.
        const bool shortScreen = ui::Screen::main().size().height == 480;
        const double side = (shortScreen ? 60 : 100) * s.x;
        headImageView_ = ui::View::create<ui::ImageView>(
            gfx::Rect{(W - side) / 2, (shortScreen ? 20 : 32) * s.y, side, side});
        headImageView_->setPicture(gfx::Assets::named("注册头"));
        headImageView_->setCornerRadius(side / 2);
        headImageView_->setClipsToBounds(true);
    }
    return headImageView_;
}

const std::shared_ptr<ui::View>& RealAuthenView::firstBackView() {
    if (!firstBackView_) {
        const LayoutScale s = Session::layoutScale();
        const double W = ui::Screen::main().size().width;
        firstBackView_ =
            ui::View::create(gfx::Rect{30 * s.x, bottom(*headImageView()) + 21 * s.y, W - 60 * s.x, 96 * s.y});
        FramedForm::frameBox(*firstBackView_);
    }
    return firstBackView_;
}

const std::shared_ptr<ui::View>& RealAuthenView::secondBackView() {
    if (!secondBackView_) {
        const LayoutScale s = Session::layoutScale();
        const double W = ui::Screen::main().size().width;
        secondBackView_ =
            ui::View::create(gfx::Rect{30 * s.x, bottom(*firstBackView()) + 14 * s.y, W - 60 * s.x, 96 * s.y});
        FramedForm::frameBox(*secondBackView_);
    }
    return secondBackView_;
}

const std::shared_ptr<ui::TextField>& RealAuthenView::userTextField() {
    if (!userTextField_) {
        const LayoutScale s = Session::layoutScale();
        // Inset 11 on each side of its box and 9 from the box's top.
        userTextField_ = makeField({11 * s.x, 9 * s.y, firstBackView()->width() - 22 * s.x, 30 * s.y}, "  用户姓名",
                                   "userName");
    }
    return userTextField_;
}

const std::shared_ptr<ui::Label>& RealAuthenView::lineOne() {
    if (!lineOne_) {
        const LayoutScale s = Session::layoutScale();
        // 9 below the name field and exactly as wide as it.
        lineOne_ = line({11 * s.x, bottom(*userTextField()) + 9 * s.y, userTextField()->width(), 1});
    }
    return lineOne_;
}

const std::shared_ptr<ui::TextField>& RealAuthenView::idCardTextField() {
    if (!idCardTextField_) {
        const LayoutScale s = Session::layoutScale();
        idCardTextField_ = makeField(
            {11 * s.x, bottom(*lineOne()) + 9 * s.y, firstBackView()->width() - 22 * s.x, 30 * s.y}, "  身份证号",
            "Id card");
    }
    return idCardTextField_;
}

const std::shared_ptr<ui::TextField>& RealAuthenView::tiTextField() {
    if (!tiTextField_) {
        const LayoutScale s = Session::layoutScale();
        // 70 narrower than the box's inner width to leave room for the bank button: with a
        // 260-wide box at scale 1 the field spans x 11 to 179.
        tiTextField_ = makeField({11 * s.x, 9 * s.y, secondBackView()->width() - 22 * s.x - 70 * s.x, 30 * s.y},
                                 "  提现银行卡号", "iconfont-tixian");
    }
    return tiTextField_;
}

const std::shared_ptr<ui::Button>& RealAuthenView::chooseBtn() {
    if (!chooseBtn_) {
        const LayoutScale s = Session::layoutScale();
        chooseBtn_ = ui::View::create<ui::Button>(ui::ButtonType::custom);
        // Starts at the card field's right edge, so in the example it spans x 179 to 249, keeping
        // the same 11 inset on the right as the fields.
        chooseBtn_->setFrame({right(*tiTextField()), 9 * s.y, 70 * s.x, 30 * s.y});
        chooseBtn_->setTitle("选择发卡行");
        chooseBtn_->setTitleColor(gfx::Color::black());
        chooseBtn_->titleLabel()->setFont(gfx::Font::system(13));
        chooseBtn_->setBorderWidth(1);
        chooseBtn_->setBorderColor(lightGrey);
        chooseBtn_->setCornerRadius(5);
        chooseBtn_->setClipsToBounds(true);
        std::weak_ptr<RealAuthenView> weak = std::static_pointer_cast<RealAuthenView>(shared_from_this());
        // Held weakly like the tap, so the button does not keep the form alive.
        chooseBtn_->addAction(ui::ControlEvent::touchUpInside, fnd::weakCall(weak, &RealAuthenView::chooseBankClick));
    }
    return chooseBtn_;
}

const std::shared_ptr<ui::Label>& RealAuthenView::lineTwo() {
    if (!lineTwo_) {
        const LayoutScale s = Session::layoutScale();
        // Unlike lineOne it spans the whole inner width, under both the card field and the bank
        // button.
        lineTwo_ = line({11 * s.x, bottom(*tiTextField()) + 9 * s.y, secondBackView()->width() - 22 * s.x, 1});
    }
    return lineTwo_;
}

const std::shared_ptr<ui::TextField>& RealAuthenView::emailTextField() {
    if (!emailTextField_) {
        const LayoutScale s = Session::layoutScale();
        emailTextField_ = makeField(
            {11 * s.x, bottom(*lineTwo()) + 9 * s.y, secondBackView()->width() - 22 * s.x, 30 * s.y}, "  邮箱地址",
            "email");
    }
    return emailTextField_;
}

const std::shared_ptr<ui::Button>& RealAuthenView::summitBtn() {
    if (!summitBtn_) {
        const LayoutScale s = Session::layoutScale();
        const double W = ui::Screen::main().size().width;
        summitBtn_ = ui::View::create<ui::Button>(ui::ButtonType::custom);
        // 33 below the second box, y = 263 + 96 + 33 = 392 in the example. At scale 1 the radius
        // is half the 40-point height, which rounds the ends fully.
        summitBtn_->setFrame({30 * s.x, bottom(*secondBackView()) + 33 * s.y, W - 60 * s.x, 40 * s.y});
        summitBtn_->setTitle("提交");
        summitBtn_->setTitleColor(gfx::Color::white());
        summitBtn_->setBackgroundColor(submitColor());
        summitBtn_->setCornerRadius(20 * s.x);
        summitBtn_->setClipsToBounds(true);
        std::weak_ptr<RealAuthenView> weak = std::static_pointer_cast<RealAuthenView>(shared_from_this());
        summitBtn_->addAction(ui::ControlEvent::touchUpInside, fnd::weakCall(weak, &RealAuthenView::summitClick));
    }
    return summitBtn_;
}

// Ending the edit makes the field's delegate call drop the form again.
void RealAuthenView::tapClick() { endEditing(true); }

void RealAuthenView::chooseBankClick() {
    // Editing ends first so the keyboard is gone before the controller shows the bank menu; with
    // no controller nothing else happens.
    endEditing(true);
    if (auto ctr = realCtr.lock()) ctr->chooseBank();
}

void RealAuthenView::summitClick() {
    // Checking and sending are the controller's; without a controller the tap does nothing.
    if (auto ctr = realCtr.lock()) ctr->commitUserInfo();
}

void RealAuthenView::textFieldDidBeginEditing(ui::TextField& field) {
    // Every field lifts the form by the same rule, given the vertical scale.
    FramedForm::lift(sharedAs<ui::View>(), field, Session::layoutScale().y);
}

void RealAuthenView::textFieldDidEndEditing(ui::TextField& field) {
    // Every field drops the form first; only the identity field is then checked. A failed check
    // only shows a message and leaves the text as typed.
    FramedForm::drop(sharedAs<ui::View>());
    if (&field == idCardTextField_.get() && !Validate::validateIdentifyID(field.text())) {
        KQActionManager::sharedInstance().showHUDWithTitleDetailText("请输入有效身份证号", std::nullopt);
    }
}

}  // namespace zt
