#include "signin/ForgetPwdViewController.h"

#include "app/BarButtonItemExtension.h"
#include "common/Validate.h"
#include "net/Services.h"
#include "net/StoredCredentials.h"
#include "net/URLDeal.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/WeakCall.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "signin/AccountForm.h"
#include "signin/FormScroll.h"
#include "signin/SmsCodeRequest.h"


namespace zt {
namespace {

constexpr gfx::Color accent = gfx::Color::rgb(255, 217, 22);

}  // namespace

ForgetPwdViewController::ForgetPwdViewController() = default;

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

    if (!forPwdView_) forPwdView_ = ForgetPwd::initWithFun();
    const gfx::Size screen = ui::Screen::main().size();
    const double navigationBarHeight = 44;
    forPwdView_->setFrame({0, -10, screen.width, screen.height - navigationBarHeight});

    const auto delegate = std::static_pointer_cast<ui::TextFieldDelegate>(self);
    const std::shared_ptr<ui::TextField> fields[] = {forPwdView_->phoneNumber, forPwdView_->VerificationCode,
                                                     forPwdView_->inputPwd, forPwdView_->inputAgeanPwd};
    const int tags[] = {AccountForm::phoneTag, AccountForm::codeTag, AccountForm::passwordTag, AccountForm::repeatTag};
    for (int i = 0; i < 4; ++i) {
        fields[i]->setDelegate(delegate);
        fields[i]->setTag(tags[i]);
    }

    countdownButton_ = ui::View::create<ui::Button>(ui::ButtonType::custom);
    countdownButton_->setTitle(SmsCodeRequest::idleTitle);
    countdownButton_->setFrame(forPwdView_->VerificationBtn->bounds());
    countdownButton_->setBackgroundColor(accent);
    countdownButton_->setTitleColor(gfx::Color::white(), ui::ControlState::normal);
    countdownButton_->setTitleColor(gfx::Color::white(), ui::ControlState::highlighted);
    countdownButton_->titleLabel()->setFont(gfx::Font::system(12));
    countdownButton_->addAction(ui::ControlEvent::touchUpInside,
                                fnd::weakCall(weak, &ForgetPwdViewController::getValidateCode));
    forPwdView_->VerificationBtn->addSubview(countdownButton_);
    countdown_ = std::make_unique<ui::Countdown>(countdownButton_, countdownFormat);

    forPwdView_->uploadBtn->addAction(ui::ControlEvent::touchUpInside,
                                      fnd::weakCall(weak, &ForgetPwdViewController::forgetThePasswordWithBtn));
    forPwdView_->VerificationBtn->addAction(ui::ControlEvent::touchUpInside,
                                            fnd::weakCall(weak, &ForgetPwdViewController::verificationAction));

    auto root = view();
    root->setBackgroundColor(gfx::Color::white());
    scrollView_ = formscroll::make(*root, forPwdView_, fnd::weakCall(weak, &ForgetPwdViewController::buttonpress1));

    if (!kqManager_) kqManager_ = std::make_unique<KQActionManager>();

    auto& centre = fnd::NotificationCenter::defaultCenter();
    centre.addObserver(self, ui::Keyboard::willShowNotification, nullptr, &ForgetPwdViewController::keyBoardWillShow);
    centre.addObserver(self, ui::Keyboard::willHideNotification, nullptr, &ForgetPwdViewController::keyBoardWillHide);
}

void ForgetPwdViewController::showFormMessage(const std::string& message, const std::shared_ptr<ui::View>& where) {
    kqManager_->showAndHideHUDWithTitleDetailTextInView(std::nullopt, message, where);
}

void ForgetPwdViewController::showNetworkMessage(const std::string& message) {
    KQActionManager::sharedInstance().showAndHideHUDWithTitleDetailTextInView(message, std::nullopt, view());
}

void ForgetPwdViewController::getValidateCode() {
    if (countdown_->isRunning()) return;
    if (!Validate::validatePhoneNum(forPwdView_->phoneNumber->text())) {
        showFormMessage("请输入正确有效的手机号", scrollView_);
        return;
    }
    countdown_->start(SmsCodeRequest::countdownSeconds);
    getSMSCodeNetworkRequest();
}

