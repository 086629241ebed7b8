#pragma once
// The order summary form of the older order confirmation: the project's picture, a message, the
// project, the number of shares, the amount, the yield and the term, and "确认支付". It stands in
// for the interface files "sureView4", "SureView5" and "Sure": initWithFun picks the layout by the
// main screen's height and styles the outlets the same for all three; the sample values are the
// files' own.

#include "app/ZQView.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

namespace zt {

class sureView : public ZQView {
public:
    using ZQView::ZQView;

    static std::shared_ptr<sureView> initWithFun();

    std::string layoutName;

    std::shared_ptr<ui::ImageView> headerImageView;
    std::shared_ptr<ui::Label> messageLabel;
    std::shared_ptr<ui::Label> beganMoneyLabel;
    std::shared_ptr<ui::View> leftView;
    std::shared_ptr<ui::View> rightView;
    std::shared_ptr<ui::Label> programLabel;
    std::shared_ptr<ui::Label> programNameLabel;
    std::shared_ptr<ui::Label> numberTitleLabel;
    std::shared_ptr<ui::Label> numberLabel;
    std::shared_ptr<ui::Label> moneyTitleLabel;
    std::shared_ptr<ui::Label> moneyLabel;
    std::shared_ptr<ui::Label> getMoneyTitleLabel;
    std::shared_ptr<ui::Label> getMoneyLabel;
    std::shared_ptr<ui::Label> monthTitleLabel;
    std::shared_ptr<ui::Label> monthLabel;
    std::shared_ptr<ui::Button> sureAndPayBtn;
};

}  // namespace zt
