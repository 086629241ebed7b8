/*
 * Drives the login screen: it puts a LogInView in its view, wires the fields, buttons and taps to
 * itself through weak callbacks, and shifts the whole view for the keyboard. A login press ends
 * editing, checks the fields, shows a dimmed overlay with an activity indicator, and sends the
 * request. The reply comes back as success (log in, store credentials, tell the delegate, close),
 * refusal, or transport failure. initView() must run before any handler, because they all read
 * logInView_, kqManager_ and the busy views it creates.
 */
#include "signin/LoginViewController.h"

#include "app/AppDelegate.h"
#include "app/Routes.h"
#include "app/Session.h"
#include "common/Validate.h"
#include "net/LoginRequest.h"
#include "net/StoredCredentials.h"
#include "net/ToolOperation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/WeakCall.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "signin/ForgetPwdViewController.h"

namespace zt {
namespace {

gfx::Point screenCentre() {
    const gfx::Size size = ui::Screen::main().size();
    return {size.width / 2, size.height / 2};
}

}  // namespace

LoginViewController::LoginViewController() = default;

LoginViewController::~LoginViewController() { fnd::log("页面销毁了"); }

void LoginViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    initView();
    // initView() runs first so the notification handlers find logInView_ already made;
    // passwordDidReset reads its password field.
    auto self = sharedAs<LoginViewController>();
    auto& centre = fnd::NotificationCenter::defaultCenter();
    centre.addObserver(self, ui::Keyboard::willShowNotification, nullptr, &LoginViewController::keyBoardWillShow);
    centre.addObserver(self, ui::Keyboard::willHideNotification, nullptr, &LoginViewController::keyBoardWillHide);
    // A password reset while this screen waits below it: the old password would only be refused.
    centre.addObserver(self, ForgetPwdViewController::passwordDidResetNotification, nullptr,
                       &LoginViewController::passwordDidReset);
}

void LoginViewController::passwordDidReset(const fnd::Notification&) { logInView_->passwordTF()->setText(""); }

void LoginViewController::viewDidDisappear(bool animated) {
    ZQViewController::viewDidDisappear(animated);
    // Leaving the screen drops any busy overlay and keyboard, so a return to it starts clean.
    setBusy(false);
    view()->endEditing(true);
}

void LoginViewController::viewWillAppear(bool animated) {
    ZQViewController::viewWillAppear(animated);
    controller = loginControllerCode;
    setBusy(false);
}

void LoginViewController::initView() {
    auto root = view();
    root->setBackgroundColor(gfx::Color::white());
    const gfx::Size screen = ui::Screen::main().size();
    // Only the form is guarded against a second call; the back button, indicator and overlay below
    // are made anew each time initView() runs.
    if (!logInView_) logInView_ = ui::View::create<LogInView>(gfx::Rect{{0, 0}, screen});

    auto self = sharedAs<LoginViewController>();
    std::weak_ptr<LoginViewController> weak = self;
    // Both fields share this controller as delegate; the tags set here are how the edit handler
    // tells them apart.
    logInView_->userNameTF()->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(self));
    logInView_->userNameTF()->setTag(phoneFieldTag);
    logInView_->passwordTF()->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(self));
    logInView_->passwordTF()->setTag(passwordFieldTag);

    // The actions hold the controller weakly, so the buttons inside its view never keep it alive;
    // after it is gone a press does nothing.
    logInView_->logOnBtn()->addAction(ui::ControlEvent::touchUpInside,
                                      fnd::weakCall(weak, &LoginViewController::loginInBtnAction));
    logInView_->registerBtn()->addAction(ui::ControlEvent::touchUpInside,
                                         fnd::weakCall(weak, &LoginViewController::registerBtnAction));
    root->addSubview(logInView_);
    logInView_->forgetBtn()->addAction(ui::ControlEvent::touchUpInside,
                                       fnd::weakCall(weak, &LoginViewController::forgetBtnAction));

    backButton_ = ui::View::create<ui::Button>(backButtonFrame);
    backButton_->setBackgroundImage(gfx::Assets::named("登录返回"));
    backButton_->setAccessibilityLabel("返回");
    backButton_->addAction(ui::ControlEvent::touchUpInside,
                           fnd::weakCall(weak, &LoginViewController::backtoPreviousController));
    // The back button sits inside the form, so it moves with the form when the keyboard shifts the
    // view.
    logInView_->addSubview(backButton_);

    logInView_->addGestureRecognizer(ui::GestureRecognizer::make<ui::TapGestureRecognizer>(
        fnd::weakCall(weak, &LoginViewController::endEditingAction)));

    if (!kqManager_) kqManager_ = std::make_unique<KQActionManager>();

    const LayoutScale scale = Session::layoutScale();
    ActivityIndicatorView_ = ActivityIndicatorView::initWithFrame({0, 0, 100 * scale.x, 100 * scale.y});
    ActivityIndicatorView_->setCenter(screenCentre());
    ActivityIndicatorView_->setHidden(true);
    ActivityIndicatorView_->setCornerRadius(10);
    root->addSubview(ActivityIndicatorView_);

    // The overlay is added after the indicator and so covers it. Busy paths therefore bring the
    // indicator to the front again. A tap on the overlay only hides the busy views; the request
    // goes on.
    loadInBackView_ = ui::View::create(root->bounds());
    loadInBackView_->setBackgroundColor(gfx::Color::black());
    loadInBackView_->setAlpha(0.5);
    loadInBackView_->setHidden(true);
    root->addSubview(loadInBackView_);
    loadInBackView_->addGestureRecognizer(ui::GestureRecognizer::make<ui::TapGestureRecognizer>(
        fnd::weakCall(weak, &LoginViewController::loadingActionDismiss)));
}

