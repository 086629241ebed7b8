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
#include "app/ZQViewController.h"
#include "common/KQActionManager.h"
#include "net/GatewayCall.h"
#include "net/RegisteredModel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Countdown.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "signin/registration/registeredView.h"

#include <memory>
#include <string>

namespace zt {

class RegisteredViewController : public ZQViewController,
                                 public ui::TextFieldDelegate,
                                 public RealAuthenDelegate {
public:
    static constexpr const char* countdownFormat = "%ld秒重新获取";

    RegisteredViewController();
    ~RegisteredViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void initView();
    // The code button: ignored while counting; checks the number, starts the count, asks for a code.
    void getValidateCode();
    void backBarButtonItemAction();
    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& field, ui::TextRange range,
                                                                const std::string& replacement) override;
    // Pushes the agreement page.
    void getTermsBtn();
    // "注册": the checks, then the request.
    void UploadInformation();
    void buttonpress1();
    void keyBoardWillShow(const fnd::Notification& note);
    void keyBoardWillHide(const fnd::Notification& note);
    void getRegisteredwithRequestNetWork();
    void registNetworkRequestResultHandleWithModel(const RegisteredModel& model);
    void closeRealAuthen() override;
    void commitRealAuten() override;
    void getSMSCodeNetworkRequest();

    // The parts of the screen, once its view has loaded.
    const std::shared_ptr<registeredView>& registeredForm() const { return registeredView_; }
    const std::shared_ptr<ui::ScrollView>& scrollview() const { return scrollview_; }
    const std::shared_ptr<ui::Button>& countdownButton() const { return countdownButton_; }
    const ui::Countdown* countdown() const { return countdown_.get(); }

private:
    void showFormMessage(const std::string& message);
    void showNetworkMessage(const std::string& message);
    void closeRegistration();
    void setSubmitting(bool submitting);

    std::shared_ptr<registeredView> registeredView_;
    std::shared_ptr<ui::ScrollView> scrollview_;
    std::unique_ptr<KQActionManager> kqManager_;
    std::shared_ptr<ui::Button> countdownButton_;
    std::unique_ptr<ui::Countdown> countdown_;
    GatewayTicket codeTicket_;
    GatewayTicket registerTicket_;
};

}  // namespace zt
