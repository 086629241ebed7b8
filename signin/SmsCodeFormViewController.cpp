/*
 * Base for forms that send an SMS code to a phone. setUpForm() must run first: it keeps the
 * fields, puts a countdown button over the code host, tags the four fields with this controller as
 * their delegate, and places the form in a scroll view. It also registers the keyboard observers.
 * Code requests go through getValidateCode(), which needs a valid phone and an idle countdown.
 * Each edit is judged by AccountForm::edit and its message shown as a toast.
 */
#include "signin/SmsCodeFormViewController.h"

#include "common/FormScroll.h"
#include "common/Validate.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/WeakCall.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Keyboard.h"
#include "signin/AccountForm.h"
#include "signin/SmsCodeRequest.h"

namespace zt {
namespace {

constexpr gfx::Color accent = gfx::Color::rgb(255, 217, 22);

}  // namespace

SmsCodeFormViewController::SmsCodeFormViewController(const char* serviceCode, const char* countdownFormat)
    : serviceCode_(serviceCode), countdownFormat_(countdownFormat) {}

SmsCodeFormViewController::~SmsCodeFormViewController() = default;

void SmsCodeFormViewController::setUpForm(const std::shared_ptr<ui::View>& form, const Fields& fields,
                                          ui::Button& codeHost) {
    auto self = sharedAs<SmsCodeFormViewController>();
    std::weak_ptr<SmsCodeFormViewController> weak = self;
    fields_ = fields;

    countdownButton_ = ui::View::create<ui::Button>(ui::ButtonType::custom);
    countdownButton_->setTitle(SmsCodeRequest::idleTitle);
    // The countdown button fills its host exactly, and the host only places it.
    countdownButton_->setFrame(codeHost.bounds());
    countdownButton_->setBackgroundColor(accent);
    countdownButton_->setTitleColor(gfx::Color::white(), ui::ControlState::normal);
    countdownButton_->setTitleColor(gfx::Color::white(), ui::ControlState::highlighted);
    countdownButton_->titleLabel()->setFont(gfx::Font::system(12));
    countdownButton_->addAction(ui::ControlEvent::touchUpInside,
                                fnd::weakCall(weak, &SmsCodeFormViewController::getValidateCode));
    codeHost.addSubview(countdownButton_);
    // The countdown takes over the button's title, using the format given at construction.
    countdown_ = std::make_unique<ui::Countdown>(countdownButton_, countdownFormat_);

    const auto delegate = std::static_pointer_cast<ui::TextFieldDelegate>(self);
    // The tags are the only way the edit handler and AccountForm::edit tell the four fields apart.
    const std::pair<ui::TextField*, int> tagged[] = {{fields.phone.get(), AccountForm::phoneTag},
                                                     {fields.code.get(), AccountForm::codeTag},
                                                     {fields.password.get(), AccountForm::passwordTag},
                                                     {fields.repeat.get(), AccountForm::repeatTag}};
    for (const auto& [field, tag] : tagged) {
        field->setDelegate(delegate);
        field->setTag(tag);
    }

    auto root = view();
    root->setBackgroundColor(gfx::Color::white());
    // A tap anywhere on the scroll view ends editing through buttonpress1.
    scroll_ = formscroll::make(*root, form, fnd::weakCall(weak, &SmsCodeFormViewController::buttonpress1));

    if (!kqManager_) kqManager_ = std::make_unique<KQActionManager>();

    auto& centre = fnd::NotificationCenter::defaultCenter();
    centre.addObserver(self, ui::Keyboard::willShowNotification, nullptr, &SmsCodeFormViewController::keyBoardWillShow);
    centre.addObserver(self, ui::Keyboard::willHideNotification, nullptr, &SmsCodeFormViewController::keyBoardWillHide);
}

void SmsCodeFormViewController::showFormMessage(const std::string& message, const std::shared_ptr<ui::View>& where) {
    kqManager_->showAndHideHUDWithTitleDetailTextInView(std::nullopt, message, where);
}

void SmsCodeFormViewController::showNetworkMessage(const std::string& message) {
    KQActionManager::sharedInstance().showAndHideHUDWithTitleDetailTextInView(message, std::nullopt, view());
}

void SmsCodeFormViewController::getValidateCode() {
    // Taps during a running countdown are ignored. The phone is checked before the countdown
    // starts, so a bad number leaves the button idle.
    if (countdown_->isRunning()) return;
    if (!Validate::validatePhoneNum(fields_.phone->text())) {
        showFormMessage("请输入正确有效的手机号");
        return;
    }
    // The countdown starts before the request is sent. A failure only shows a message through the
    // weakly held showNetworkMessage.
    countdown_->start(SmsCodeRequest::countdownSeconds);
    getSMSCodeNetworkRequest();
}

void SmsCodeFormViewController::getSMSCodeNetworkRequest() {
    std::weak_ptr<SmsCodeFormViewController> weak = sharedAs<SmsCodeFormViewController>();
    // A new ticket replaces the previous one held in codeTicket_.
    codeTicket_ = SmsCodeRequest::send(fields_.phone->text(), serviceCode_,
                                       fnd::weakCall(weak, &SmsCodeFormViewController::showNetworkMessage));
}

bool SmsCodeFormViewController::textFieldShouldChangeCharactersInRangeReplacementString(
    ui::TextField& field, ui::TextRange range, const std::string& replacement) {
    // The edit is judged on the text as it would be afterward, with the range counted in UTF-16
    // units.
    const std::string next = fnd::Text::replaceUtf16(field.text(), range.location, range.length, replacement);
    const int tag = field.tag();
    // The repeat field is left out here, so it keeps whatever clear-button mode it had.
    if (tag == AccountForm::phoneTag || tag == AccountForm::codeTag || tag == AccountForm::passwordTag) {
        field.setClearButtonMode(ui::TextFieldViewMode::always);
    }
    // The password field's current text is passed with the tag and the candidate text. A refused
    // edit may still show its message.
    const AccountForm::Edit edit = AccountForm::edit(tag, next, fields_.password->text());
    if (edit.message) showFormMessage(*edit.message);
    if (tag == AccountForm::repeatTag && !edit.message) fnd::log("正确");
    return edit.accepted;
}

void SmsCodeFormViewController::buttonpress1() { view()->endEditing(true); }

void SmsCodeFormViewController::keyBoardWillShow(const fnd::Notification& note) {
    // Both handlers measure from the view's resting centre, so the shift never builds up over
    // repeated notifications.
    formscroll::keyboardWillShow(*scroll_, formscroll::restingCentre(*view()), note);
}

void SmsCodeFormViewController::keyBoardWillHide(const fnd::Notification&) {
    formscroll::keyboardWillHide(*scroll_, formscroll::restingCentre(*view()));
}

}  // namespace zt
