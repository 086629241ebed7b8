#pragma once
// The older account view, from the interface file chosen by the main screen's height
// ("MyAccountView4s" for 480 points, "MyAccountView5" for 568, "MyAccountView6p" for 736,
// "MyAccount" otherwise): the head picture and the user's name and phone, the account figures with
// the withdraw button, and the earnings calculator (amount, term, yield, "计算", monthly income and
// total). initWithFun() loads it and applies the colours, corners and keyboards.

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace zt {

class MyAccountView : public ui::View {
public:
    static constexpr gfx::Color g1() { return gfx::Color::rgb(140, 140, 140); }
    static constexpr gfx::Color g2() { return gfx::Color::rgb(170, 170, 170); }
    static constexpr gfx::Color tint() { return gfx::Color::rgb(73, 186, 184); }

    using ui::View::View;

    // The interface file for a main screen of this height, and the head picture's corner radius.
    static std::string fileForHeight(double height);
    static double headRadiusForHeight(double height);

    static std::shared_ptr<MyAccountView> initWithFun();

    std::shared_ptr<ui::ImageView> headerImageVIew;
    std::shared_ptr<ui::Label> nameLabel, phoneLabel;
    std::shared_ptr<ui::Label> assetsLabel, allMoneyLabel, accumulatedEarningsLabel, accumulatedMoney, cangetMoney,
        canGetMoneyLabel;
    std::shared_ptr<ui::Button> getMoneyBtn;
    std::shared_ptr<ui::Label> calculatorLabel;
    std::shared_ptr<ui::Label> monthLabel, moneYLabel, yuanLabel, timeLimitLabel;
    std::shared_ptr<ui::Button> calculateBtn;
    std::shared_ptr<ui::Label> yieldLabel, presentLabel;
    std::shared_ptr<ui::Label> monthPresentLabel, monthGetMoney, allgetMoneyLabel, allMoneyGetLabel;
    std::shared_ptr<ui::TextField> moeyText, monthText, getText;
    std::shared_ptr<ui::View> oneVIew, twoVIew, threeView, fourView, fiveView, sixView, sevenView;
};

}  // namespace zt
