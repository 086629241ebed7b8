#pragma once
// Password reset ("忘记密码"): the mobile number, an SMS code (purpose "2"), the new password twice.
// Opened by the login screen as the root of a navigation controller of its own, presented modally;
// it closes back to the login screen.
//
// The form is checked as registration checks it (AccountForm::resetProblem) before the signed
// "morve.app.api.forgectpassword" goes out; "确定" takes no second press until the reply. A
// refusal shows "修改密码失败", whatever text the reply carries. After a successful
// reset the stored password of the automatic login, when it belongs to this number, becomes the
// new one, and passwordDidResetNotification tells the login screen (user info: the phone number
// under "phone") that a password it may hold is stale.

#include "net/ForgetModel.h"
#include "net/GatewayCall.h"
#include "signin/ForgetPwd.h"
#include "signin/SmsCodeFormViewController.h"

#include <memory>
#include <string>

namespace zt {

class ForgetPwdViewController : public SmsCodeFormViewController {
public:
    static constexpr const char* countdownFormat = "%d秒重新获取";
    // Posted (sender: the screen) after a successful reset.
    static constexpr const char* passwordDidResetNotification = "ZTPasswordDidReset";
    static constexpr const char* phoneKey = "phone";

    ForgetPwdViewController();
    ~ForgetPwdViewController() override;

    void viewDidLoad() override;

    void initView();
    void backBarButtonItemAction();
    // The form's own code button, reached only while the countdown button above it counts (and so
    // takes no touches): it sends nothing then.
    void verificationAction();
    // "确定": the checks, then the request.
    void forgetThePasswordWithBtn();
    void getForgetPasswordWithNetWorkRequest();
    void forgetPassWordWithModel(const ForgetModel& model, const std::string& phone, const std::string& password);
    // Never sent: pops the navigation container.
    void loginUserInfromation() override;

    const std::shared_ptr<ForgetPwd>& forPwdView() const { return forPwdView_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return formScroll(); }

private:
    void setSubmitting(bool submitting);

    std::shared_ptr<ForgetPwd> forPwdView_;
    GatewayTicket resetTicket_;
};

}  // namespace zt