void LoginViewController::setBusy(bool busy) {
    // The null checks let this run before initView() has made the busy views.
    if (ActivityIndicatorView_) ActivityIndicatorView_->setHidden(!busy);
    if (loadInBackView_) loadInBackView_->setHidden(!busy);
}

void LoginViewController::showFormMessage(const std::string& message) {
    kqManager_->showAndHideHUDWithTitleDetailTextInView(std::nullopt, message, view());
}

void LoginViewController::showNetworkMessage(const std::string& message) {
    KQActionManager::sharedInstance().showAndHideHUDWithTitleDetailTextInView(message, std::nullopt, view());
}

void LoginViewController::loginInBtnAction() {
    view()->endEditing(true);
    const std::string& phone = logInView_->userNameTF()->text();
    const std::string& password = logInView_->passwordTF()->text();
    // The checks run in order: empty, then length, then format. For example, "1380013800" has 10
    // UTF-16 units, is at most shortPhoneLength, and gets the length message. An 11-digit number
    // moves on to Validate.
    if (phone.empty() || password.empty()) {
        showFormMessage("用户名或密码不能为空");
        return;
    }
    if (fnd::Text::utf16Length(phone) <= shortPhoneLength) {
        showFormMessage("手机号长度不能小于11位");
        return;
    }
    if (!Validate::validatePhoneNum(phone)) {
        showFormMessage("请输入正确有效的手机号");
        return;
    }
    setBusy(true);
    // Needed because the overlay, shown in the same step, was added above the indicator.
    view()->bringSubviewToFront(ActivityIndicatorView_.get());
    loginNetworkRequest();
}

void LoginViewController::presentInNavigation(const std::shared_ptr<ui::ViewController>& screen) {
    if (!screen) return;
    // Set on the pushed screen itself, not on the new navigation controller that holds it.
    screen->hidesBottomBarWhenPushed = true;
    presentViewController(std::make_shared<ui::NavigationController>(screen), true);
}

void LoginViewController::registerBtnAction() { presentInNavigation(routes::RegisteredViewController.make()); }

void LoginViewController::forgetBtnAction() { presentInNavigation(routes::ForgetPwdViewController.make()); }

bool LoginViewController::textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& field,
                                                                                 ui::TextRange range,
                                                                                 const std::string& replacement) {
    // The edit is applied to a copy in UTF-16 positions, because the range counts UTF-16 units.
    // Every check below judges the text as it would be after the edit.
    const std::string next = fnd::Text::replaceUtf16(field.text(), range.location, range.length, replacement);
    field.setClearButtonMode(ui::TextFieldViewMode::always);
    const auto& phoneHint = logInView_->userNameHintLabel();

    if (field.tag() == phoneFieldTag) {
        // A phone edit is accepted only while the text stays under 12 units and is empty or starts
        // with "1". Typing "2" first, or a 12th digit, is refused and shows the phone hint.
        const bool accepted =
            fnd::Text::utf16Length(next) < phoneLengthLimit && (next.empty() || fnd::Text::hasPrefix(next, "1"));
        phoneHint->setHidden(accepted);
        return accepted;
    }

    // A password edit also re-judges the phone hint from the phone field's current text. The hint
    // is hidden once the phone has more than 10 units.
    phoneHint->setHidden(fnd::Text::utf16Length(logInView_->userNameTF()->text()) > shortPhoneLength);
    // "abcde" (5 units) shows the password hint and "abcdef" hides it. The hint updates even when
    // an emoji makes the edit itself refused.
    const bool shortPassword = fnd::Text::utf16Length(next) <= shortPasswordLength;
    if (shortPassword) fnd::log("密码长度不能少于六位");
    logInView_->passwordHintLabel()->setHidden(!shortPassword);
    return !isContainsEmoji(next);
}

