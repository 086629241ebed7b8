/*
 * Builds a login form in code from three small factories: an outlined row box, a field whose
 * placeholder is drawn white, and a hidden hint label. All frames go through the session's layout
 * scale. creatChildView() must run only after the view is owned by a shared_ptr, because it takes
 * a weak pointer to itself for the background tap.
 */
#include "signin/AllLogInVIew.h"

#include "app/AppDelegate.h"
#include "app/Session.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/WeakCall.h"
#include "platform/gfx/Assets.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/TextStyle.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <tuple>

namespace zt {
namespace {

constexpr gfx::Color teal = gfx::Color::rgb(73, 186, 184);
constexpr gfx::Color fieldText = gfx::Color::rgb(114, 114, 114);
constexpr gfx::Color hint = gfx::Color::rgb(228, 255, 140);

std::shared_ptr<ui::View> rowBox(const gfx::Rect& frame) {
    auto box = ui::View::create(frame);
    box->setCornerRadius(8);
    box->setClipsToBounds(true);
    box->setBorderWidth(1);
    box->setBorderColor(gfx::Color::white());
    return box;
}

std::shared_ptr<ui::TextField> rowField(const gfx::Rect& frame, const char* placeholder) {
    auto field = ui::View::create<ui::TextField>(frame);
    field->setPlaceholder(placeholder);
    // The attribute's length is counted in UTF-16 units so that the white colour covers the whole
    // placeholder as the text system measures it.
    gfx::AttributedText white{placeholder, {}};
    gfx::TextAttribute colour;
    colour.length = fnd::Text::utf16Length(placeholder);
    colour.color = gfx::Color::white();
    white.attributes.push_back(colour);
    field->setAttributedPlaceholder(white);
    field->setTextColor(fieldText);
    return field;
}

std::shared_ptr<ui::Label> hintLabelAt(const gfx::Rect& frame, const char* text) {
    auto label = ui::View::create<ui::Label>(frame);
    label->setText(text);
    label->setFont(gfx::Font::system(14));
    label->setTextColor(hint);
    // The label starts hidden, and nothing in this view ever shows it.
    label->setHidden(true);
    return label;
}

}  // namespace

std::shared_ptr<AllLogInVIew> AllLogInVIew::initWithFrame(const gfx::Rect& frame) {
    // The view is created through ui::View::create so that it is shared-owned before
    // creatChildView() calls shared_from_this().
    auto view = ui::View::create<AllLogInVIew>(frame);
    view->creatChildView();
    return view;
}

AllLogInVIew::AllLogInVIew(const gfx::Rect& frame) : ui::View(frame) {}

void AllLogInVIew::creatChildView() {
    const LayoutScale s = Session::layoutScale();
    // A weak pointer keeps the tap gesture from holding the view alive; weakCall drops the tap
    // once the view is gone.
    std::weak_ptr<AllLogInVIew> weak = std::static_pointer_cast<AllLogInVIew>(shared_from_this());

    backgroundImage = ui::View::create<ui::ImageView>(bounds());
    backgroundImage->setPicture(gfx::Assets::named("welcome"));
    // An image view takes no touches unless this is enabled, and the tap that ends editing is
    // attached to it.
    backgroundImage->setUserInteractionEnabled(true);
    backgroundImage->addGestureRecognizer(
        ui::GestureRecognizer::make<ui::TapGestureRecognizer>(fnd::weakCall(weak, &AllLogInVIew::buttonpress1)));
    addSubview(backgroundImage);

    // Each row is a 260 by 50 box at x 30. Inside the box, the icon is at x 20, the divider at x
    // 60 and the field runs from x 71 to 255 (71 + 184). All values are scaled by s.
    auto addRow = [&](double y, const char* icon, const char* placeholder) {
        auto box = rowBox(s.rect(30, y, 260, 50));
        auto iconView = ui::View::create<ui::ImageView>(s.rect(20, 10, 30, 30));
        iconView->setPicture(gfx::Assets::named(icon));
        box->addSubview(iconView);
        auto divider = ui::View::create(s.rect(60, 10, 1, 30));
        divider->setBackgroundColor(gfx::Color::white());
        box->addSubview(divider);
        auto field = rowField(s.rect(71, 5, 184, 40), placeholder);
        box->addSubview(field);
        addSubview(box);
        return std::make_pair(box, field);
    };

    std::tie(userNameView, userNameText) = addRow(194, "user", "用户名");
    userNameText->setKeyboardType(ui::KeyboardType::numberPad);
    hintLabel = hintLabelAt(s.rect(45, 258, 230, 13), "请输入正确的手机号");
    // The hints are added to the background picture, not to this view, so they draw beneath the
    // rows and buttons added after it.
    backgroundImage->addSubview(hintLabel);

    std::tie(passWordView, passWordText) = addRow(299, "locked", "密码");
    passwodHintLabel = hintLabelAt(s.rect(45, 372, 239, 14), "密码长度不能小于6位!!");
    backgroundImage->addSubview(passwodHintLabel);

    loginBtn = ui::View::create<ui::Button>(s.rect(30, 401, 260, 60));
    loginBtn->setTitle("登录");
    loginBtn->setTitleColor(teal);
    loginBtn->setBackgroundColor(gfx::Color::white());
    loginBtn->setCornerRadius(8);
    loginBtn->setClipsToBounds(true);
    // The button is half transparent, and no action is attached to it here.
    loginBtn->setAlpha(0.5);
    addSubview(loginBtn);

    forgetPwd = ui::View::create<ui::Button>(s.rect(30, 463, 64, 30));
    forgetPwd->setTitle("忘记密码");
    addSubview(forgetPwd);

    getNumber = ui::View::create<ui::Button>(s.rect(226, 463, 64, 30));
    getNumber->setTitle("注册账号");
    getNumber->setTitleColor(teal);
    addSubview(getNumber);
}

void AllLogInVIew::buttonpress1() { endEditing(true); }

}  // namespace zt