void ForgetPwdViewController::verificationAction() {
    // Taps reach this button only through a counting countdown button; a code was just asked for.
    if (countdown_->isRunning()) return;
    if (!Validate::validatePhoneNum(forPwdView_->phoneNumber->text())) {
        showFormMessage("请输入正确有效的手机号", view());
        return;
    }
    getSMSCodeNetworkRequest();
}

void ForgetPwdViewController::getSMSCodeNetworkRequest() {
    std::weak_ptr<ForgetPwdViewController> weak = sharedAs<ForgetPwdViewController>();
    codeTicket_ = SmsCodeRequest::send(forPwdView_->phoneNumber->text(), SmsCodeRequest::reset,
                                       fnd::weakCall(weak, &ForgetPwdViewController::showNetworkMessage));
}

void ForgetPwdViewController::backBarButtonItemAction() {
    view()->endEditing(true);
    dismissViewController(true);
}

bool ForgetPwdViewController::textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& field,
                                                                                     ui::TextRange range,
                                                                                     const std::string& replacement) {
    const std::string next = fnd::Text::replaceUtf16(field.text(), range.location, range.length, replacement);
    const int tag = field.tag();
    if (tag == AccountForm::phoneTag || tag == AccountForm::codeTag || tag == AccountForm::passwordTag) {
        field.setClearButtonMode(ui::TextFieldViewMode::always);
    }
    const AccountForm::Edit edit = AccountForm::edit(tag, next, forPwdView_->inputPwd->text());
    if (edit.message) showFormMessage(*edit.message, scrollView_);
    if (tag == AccountForm::repeatTag && !edit.message) fnd::log("正确");
    return edit.accepted;
}

void ForgetPwdViewController::buttonpress1() { view()->endEditing(true); }

void ForgetPwdViewController::keyBoardWillShow(const fnd::Notification& note) {
    formscroll::keyboardWillShow(*scrollView_, *view(), note);
}

void ForgetPwdViewController::keyBoardWillHide(const fnd::Notification&) {
    formscroll::keyboardWillHide(*scrollView_, *view());
}

void ForgetPwdViewController::forgetThePasswordWithBtn() {
    if (resetTicket_.pending()) return;
    const AccountForm::Values values{forPwdView_->phoneNumber->text(), forPwdView_->VerificationCode->text(),
                                     forPwdView_->inputPwd->text(), forPwdView_->inputAgeanPwd->text()};
    if (auto problem = AccountForm::resetProblem(values)) {
        showFormMessage(*problem, scrollView_);
        return;
    }
    getForgetPasswordWithNetWorkRequest();
}

void ForgetPwdViewController::setSubmitting(bool submitting) { forPwdView_->uploadBtn->setEnabled(!submitting); }

void ForgetPwdViewController::getForgetPasswordWithNetWorkRequest() {
    showHUDWithViewTitle(view(), "正在提交！");
    setSubmitting(true);
    const std::string phone = forPwdView_->phoneNumber->text();
    const std::string password = forPwdView_->inputPwd->text();

    auto self = sharedAs<ForgetPwdViewController>();
    resetTicket_ = GatewayCall(services::forgectpassword)
                       .signedWith()
                       .value("phone_no", phone)
                       .value("new_password", password)
                       .value("verify_code", forPwdView_->VerificationCode->text())
                       .value("type", "1")
                       .value("businessid", fnd::Settings::current().businessId)
                       .refusal(Refusal::fixed, "修改密码失败")
                       .send(
                           &URLDeal::getForgetWithJsonInfo,
                           [self, phone, password](const ForgetModel& model) {
                               self->forgetPassWordWithModel(model, phone, password);
                           },
                           [self](const ForgetModel&, const std::string& message) {
                               self->dismissHUDView();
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
        if (!StoredCredentials::store(phone, password)) fnd::log("reset: the new password could not be stored");
    }
    fnd::NotificationCenter::defaultCenter().post(passwordDidResetNotification, this, {{phoneKey, phone}});
    toastOnKeyWindow("修改密码成功");
    dismissViewController(true);
}

}  // namespace zt
