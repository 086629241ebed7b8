#pragma once
// The older password form, the interface file "changPwdView": a framed box with the old password,
// a framed box with the new password, a divider and its repeat, and the submit button. Every field
// hides what is typed. initWithFun() loads and styles it.

#include "app/ZQView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

#include <memory>

namespace zt {

class changPwdView : public ZQView {
public:
    static constexpr const char* file = "changPwdView";
    static constexpr gfx::Color grey() { return gfx::Color::rgb(170, 170, 170); }
    static constexpr gfx::Color submitColor() { return gfx::Color::rgb(73, 186, 184); }

    using ZQView::ZQView;

    static std::shared_ptr<changPwdView> initWithFun();

    std::shared_ptr<ui::TextField> beforePwd;
    std::shared_ptr<ui::View> beforeView;
    std::shared_ptr<ui::TextField> afterPwd;
    std::shared_ptr<ui::TextField> afterAgeanPwd;
    std::shared_ptr<ui::View> lineView;
    std::shared_ptr<ui::View> afterView;
    std::shared_ptr<ui::Button> uploadBtn;
};

}  // namespace zt
