#pragma once
// The bank-card form of the older pay screen: card number, bank (a button showing the bank's
// picture that opens the bank pop-up), phone number, verification code with its button, and the
// pay button. It stands in for the interface files "Pay4s", "Pay" and "pay6p": initWithFun picks
// the layout by the main screen's height and styles the outlets.

#include "app/ZQView.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class Label;
class TextField;
}  // namespace ui

namespace zt {

class PayView : public ZQView {
public:
    using ZQView::ZQView;

    static std::shared_ptr<PayView> initWithFun();

    // The interface layout it was built from.
    std::string layoutName;

    std::shared_ptr<ui::View> oneBackView;
    std::shared_ptr<ui::TextField> numberText;
    std::shared_ptr<ui::Button> selectImage;
    std::shared_ptr<ui::TextField> phoneNumber;
    std::shared_ptr<ui::Button> cardIdBtn;
    std::shared_ptr<ui::TextField> cardIdText;
    std::shared_ptr<ui::Button> payBtn;
    std::shared_ptr<ui::Label> oneLabel;
    std::shared_ptr<ui::Label> twoLabel;
    std::shared_ptr<ui::Label> threeLabel;
};

}  // namespace zt
