/*
 * Drives the reset screen. initView() loads the ForgetPwd form, hands its four fields and code
 * button to the SMS-code base, and wires the submit and code buttons through weak calls. A submit
 * runs the AccountForm checks, then sends one gateway request held in resetTicket_. On success the
 * reply updates stored credentials, posts the reset notice and closes the screen. On refusal or
 * network failure it restores the button and shows a message.
 */
#include "signin/ForgetPwdViewController.h"

#include "app/BarButtonItemExtension.h"
#include "common/Validate.h"
#include "net/Services.h"
#include "net/StoredCredentials.h"
#include "net/URLDeal.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/WeakCall.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "signin/AccountForm.h"
#include "signin/SmsCodeRequest.h"


namespace zt {

// The base sends SMS code requests of the reset kind and formats its countdown with
// countdownFormat.
ForgetPwdViewController::ForgetPwdViewController()
    : SmsCodeFormViewController(SmsCodeRequest::reset, countdownFormat) {}

ForgetPwdViewController::~ForgetPwdViewController() = default;

void ForgetPwdViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    initView();
}

void ForgetPwdViewController::initView() {
    auto self = sharedAs<ForgetPwdViewController>();
    std::weak_ptr<ForgetPwdViewController> weak = self;
    setTitle("忘记密码");
    navigationItem()->setLeftBarButtonItem(BarButtonItemExtension::itemWithImageHighlightedImageTargetAction(
        "注册返回", "", self, &ForgetPwdViewController::backBarButtonItemAction, "返回"));

    // The form is built only on the first call; later calls keep the same form.
    if (!forPwdView_) forPwdView_ = ForgetPwd::initWithFun();
    const gfx::Size screen = ui::Screen::main().size();
    const double navigationBarHeight = 44;
    // The form is raised by 10 points and shortened by the 44-point navigation bar, so on a
    // 568-high screen it is 524 high.
    forPwdView_->setFrame({0, -10, screen.width, screen.height - navigationBarHeight});

    setUpForm(forPwdView_,
              {forPwdView_->phoneNumber, forPwdView_->VerificationCode, forPwdView_->inputPwd,
               forPwdView_->inputAgeanPwd},
              *forPwdView_->VerificationBtn);

    forPwdView_->uploadBtn->addAction(ui::ControlEvent::touchUpInside,
                                      fnd::weakCall(weak, &ForgetPwdViewController::forgetThePasswordWithBtn));
    forPwdView_->VerificationBtn->addAction(ui::ControlEvent::touchUpInside,
                                            fnd::weakCall(weak, &ForgetPwdViewController::verificationAction));
}

void ForgetPwdViewController::verificationAction() {
    // Taps reach this button only through a counting countdown button; a code was just asked for.
    if (countdown()->isRunning()) return;
    // The phone is checked against its pattern before any request goes out; the message is shown
    // on this screen's view.
    if (!Validate::validatePhoneNum(forPwdView_->phoneNumber->text())) {
        showFormMessage("请输入正确有效的手机号", view());
        return;
    }
    getSMSCodeNetworkRequest();
}

void ForgetPwdViewController::backBarButtonItemAction() {
    // Editing ends first so that the keyboard goes away before the dismissal.
    view()->endEditing(true);
    dismissViewController(true);
}

void ForgetPwdViewController::loginUserInfromation() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void ForgetPwdViewController::forgetThePasswordWithBtn() {
    // While a reset request is pending, further presses do nothing.
    if (resetTicket_.pending()) return;
    const AccountForm::Values values{forPwdView_->phoneNumber->text(), forPwdView_->VerificationCode->text(),
                                     forPwdView_->inputPwd->text(), forPwdView_->inputAgeanPwd->text()};
    // Stops at the first failing check. With phone and code filled and a 5-unit password, the
    // length message shows and nothing is sent.
    if (auto problem = AccountForm::resetProblem(values)) {
        showFormMessage(*problem);
        return;
    }
    getForgetPasswordWithNetWorkRequest();
}

void ForgetPwdViewController::setSubmitting(bool submitting) { forPwdView_->uploadBtn->setEnabled(!submitting); }

void ForgetPwdViewController::getForgetPasswordWithNetWorkRequest() {
    showHUDWithViewTitle(view(), "正在提交！");
    setSubmitting(true);
    // Phone and password are copied now, so the success handler stores what was sent even if the
    // fields change while the request is out.
    const std::string phone = forPwdView_->phoneNumber->text();
    const std::string password = forPwdView_->inputPwd->text();

    // Each handler holds the controller strongly, so it stays alive until the reply arrives.
    auto self = sharedAs<ForgetPwdViewController>();
    resetTicket_ = GatewayCall(services::forgectpassword)
                       .value("phone_no", phone)
                       .value("new_password", password)
                       .value("verify_code", forPwdView_->VerificationCode->text())
                       .value("type", "1")
                       .refusal(Refusal::fixed, "修改密码失败")
                       .send(
                           &URLDeal::getForgetWithJsonInfo,
                           [self, phone, password](const ForgetModel& model) {
                               self->forgetPassWordWithModel(model, phone, password);
                           },
                           [self](const ForgetModel&, const std::string& message) {
                               self->dismissHUDView();
                               // A refusal and a network failure both re-enable the button so that
                               // the user can try again.
                               self->setSubmitting(false);
                               self->showNetworkMessage(message);
                           },
                           [self](const GatewayError&) {
                               self->dismissHUDView();
                               self->setSubmitting(false);
                               self->showNetworkMessage("网络连接是失败！请重试！");
                           });
}

void ForgetPwdViewController::forgetPassWordWithModel(const ForgetModel&, const std::string& phone,
                                                      const std::string& password) {
    dismissHUDView();
    // The next automatic login must not replay the old password of this number.
    if (StoredCredentials::read().username == std::optional<std::string>(phone)) {
        // A failed store is only logged, and the reset still counts as done.
        if (!StoredCredentials::store(phone, password)) fnd::log("reset: the new password could not be stored");
    }
    fnd::NotificationCenter::defaultCenter().post(passwordDidResetNotification, this, {{phoneKey, phone}});
    toastOnKeyWindow("修改密码成功");
    // The submit button stays disabled on success, since the screen closes here.
    dismissViewController(true);
}

}  // namespace zt
