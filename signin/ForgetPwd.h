#pragma once
// The password-reset form, the interface file "ForgetPwd": two framed panels (the phone number and
// the SMS code with the file's own code button; the new password and its repeat), the separators
// and the submit button. initWithFun() loads and styles it.

#include "app/ZQView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

#include <memory>

namespace zt {

class ForgetPwd : public ZQView {
public:
    static constexpr const char* file = "ForgetPwd";

    using ZQView::ZQView;

    static std::shared_ptr<ForgetPwd> initWithFun();
    // Registers the interface file's builder (once).
    static void registerInterfaceFile();

    std::shared_ptr<ui::TextField> phoneNumber;
    std::shared_ptr<ui::TextField> VerificationCode;
    std::shared_ptr<ui::Button> VerificationBtn;
    std::shared_ptr<ui::TextField> inputPwd;
    std::shared_ptr<ui::TextField> inputAgeanPwd;
    std::shared_ptr<ui::Button> uploadBtn;
    std::shared_ptr<ui::View> oneLineView;
    std::shared_ptr<ui::View> twoLineView;
    std::shared_ptr<ui::View> OneView;
    std::shared_ptr<ui::View> TwoView;
};

}  // namespace zt
