#pragma once
// Registration ("注册"): a mobile number, an SMS code, a password twice and the agreement box. Opened
// by the login screen as the root of a navigation controller of its own, presented modally.
//
// The code button asks for a code ("morve.app.api.getverifymessage", purpose "1") and counts down
// (SmsCodeRequest). "注册" checks the form (AccountForm) and sends the signed
// "morve.app.api.regest"; it takes no second press until the reply. A successful registration logs
// nobody in and leaves the shared login state alone: the new account (its id, nickname and
// invitation code) goes to the real-name screen, presented over this one, which verifies that
// account. Whether verification is done or skipped, this screen then closes its container and the
// user is back on the login screen, still logged out, with nothing stored.

#include "app/RealAuthenDelegate.h"
#include "net/GatewayCall.h"
#include "net/RegisteredModel.h"
#include "signin/SmsCodeFormViewController.h"
#include "signin/registration/registeredView.h"

#include <memory>
#include <string>

namespace zt {

class RegisteredViewController : public SmsCodeFormViewController, public RealAuthenDelegate {
public:
    static constexpr const char* countdownFormat = "%ld秒重新获取";

    RegisteredViewController();
    ~RegisteredViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void initView();
    void backBarButtonItemAction();
    // Pushes the agreement page.
    void getTermsBtn();
    // "注册": the checks, then the request.
    void UploadInformation();
    void getRegisteredwithRequestNetWork();
    void registNetworkRequestResultHandleWithModel(const RegisteredModel& model);
    void closeRealAuthen() override;
    void commitRealAuten() override;
    // Neither is wired to anything. A code request for a number that passes Validate, without the
    // countdown, and the navigation container popped.
    void timerBtnClickAction();
    void loginUserInfromation() override;

    // The parts of the screen, once its view has loaded.
    const std::shared_ptr<registeredView>& registeredForm() const { return registeredView_; }
    const std::shared_ptr<ui::ScrollView>& scrollview() const { return formScroll(); }

private:
    void closeRegistration();
    void setSubmitting(bool submitting);

    std::shared_ptr<registeredView> registeredView_;
    GatewayTicket registerTicket_;
};

}  // namespace zt
