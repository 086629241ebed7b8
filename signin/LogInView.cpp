/*
 * Builds the login form's child views on demand, each getter making its view once and keeping it,
 * and each later view placed from the frames of the views read before it, so the header fixes the
 * phone row, which fixes the password row, then the login button, then the two entries.
 * creatChildView() reads every getter in that order and adds the views to the background picture,
 * which fills the screen and holds the rest. Full-width rows start at 28 × the layout scale's x
 * and are the screen width less 56 × that scale wide. With x scale 1 on a 320-point screen, that
 * leaves 28 points on each side.
 */
#include "signin/LogInView.h"

#include "app/AppDelegate.h"
#include "app/Session.h"
#include "platform/foundation/Text.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/Screen.h"

namespace zt {
namespace {

gfx::Size screenSize() { return ui::Screen::main().size(); }
double bottom(const ui::View& v) { return v.frame().origin.y + v.frame().size.height; }
double right(const ui::View& v) { return v.frame().origin.x + v.frame().size.width; }

std::shared_ptr<ui::ImageView> pictureView(const gfx::Rect& frame, const char* picture) {
    auto view = ui::View::create<ui::ImageView>(frame);
    view->setPicture(gfx::Assets::named(picture));
    return view;
}

std::shared_ptr<ui::View> whiteLine(const gfx::Rect& frame) {
    auto line = ui::View::create(frame);
    line->setBackgroundColor(gfx::Color::white());
    return line;
}

}  // namespace

// An exact comparison: any other height, taller or shorter, takes the longer gaps.
bool LogInView::isShortScreen() { return screenSize().height == 480; }

LogInView::LogInView(const gfx::Rect& frame) : ZQView(frame) { creatChildView(); }

void LogInView::creatChildView() {
    setBackgroundColor(gfx::Color::white());
    setUserInteractionEnabled(true);
    // The background is added to this view first, and every later child goes inside it rather than
    // into this view.
    addSubview(backIV());
    // The fields and buttons are the background's children, so touches must reach it for them to
    // get any.
    backIV()->setUserInteractionEnabled(true);
    backIV()->addSubview(headerIV());
    backIV()->addSubview(userNameIV());
    backIV()->addSubview(userNameVLine());
    backIV()->addSubview(userNameTF());
    backIV()->addSubview(userNameHline());
    backIV()->addSubview(userNameHintLabel());
    backIV()->addSubview(passwordIV());
    backIV()->addSubview(passwordVLine());
    backIV()->addSubview(passwordTF());
    backIV()->addSubview(passwordHLine());
    backIV()->addSubview(passwordHintLabel());
    backIV()->addSubview(logOnBtn());
    backIV()->addSubview(registerBtn());
    backIV()->addSubview(forgetBtn());
}

const std::shared_ptr<ui::ImageView>& LogInView::backIV() {
    if (!backIV_) backIV_ = pictureView({{0, 0}, screenSize()}, "登录背景");
    return backIV_;
}

const std::shared_ptr<ui::ImageView>& LogInView::headerIV() {
    if (!headerIV_) {
        // With y scale 1 the header spans y 65 to 153, the value userNameIV() builds on.
        const LayoutScale s = Session::layoutScale();
        headerIV_ = pictureView({120 * s.x, 65 * s.y, 76 * s.x, 88 * s.y}, "头部桐叶");
    }
    return headerIV_;
}

const std::shared_ptr<ui::ImageView>& LogInView::userNameIV() {
    if (!userNameIV_) {
        const LayoutScale s = Session::layoutScale();
        // The 50 or 102 point gap is not scaled. With y scale 1 the phone icon sits at y 203 on a
        // 480-high screen and at 255 otherwise.
        const double y = bottom(*headerIV()) + (isShortScreen() ? 50 : 102);
        userNameIV_ = pictureView({28 * s.x, y, 19 * s.x, 19 * s.y}, "登录用户名");
    }
    return userNameIV_;
}

const std::shared_ptr<ui::View>& LogInView::userNameVLine() {
    if (!userNameVLine_) {
        // The divider takes the icon's y and height and sits 10 points right of it. With x scale 1
        // the icon's right edge is 47, so the divider spans x 57 to 58.
        const auto& icon = *userNameIV();
        userNameVLine_ = whiteLine({right(icon) + 10, icon.y(), 1, icon.height()});
    }
    return userNameVLine_;
}

std::shared_ptr<ui::TextField> LogInView::makeField(const ui::View& icon, const ui::View& divider,
                                                    const std::string& placeholder) const {
    const LayoutScale s = Session::layoutScale();
    // With x scale 1 on a 320-point screen and a divider ending at 58, the field starts at 68 and
    // is 320 − 56 − 58 − 10 = 196 wide.
    const double x = right(divider) + 10;
    auto field = ui::View::create<ui::TextField>(
        gfx::Rect{x, icon.y(), screenSize().width - 56 * s.x - right(divider) - 10, icon.height()});
    gfx::AttributedText text{placeholder, {}};
    gfx::TextAttribute style;
    // The single style covers the whole placeholder because its length is counted in UTF-16 units,
    // not bytes.
    style.length = fnd::Text::utf16Length(placeholder);
    style.font = gfx::Font::boldSystem(17);
    style.color = gfx::Color::white();
    text.attributes.push_back(style);
    field->setAttributedPlaceholder(text);
    field->setTextColor(gfx::Color::white());
    return field;
}

const std::shared_ptr<ui::TextField>& LogInView::userNameTF() {
    if (!userNameTF_) {
        userNameTF_ = makeField(*userNameIV(), *userNameVLine(), "用户名/手机号");
        // Only digits are offered, matching the phone checks in the controller.
        userNameTF_->setKeyboardType(ui::KeyboardType::numberPad);
    }
    return userNameTF_;
}

const std::shared_ptr<ui::View>& LogInView::userNameHline() {
    if (!userNameHline_) {
        const LayoutScale s = Session::layoutScale();
        userNameHline_ = whiteLine({28 * s.x, bottom(*userNameIV()) + 5, screenSize().width - 56 * s.x, 1});
    }
    return userNameHline_;
}

std::shared_ptr<ui::Label> LogInView::makeHint(const ui::View& line, const std::string& text) const {
    const LayoutScale s = Session::layoutScale();
    // Hints are 10 points high, 5 below their underline, and stay hidden until the controller's
    // edit checks show them.
    auto hint = ui::View::create<ui::Label>(gfx::Rect{28 * s.x, bottom(line) + 5, screenSize().width - 56 * s.x, 10});
    hint->setText(text);
    hint->setFont(gfx::Font::system(14));
    hint->setTextColor(accent());
    hint->setHidden(true);
    return hint;
}

const std::shared_ptr<ui::Label>& LogInView::userNameHintLabel() {
    if (!userNameHintLabel_) userNameHintLabel_ = makeHint(*userNameHline(), "请输入正确的手机号");
    return userNameHintLabel_;
}

const std::shared_ptr<ui::ImageView>& LogInView::passwordIV() {
    if (!passwordIV_) {
        const LayoutScale s = Session::layoutScale();
        // The password row starts 39 points below the phone underline; that offset is not scaled.
        passwordIV_ = pictureView({28 * s.x, bottom(*userNameHline()) + 39, 19 * s.x, 19 * s.y}, "登录密码");
    }
    return passwordIV_;
}

const std::shared_ptr<ui::View>& LogInView::passwordVLine() {
    if (!passwordVLine_) {
        const auto& icon = *passwordIV();
        passwordVLine_ = whiteLine({right(icon) + 10, icon.y(), 1, icon.height()});
    }
    return passwordVLine_;
}

const std::shared_ptr<ui::TextField>& LogInView::passwordTF() {
    if (!passwordTF_) {
        passwordTF_ = makeField(*passwordIV(), *passwordVLine(), "密码");
        passwordTF_->setSecureTextEntry(true);
    }
    return passwordTF_;
}

const std::shared_ptr<ui::View>& LogInView::passwordHLine() {
    if (!passwordHLine_) {
        const LayoutScale s = Session::layoutScale();
        passwordHLine_ = whiteLine({28 * s.x, bottom(*passwordIV()) + 5, screenSize().width - 56 * s.x, 1});
    }
    return passwordHLine_;
}

const std::shared_ptr<ui::Label>& LogInView::passwordHintLabel() {
    if (!passwordHintLabel_) passwordHintLabel_ = makeHint(*passwordHLine(), "密码长度不能小于6位!!");
    return passwordHintLabel_;
}

const std::shared_ptr<ui::Button>& LogInView::logOnBtn() {
    if (!logOnBtn_) {
        const LayoutScale s = Session::layoutScale();
        // Here the gap is scaled by y, unlike the rows above. It is 67 × y on normal screens and
        // 47 × y on short ones.
        const double y = bottom(*passwordHLine()) + (isShortScreen() ? 47 : 67) * s.y;
        logOnBtn_ = ui::View::create<ui::Button>(gfx::Rect{28 * s.x, y, screenSize().width - 56 * s.x, 48 * s.y});
        logOnBtn_->setTitle("登录");
        logOnBtn_->setTitleColor(gfx::Color::black());
        logOnBtn_->setBackgroundColor(accent());
        // The radius is half the 48 × y height, so the button's ends are fully round.
        logOnBtn_->setCornerRadius(24 * s.y);
    }
    return logOnBtn_;
}

std::shared_ptr<ui::Button> LogInView::makeEntry(const gfx::Rect& frame, const std::string& title) const {
    auto button = ui::View::create<ui::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(entryGrey());
    // The row is 15 points high: a small title fits it.
    button->titleLabel()->setFont(gfx::Font::system(14));
    return button;
}

const std::shared_ptr<ui::Button>& LogInView::registerBtn() {
    if (!registerBtn_) {
        const LayoutScale s = Session::layoutScale();
        // The entries row hangs off the login button, so the login button must exist first; this
        // getter makes it if it does not.
        const double y = bottom(*logOnBtn()) + (isShortScreen() ? 40 : 60) * s.y;
        registerBtn_ = makeEntry({49 * s.x, y, 76.5 * s.x, 15}, "快速注册");
    }
    return registerBtn_;
}

const std::shared_ptr<ui::Button>& LogInView::forgetBtn() {
    if (!forgetBtn_) {
        const LayoutScale s = Session::layoutScale();
        const auto& entry = *registerBtn();
        // The reset entry keeps the register entry's y and starts 76.5 × x past its right edge.
        // With x scale 1 the register entry spans 49 to 125.5 and the reset entry spans 202 to
        // 278.5.
        forgetBtn_ = makeEntry({right(entry) + 76.5 * s.x, entry.y(), 76.5 * s.x, 15}, "忘记密码");
    }
    return forgetBtn_;
}

}  // namespace zt
