#pragma once
// The older password form ("修改密码"), which no screen of the program opens: the old password, the
// new one and its repeat. It warns while the user types and checks the three fields on submit
// (OldPasswordCheck); it sends no request, and a submit that passes the checks shows nothing. Its toasts
// come from a toast object of its own and show over the scroll view. The keyboard lifts the form
// by half the keyboard's height.

#include "account/oldpassword/changPwdView.h"
#include "app/ZQViewController.h"
#include "common/KQActionManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

#include <memory>
#include <string>

namespace zt {

class changePwdViewController : public ZQViewController, public ui::TextFieldDelegate {
public:
    changePwdViewController();
    ~changePwdViewController() override;

    void viewDidLoad() override;
    void initView();

    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& field, ui::TextRange range,
                                                                const std::string& replacement) override;
    void modifyThePasswordWithBtn();
    void buttonpress1();
    void keyBoardWillShow(const fnd::Notification& note);
    void keyBoardWillHide(const fnd::Notification& note);

    const std::shared_ptr<changPwdView>& pwdView() const { return pwdView_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    // Where the scroll view rests while no keyboard is up.
    gfx::Point restingCentre() const;

private:
    void showMessage(const std::string& message);

    std::shared_ptr<changPwdView> pwdView_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::unique_ptr<KQActionManager> kqManager_;
};

}  // namespace zt
