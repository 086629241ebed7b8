#pragma once
// A login form built wholly in code: a background picture, a name row and a password row (each an
// outlined box with an icon, a thin divider and a field), two hint labels that stay hidden, "登录"
// and the small "忘记密码" and "注册账号". It wires no actions and checks nothing; a tap on the
// background ends editing. Nothing opens it: the login screen has a form of its own.

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <memory>

namespace zt {

class AllLogInVIew : public ui::View {
public:
    // Builds the children (the view must be owned by a shared_ptr first).
    static std::shared_ptr<AllLogInVIew> initWithFrame(const gfx::Rect& frame);

    explicit AllLogInVIew(const gfx::Rect& frame);

    std::shared_ptr<ui::ImageView> backgroundImage;
    std::shared_ptr<ui::View> userNameView;
    std::shared_ptr<ui::View> passWordView;
    std::shared_ptr<ui::TextField> userNameText;
    std::shared_ptr<ui::TextField> passWordText;
    std::shared_ptr<ui::Button> loginBtn;
    std::shared_ptr<ui::Button> forgetPwd;
    std::shared_ptr<ui::Button> getNumber;
    std::shared_ptr<ui::Label> hintLabel;
    std::shared_ptr<ui::Label> passwodHintLabel;

    void creatChildView();
    void buttonpress1();
};

}  // namespace zt
