/*
 * Runs the registration screen: builds the form from registeredView, checks it with AccountForm,
 * and sends the registration request while the submit button is disabled and registerTicket_ is
 * pending. On success it builds a separate account record for the new user and presents the
 * real-name screen over itself with that record, as that screen's delegate. Both delegate
 * callbacks end the same way, by dismissing this screen. Shared login state is never touched here.
 */
#include "signin/registration/RegisteredViewController.h"

#include "app/BarButtonItemExtension.h"
#include "common/FormScroll.h"
#include "common/Validate.h"
#include "net/Services.h"
#include "net/ToolOperation.h"
#include "net/URLDeal.h"
#include "platform/foundation/WeakCall.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "signin/AccountForm.h"
#include "signin/SmsCodeRequest.h"
#include "signin/realname/RealAuthenViewController.h"
#include "signin/registration/UserReadController.h"


namespace zt {

RegisteredViewController::RegisteredViewController()
    : SmsCodeFormViewController(SmsCodeRequest::registration, countdownFormat) {}

RegisteredViewController::~RegisteredViewController() = default;

void RegisteredViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    initView();
}

void RegisteredViewController::viewWillAppear(bool animated) {
    ZQViewController::viewWillAppear(animated);
    // Resets the form's scroll to its resting centre at each appearance; while there is no form
    // scroll nothing is moved.
    if (formScroll()) formScroll()->setCenter(formscroll::restingCentre(*view()));
}

void RegisteredViewController::initView() {
    auto self = sharedAs<RegisteredViewController>();
    // The form's button actions are bound to this weak pointer, so a tap arriving after the
    // controller has gone calls nothing.
    std::weak_ptr<RegisteredViewController> weak = self;
    setTitle("注册");
    navigationItem()->setLeftBarButtonItem(BarButtonItemExtension::itemWithImageHighlightedImageTargetAction(
        "注册返回", "", self, &RegisteredViewController::backBarButtonItemAction, "返回"));

    registeredView_ = registeredView::initWithFun();
    const gfx::Size screen = ui::Screen::main().size();

    const double navigationBarHeight = 44;
    // Screens wider than 320 points move the form up by 10, and the height leaves out 44 for the
    // bar: a 375 by 667 screen gives {0, -10, 375, 623}.
    registeredView_->setFrame({0, screen.width > 320 ? -10.0 : 0.0, screen.width, screen.height - navigationBarHeight});

    // pwdText is the SMS code field and inPutPwd and putAgean the two password fields, as the
    // outlets in registeredView bind them.
    setUpForm(registeredView_,
              {registeredView_->nameText, registeredView_->pwdText, registeredView_->inPutPwd,
               registeredView_->putAgean},
              *registeredView_->getNumberbtn);

    registeredView_->termsBtn->addAction(ui::ControlEvent::touchUpInside,
                                         fnd::weakCall(weak, &RegisteredViewController::getTermsBtn));
    registeredView_->upLoadBtn->addAction(ui::ControlEvent::touchUpInside,
                                          fnd::weakCall(weak, &RegisteredViewController::UploadInformation));
}

void RegisteredViewController::backBarButtonItemAction() {
    // Editing ends first so the keyboard goes before the modal container is dismissed.
    view()->endEditing(true);
    closeRegistration();
}

void RegisteredViewController::closeRegistration() { dismissViewController(true); }

void RegisteredViewController::timerBtnClickAction() {
    // An invalid number does nothing at all: no message and no request.
    if (Validate::validatePhoneNum(registeredView_->nameText->text())) getSMSCodeNetworkRequest();
}

void RegisteredViewController::loginUserInfromation() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void RegisteredViewController::getTermsBtn() {
    if (auto navigation = navigationController()) {
        navigation->pushViewController(std::make_shared<UserReadController>(), true);
    }
}

void RegisteredViewController::UploadInformation() {
    // A pending ticket makes any further tap do nothing, alongside the disabled button.
    if (registerTicket_.pending()) return;
    const AccountForm::Values values{registeredView_->nameText->text(), registeredView_->pwdText->text(),
                                     registeredView_->inPutPwd->text(), registeredView_->putAgean->text()};
    // The agreement box's ticked state is checked with the fields; the first problem is shown and
    // nothing is sent.
    if (auto problem = AccountForm::registrationProblem(values, registeredView_->hadReadBtn->checked())) {
        showFormMessage(*problem);
        return;
    }
    getRegisteredwithRequestNetWork();
}

void RegisteredViewController::setSubmitting(bool submitting) {
    registeredView_->upLoadBtn->setEnabled(!submitting);
}

void RegisteredViewController::getRegisteredwithRequestNetWork() {
    // A status of 0 stops here: only the message shows, with no progress box and no request.
    if (ToolOperation::CheckNetWorkStatus() == 0) {
        showNetworkMessage("网络不通,请检查网络");
        return;
    }
    showHUDWithViewTitle(view(), "正在注册！");
    setSubmitting(true);

    // The reply is handled also after the screen has closed: the request keeps the screen.
    auto self = sharedAs<RegisteredViewController>();
    // Only the first password goes out; the repeat is only compared in AccountForm. msgverify_code
    // takes the code field's text.
    registerTicket_ = GatewayCall(services::regest)
                          .value("phone", registeredView_->nameText->text())
                          .value("password", registeredView_->inPutPwd->text())
                          .value("msgverify_code", registeredView_->pwdText->text())
                          .refusalFallback("注册失败")
                          .send(
                              &URLDeal::registeredModelWithJson,
                              [self](const RegisteredModel& model) {
                                  // The success handler clears the progress box and re-enables the
                                  // button itself before going on.
                                  self->registNetworkRequestResultHandleWithModel(model);
                              },
                              [self](const RegisteredModel&, const std::string& message) {
                                  // A refusal shows the gateway's message and a transport failure
                                  // a fixed one; both re-enable the button and leave the fields as
                                  // typed.
                                  self->dismissHUDView();
                                  self->setSubmitting(false);
                                  self->showNetworkMessage(message);
                              },
                              [self](const GatewayError&) {
                                  self->dismissHUDView();
                                  self->setSubmitting(false);
                                  self->showNetworkMessage("网络连接失败！请重试！");
                              });
}

void RegisteredViewController::registNetworkRequestResultHandleWithModel(const RegisteredModel& model) {
    dismissHUDView();
    setSubmitting(false);
    // The new account is verified on its own record; the shared login state stays as it was, so
    // a registration that ends without a login leaves nothing of itself behind.
    LoginModel account;
    // The record is filled from the reply plus the typed number; nothing else of the login record
    // is set.
    account.user_id = model.user_id;
    account.nickname = model.nickname;
    account.invitation_code = model.invitation_code;
    account.phone = registeredView_->nameText->text();

    auto real = std::make_shared<RealAuthenViewController>();
    // The real-name screen holds its delegate weakly, so presenting it does not keep this screen
    // alive through it.
    real->setDelegate(std::static_pointer_cast<RealAuthenDelegate>(sharedAs<RegisteredViewController>()));
    real->setAccount(std::move(account));
    // Wrapped in a navigation controller of its own, as the real-name screen is meant to be its
    // root.
    presentViewController(std::make_shared<ui::NavigationController>(real), true);
}

// Skipping and committing end alike: after the real-name screen has gone, this screen dismisses
// itself, back to the login screen.
void RegisteredViewController::closeRealAuthen() { closeRegistration(); }

void RegisteredViewController::commitRealAuten() { closeRegistration(); }

}  // namespace zt