bool LoginViewController::textFieldShouldClear(ui::TextField&) {
    // Both hints are hidden whichever field is cleared.
    logInView_->userNameHintLabel()->setHidden(true);
    logInView_->passwordHintLabel()->setHidden(true);
    return true;
}

void LoginViewController::loginNetworkRequest() {
    if (ToolOperation::CheckNetWorkStatus() == 0) {
        // The dimmed overlay stays until the user taps it away.
        showNetworkMessage("网络不通,请检查网络");
        return;
    }
    // Brought to the front again for a request started by another path than the login button.
    view()->bringSubviewToFront(ActivityIndicatorView_.get());

    // Copied by value, so the success callback carries the values that were sent even if the
    // fields change later.
    std::string phone = logInView_->userNameTF()->text();
    std::string password = logInView_->passwordTF()->text();
    // Each new request forgets an earlier back-button press; only a press after this send
    // suppresses the delegate call.
    cancelled_ = false;
    // The reply is handled also after the screen has closed, so the request keeps the screen. A
    // second press supersedes the first request: only the latest reply counts.
    auto self = sharedAs<LoginViewController>();
    loginTicket_ = LoginRequest::send(
        phone, password,
        [self, phone, password](const LoginModel& model) { self->getLoginWithModel(model, phone, password); },
        [self](const LoginModel&, const std::string& message) { self->loginRefused(message); },
        [self](const GatewayError&) { self->showNetworkMessage("网络连接失败，请重试！"); });
}

void LoginViewController::getLoginWithModel(const LoginModel& model, const std::string& phone,
                                            const std::string& password) {
    // The login state and stored credentials are applied even when the user has already left with
    // the back button.
    if (auto app = AppDelegate::shared()) {
        app->logIn(model);
    } else {
        fnd::log("login: no application delegate to keep the login state");
    }
    // What was sent, not what the fields hold now: they may have been edited while the request ran.
    StoredCredentials::store(phone, password);
    setBusy(false);
    // The user gave up on this screen already: nobody asked for more.
    if (cancelled_) return;
    if (auto d = delegate()) d->loginSuccess();
    close();
}

void LoginViewController::loginRefused(const std::string& message) {
    // The screen stays up, so the user can correct the fields and press again.
    setBusy(false);
    showNetworkMessage(message);
}

void LoginViewController::backtoPreviousController() {
    // Set before close(), so a success reply that comes afterward skips the delegate and does not
    // close a second time.
    cancelled_ = true;
    // The delegate hears before the dismissal starts, as the success path also does.
    if (auto d = delegate()) d->loginCancel();
    close();
}

void LoginViewController::close() {
    if (!presentingViewController()) {
        auto navigation = navigationController();
        // Popping only when this screen is on top; otherwise, and when presented, it falls through
        // to a dismissal.
        if (navigation && navigation->topViewController().get() == this) {
            navigation->popViewController(true);
            return;
        }
    }
    dismissViewController(true);
}

void LoginViewController::endEditingAction() { view()->endEditing(true); }

void LoginViewController::loadingActionDismiss() { setBusy(false); }

void LoginViewController::keyBoardWillShow(const fnd::Notification& note) {
    // Half the keyboard's final height, truncated to whole points. A 216-point keyboard gives 108,
    // moving the centre from y 284 to 176 on a 568-point screen.
    const int k = static_cast<int>(ui::Keyboard::endHeight(note)) / 2;
    const gfx::Point centre = screenCentre();
    // The shift is measured from the screen centre, not the current centre, so repeated show
    // notifications never add up.
    view()->setCenter({centre.x, centre.y - k});
}

void LoginViewController::keyBoardWillHide(const fnd::Notification&) { view()->setCenter(screenCentre()); }

bool LoginViewController::isContainsEmoji(std::string_view text) { return Validate::isContainsEmoji(text); }

}  // namespace zt
