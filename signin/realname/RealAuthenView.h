#pragma once
// The real-name form, built in code: the head picture, a framed box with the name and the identity
// number, a framed box with the card number, the bank chooser button and the e-mail address, and
// "提交". Each child is made by its getter on first read and laid out from the children read before
// it; initView() reads them in order. Layout is in the 320 x 568 design, scaled.
//
// The form is the delegate of its four fields: a field that begins editing lifts the form above a
// keyboard when it would be covered (FramedForm), and the identity field says "请输入有效身份证号"
// when it is left holding no valid number.

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <memory>

namespace zt {

class RealAuthenViewController;

class RealAuthenView : public ui::View, public ui::TextFieldDelegate {
public:
    static constexpr gfx::Color submitColor() { return gfx::Color::rgb(238, 200, 15); }

    explicit RealAuthenView(const gfx::Rect& frame);
    // Builds the children; called once, after the form has its owner (it is the fields' delegate).
    void initView();

    std::weak_ptr<RealAuthenViewController> realCtr;

    const std::shared_ptr<ui::ImageView>& headImageView();
    const std::shared_ptr<ui::View>& firstBackView();
    const std::shared_ptr<ui::TextField>& userTextField();
    const std::shared_ptr<ui::Label>& lineOne();
    const std::shared_ptr<ui::TextField>& idCardTextField();
    const std::shared_ptr<ui::View>& secondBackView();
    const std::shared_ptr<ui::TextField>& tiTextField();
    const std::shared_ptr<ui::Button>& chooseBtn();
    const std::shared_ptr<ui::Label>& lineTwo();
    const std::shared_ptr<ui::TextField>& emailTextField();
    const std::shared_ptr<ui::Button>& summitBtn();

    void tapClick();
    void chooseBankClick();
    void summitClick();

    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;

private:
    std::shared_ptr<ui::TextField> makeField(const gfx::Rect& frame, const char* placeholder, const char* icon);

    std::shared_ptr<ui::ImageView> headImageView_;
    std::shared_ptr<ui::View> firstBackView_;
    std::shared_ptr<ui::TextField> userTextField_;
    std::shared_ptr<ui::Label> lineOne_;
    std::shared_ptr<ui::TextField> idCardTextField_;
    std::shared_ptr<ui::View> secondBackView_;
    std::shared_ptr<ui::TextField> tiTextField_;
    std::shared_ptr<ui::Button> chooseBtn_;
    std::shared_ptr<ui::Label> lineTwo_;
    std::shared_ptr<ui::TextField> emailTextField_;
    std::shared_ptr<ui::Button> summitBtn_;
};

}  // namespace zt
