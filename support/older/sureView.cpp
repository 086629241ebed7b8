/*
 * Builds the order summary form in design points of a 320-wide screen, scaled to the real one. It
 * holds a header picture, a message, a heading between two lines, five caption and value rows, and
 * the pay button. The layout name, chosen by screen height, decides only the picture's height and
 * the row spacing. A running y places everything below the picture, from top to bottom.
 */
#include "support/older/sureView.h"

#include "app/ScreenLayout.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "support/older/PhonePayRules.h"

namespace zt {

namespace {

constexpr gfx::Color kTeal = gfx::Color::rgb(73, 186, 184);
constexpr gfx::Color kCaption = gfx::Color::rgb(140, 140, 140);
constexpr gfx::Color kLine = gfx::Color::rgb(170, 170, 170);

}  // namespace

std::shared_ptr<sureView> sureView::initWithFun() {
    const auto screen = screenlayout::screen();
    const auto s = screenlayout::scale();
    auto view = ui::View::create<sureView>(gfx::Rect{0, 0, 320 * s.x, (568 - ui::Screen::navigationBarHeight) * s.y});
    view->layoutName = std::string(phonepay::sureLayoutName(screen.height));
    // The files differ in the picture's height and the rows' spacing.
    const double picture = view->layoutName == "sureView4" ? 100 : 130;
    const double row = view->layoutName == "sureView4" ? 28 : 32;
    auto rect = [&](double x, double y, double w, double h) { return gfx::Rect{x * s.x, y * s.y, w * s.x, h * s.y}; };
    // Every label is added to the view here, so callers only keep the returned pointer.
    auto label = [&](const char* text, const gfx::Rect& frame, gfx::Color colour, double size = 15) {
        auto l = ui::View::create<ui::Label>(frame);
        l->setText(text);
        l->setFont(gfx::Font::system(size));
        l->setTextColor(colour);
        view->addSubview(l);
        return l;
    };

    view->headerImageView = ui::View::create<ui::ImageView>(rect(0, 0, 320, picture));
    view->headerImageView->setPicture(gfx::Assets::named("xiangmu-1"));
    // Aspect fill crops the picture to the header, and clipping keeps the overflow from drawing
    // past it.
    view->headerImageView->setContentMode(gfx::ContentMode::aspectFill);
    view->headerImageView->setClipsToBounds(true);
    view->addSubview(view->headerImageView);

    // With "Sure", y starts at 140, the heading row at 172 and the first pair at 204.
    double y = picture + 10;
    view->messageLabel = label("请确认您的认筹信息", rect(15, y, 290, row), kCaption, 14);
    y += row;
    // Each line is 1 tall at the middle of the heading row, on either side of the 110-wide heading
    // that spans x 105 to 215.
    view->leftView = ui::View::create<ui::View>(rect(15, y + row / 2, 90, 1));
    view->rightView = ui::View::create<ui::View>(rect(215, y + row / 2, 90, 1));
    for (const auto& line : {view->leftView, view->rightView}) {
        line->setBackgroundColor(kLine);
        view->addSubview(line);
    }
    view->beganMoneyLabel = label("订单信息", rect(105, y, 110, row), kCaption, 14);
    view->beganMoneyLabel->setTextAlignment(gfx::TextAlignment::center);
    y += row;

    // pair captures y by reference and moves it down one row after each call, so the order of the
    // calls is the order of the rows.
    auto pair = [&](const char* caption, const char* value, std::shared_ptr<ui::Label>& title,
                    std::shared_ptr<ui::Label>& shown) {
        title = label(caption, rect(30, y, 100, row), kCaption);
        shown = label(value, rect(130, y, 175, row), kTeal);
        y += row;
    };
    pair("认筹项目:", "西瓜地第二期", view->programLabel, view->programNameLabel);
    // The share count starts empty; the other values are sample texts.
    pair("认筹份数:", "", view->numberTitleLabel, view->numberLabel);
    pair("认筹金额:", "2100.00元", view->moneyTitleLabel, view->moneyLabel);
    pair("预期收益:", "6%-12%", view->getMoneyTitleLabel, view->getMoneyLabel);
    pair("认筹期限:", "12个月", view->monthTitleLabel, view->monthLabel);

    // With "Sure", the five pairs end at y 364, so the button's top is at 384 design points.
    view->sureAndPayBtn = ui::View::create<ui::Button>(rect(15, y + 20, 290, 44));
    view->sureAndPayBtn->setTitle("确认支付");
    view->sureAndPayBtn->setTitleColor(gfx::Color::white());
    view->sureAndPayBtn->setBackgroundColor(kTeal);
    view->sureAndPayBtn->setCornerRadius(4);
    view->sureAndPayBtn->setClipsToBounds(true);
    view->addSubview(view->sureAndPayBtn);
    return view;
}

}  // namespace zt
