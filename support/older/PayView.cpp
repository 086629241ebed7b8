/*
 * Builds the bank-card form in design points of a 320-wide screen, and scales each rectangle so
 * the same numbers fit any screen. The layout name, chosen by screen height, only sets the row
 * height, and every control is placed in rows of that height. A bordered white box holds the three
 * captioned rows with hairlines between them. The code field and the two teal buttons sit below
 * the box.
 */
#include "support/older/PayView.h"

#include "app/ScreenLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "support/older/PhonePayRules.h"

namespace zt {

namespace {

constexpr gfx::Color kTeal = gfx::Color::rgb(73, 186, 184);
constexpr gfx::Color kGrey = gfx::Color::rgb(170, 170, 170);

}  // namespace

std::shared_ptr<PayView> PayView::initWithFun() {
    const auto screen = screenlayout::screen();
    const auto s = screenlayout::scale();
    // The view fills the 568-point design height less the navigation bar, both scaled by s.y.
    auto view = ui::View::create<PayView>(gfx::Rect{0, 0, 320 * s.x, (568 - ui::Screen::navigationBarHeight) * s.y});
    view->layoutName = std::string(phonepay::payLayoutName(screen.height));
    // The three files differ only in how tall their rows are.
    const double row = view->layoutName == "Pay4s" ? 38 : view->layoutName == "pay6p" ? 50 : 44;
    // Every design rectangle goes through this lambda: with s.x at 1.2, rect(10, ...) starts at x
    // 12.
    auto rect = [&](double x, double y, double w, double h) { return gfx::Rect{x * s.x, y * s.y, w * s.x, h * s.y}; };

    view->oneBackView = ui::View::create<ui::View>(rect(10, 20, 300, 3 * row));
    view->oneBackView->setBackgroundColor(gfx::Color::white());
    view->oneBackView->setCornerRadius(4);
    view->oneBackView->setClipsToBounds(true);
    view->oneBackView->setBorderWidth(1);
    view->oneBackView->setBorderColor(kGrey);
    view->addSubview(view->oneBackView);

    // caption adds its label to the box itself, while field leaves adding to the caller, which
    // sets the keyboard first and may add the field to the view rather than the box.
    auto caption = [&](const char* text, double y) {
        auto label = ui::View::create<ui::Label>(rect(10, y, 70, row));
        label->setText(text);
        label->setFont(gfx::Font::system(15));
        label->setTextColor(kGrey);
        view->oneBackView->addSubview(label);
        return label;
    };
    auto field = [&](const char* placeholder, double x, double y, double w) {
        auto text = ui::View::create<ui::TextField>(rect(x, y, w, row));
        text->setPlaceholder(placeholder);
        text->setFont(gfx::Font::system(15));
        return text;
    };
    view->oneLabel = caption("银行卡号", 0);
    view->numberText = field("请输入银行卡号", 85, 0, 205);
    view->numberText->setKeyboardType(ui::KeyboardType::numberPad);
    view->oneBackView->addSubview(view->numberText);

    view->twoLabel = caption("开户银行", row);
    // The bank button is 30 tall and centred in its row: with rows of 44 it starts 7 below the
    // row's top.
    view->selectImage = ui::View::create<ui::Button>(rect(85, row + (row - 30) / 2, 110, 30));
    view->selectImage->setTitle("选择银行");
    view->selectImage->titleLabel()->setFont(gfx::Font::system(15));
    view->selectImage->setTitleColor(kTeal, ui::ControlState::normal);
    view->selectImage->setTitleColor(kTeal, ui::ControlState::highlighted);
    view->oneBackView->addSubview(view->selectImage);

    view->threeLabel = caption("手机号码", 2 * row);
    view->phoneNumber = field("银行预留手机号", 85, 2 * row, 205);
    view->phoneNumber->setKeyboardType(ui::KeyboardType::numberPad);
    view->oneBackView->addSubview(view->phoneNumber);

    // Lines at i = 1 and 2 fall on the two row boundaries, inset 10 from the left of the 300-wide
    // box.
    for (int i = 1; i < 3; ++i) {
        auto line = ui::View::create<ui::View>(rect(10, i * row, 290, 0.5));
        line->setBackgroundColor(kGrey);
        view->oneBackView->addSubview(line);
    }

    // Below the box means its top of 20, its three rows, then a gap of 15; rows of 44 put the code
    // field at 167.
    const double below = 20 + 3 * row + 15;
    view->cardIdText = field("短信验证码", 10, below, 180);
    view->cardIdText->setKeyboardType(ui::KeyboardType::numberPad);
    view->cardIdText->setBorderStyle(ui::TextBorderStyle::roundedRect);
    view->addSubview(view->cardIdText);
    view->cardIdBtn = ui::View::create<ui::Button>(rect(200, below, 110, row));
    view->cardIdBtn->setTitle("获取验证码");
    // The pay button's top is one row plus 30 below the code field's top.
    view->payBtn = ui::View::create<ui::Button>(rect(10, below + row + 30, 300, row));
    view->payBtn->setTitle("支付");
    // Both buttons share one teal rounded style and go on the view, not the box.
    for (const auto& button : {view->cardIdBtn, view->payBtn}) {
        button->setBackgroundColor(kTeal);
        button->setCornerRadius(4);
        button->setClipsToBounds(true);
        button->setTitleColor(gfx::Color::white());
        button->titleLabel()->setFont(gfx::Font::system(16));
        view->addSubview(button);
    }
    return view;
}

}  // namespace zt
