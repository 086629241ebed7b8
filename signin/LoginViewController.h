#pragma once
// The login screen, put up by the login gate: a screen that needs a logged-in user and finds
// AppDelegate loginBool false presents a new LoginViewController modally, as its LoginDelegate,
// and goes on at loginSuccess or gives up at loginCancel. Each message is sent before the login
// screen's own dismissal starts; a refused login, an unreachable network or a transport failure
// send none and leave the screen up.
//
// A successful login goes through AppDelegate::logIn (loginBool, loginUser and the notification of
// a new user), and stores the credentials that were sent for the next start's automatic login
// (StoredCredentials: the phone number in the user defaults, the password in the keychain). A
// refusal toasts the reply's message ("登录失败" when it carries none).
//
// Leaving with the back button (loginCancel) while a login is under way does not stop it: its reply
// may still log the user in, but sends the delegate nothing more.
//
// "快速注册" and "忘记密码" open registration and password reset through their routes, each inside a
// navigation stack of its own; a password reset meanwhile empties the password field.

#include "app/ZQViewController.h"
#include "common/KQActionManager.h"
#include "net/GatewayCall.h"
#include "net/LoginModel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "signin/ActivityIndicatorView.h"
#include "signin/LogInView.h"
#include "app/LoginDelegate.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zt {

class LoginViewController : public ZQViewController, public ui::TextFieldDelegate {
public:
    static constexpr int phoneFieldTag = 1001;
    static constexpr int passwordFieldTag = 1002;
    // Accepted phone texts are shorter than this (in UTF-16 units).
    static constexpr std::size_t phoneLengthLimit = 12;
    // Phone texts of this length or shorter are too short; passwords of this length or shorter
    // show the password hint.
    static constexpr std::size_t shortPhoneLength = 10;
    static constexpr std::size_t shortPasswordLength = 5;
    static constexpr gfx::Rect backButtonFrame{20, 40, 20, 25};

    LoginViewController();
    ~LoginViewController() override;

    // Held weakly: the opener owns the login screen through the presentation, not the reverse.
    std::shared_ptr<LoginDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<LoginDelegate> delegate) { delegate_ = std::move(delegate); }

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
    void viewWillAppear(bool animated) override;

    void initView();
    void loginInBtnAction();
    void registerBtnAction();
    void forgetBtnAction();

    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& field, ui::TextRange range,
                                                                const std::string& replacement) override;
    bool textFieldShouldClear(ui::TextField& field) override;

    // Checks the network, then sends the login request with what the fields hold.
    void loginNetworkRequest();
    // Applies a successful login reply; `phone` and `password` are the values the request carried.
    void getLoginWithModel(const LoginModel& model, const std::string& phone, const std::string& password);
    // Applies a refused one.
    void loginRefused(const std::string& message);

    void backtoPreviousController();
    void endEditingAction();
    void loadingActionDismiss();
    void keyBoardWillShow(const fnd::Notification& note);
    void keyBoardWillHide(const fnd::Notification& note);

    static bool isContainsEmoji(std::string_view text);

    // The parts of the screen (after the view has loaded).
    const std::shared_ptr<LogInView>& logInView() const { return logInView_; }
    const std::shared_ptr<ActivityIndicatorView>& activityIndicatorView() const { return ActivityIndicatorView_; }
    const std::shared_ptr<ui::View>& loadInBackView() const { return loadInBackView_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }

private:
    void setBusy(bool busy);
    // Leaves the screen: dismissed when presented (the login gate), popped when it was pushed on a
    // navigation stack instead (the base screen's loginUserInfromation), where a dismissal would
    // close nothing and leave the user on the form.
    void close();
    // Inside a plain navigation stack of its own; nothing when the route has no screen.
    void presentInNavigation(const std::shared_ptr<ui::ViewController>& screen);
    void passwordDidReset(const fnd::Notification& notification);
    // The form's own message: detail text, no title.
    void showFormMessage(const std::string& message);
    // A network outcome: title, no detail.
    void showNetworkMessage(const std::string& message);

    std::weak_ptr<LoginDelegate> delegate_;
    GatewayTicket loginTicket_;
    // The user left with the back button since the login in flight was sent.
    bool cancelled_ = false;
    std::shared_ptr<LogInView> logInView_;
    std::unique_ptr<KQActionManager> kqManager_;
    std::shared_ptr<ActivityIndicatorView> ActivityIndicatorView_;
    std::shared_ptr<ui::View> loadInBackView_;
    std::shared_ptr<ui::Button> backButton_;
};

}  // namespace zt
