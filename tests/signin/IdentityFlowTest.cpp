// Whole flows against the sandbox, as a user goes through them from the login screen: registering
// (skipping verification, then logging in; verifying fully), refused registrations, and resetting
// a password. Codes are read from the sandbox's text messages, never from a reply.
#include "tests/signin/support/IdentityHarness.h"

#include "app/Gates.h"
#include "net/Services.h"
#include "net/StoredCredentials.h"
#include "platform/foundation/NotificationCenter.h"
#include "signin/ForgetPwdViewController.h"
#include "signin/LoginViewController.h"
#include "signin/realname/RealAuthenViewController.h"
#include "signin/registration/RegisteredViewController.h"

namespace {

using identity_test::IdentityHarness;
using identity_test::Toast;

// These are the forms the gateway is expected to store after verification. The verification test
// types the id with a lowercase x and the card number in groups with spaces.
constexpr const char* kId = "11010519900307304X";
constexpr const char* kCard = "6222021002030405067";

// Keeps the login screen and whether the login gate's success callback has run.
class IdentityFlowTest : public IdentityHarness {
protected:
    // The login screen, put up by the login gate.
    void showLogin() {
        // The second callback does nothing. finishTransition lets the presentation complete before
        // the presented screen is read.
        zt::Gates::requireLogin(opener, [this] { loggedIn = true; }, [] {});
        finishTransition();
        login = std::dynamic_pointer_cast<zt::LoginViewController>(opener->presentedViewController());
        ASSERT_TRUE(login);
    }
    // "快速注册" as the login screen opens it.
    std::shared_ptr<zt::RegisteredViewController> openRegistration() {
        // The registration screen goes into a navigation controller presented over the login
        // screen.
        return presentInNavigation(std::make_shared<zt::RegisteredViewController>(), login);
    }
    // Asks for a code and fills the form with it.
    void register_(zt::RegisteredViewController& r, const std::string& phone, const std::string& password) {
        auto& form = *r.registeredForm();
        type(*form.nameText, phone);
        // Tapping the countdown button requests a code. Its title starts at 59 seconds and reads
        // 57 after the clock moves 2 seconds.
        ASSERT_TRUE(f->h().tap(*r.countdownButton()));
        EXPECT_EQ(r.countdownButton()->titleForState(ui::ControlState::normal), "59秒重新获取");
        const std::string code = waitForSmsCode(phone);
        ASSERT_EQ(code.size(), 6u);
        f->h().advance(2);
        EXPECT_EQ(r.countdownButton()->titleForState(ui::ControlState::normal), "57秒重新获取");
        type(*form.pwdText, code);
        type(*form.inPutPwd, password);
        type(*form.putAgean, password);
        // The typing's toasts have gone before the user ticks the box and submits.
        f->h().advance(2);
        ASSERT_TRUE(f->h().tap(*form.hadReadBtn));
        ASSERT_TRUE(f->h().tap(*form.upLoadBtn));
    }
    std::shared_ptr<zt::RealAuthenViewController> waitForRealName(zt::RegisteredViewController& r) {
        std::shared_ptr<zt::RealAuthenViewController> real;
        // Waits for a navigation controller presented over the registration whose presenter is the
        // registration's own navigation controller, and takes the real-name screen at its top.
        f->waitUntil([&] {
            auto nav = std::dynamic_pointer_cast<ui::NavigationController>(r.presentedViewController());
            if (nav && nav->presentingViewController() == r.navigationController()) {
                real = std::dynamic_pointer_cast<zt::RealAuthenViewController>(nav->topViewController());
            }
            return real != nullptr;
        });
        finishTransition();
        return real;
    }
    void logInOnTheLoginScreen(const std::string& phone, const std::string& password) {
        login->logInView()->userNameTF()->setText(phone);
        login->logInView()->passwordTF()->setText(password);
        login->loginInBtnAction();
        f->waitUntil([&] { return loggedIn; });
    }

    std::shared_ptr<zt::LoginViewController> login;
    bool loggedIn = false;
};

TEST_F(IdentityFlowTest, RegisterSkipVerificationThenLogInWithTheNewAccount) {
    const std::string phone = "13900000101", password = "newuser01";
    showLogin();
    auto registration = openRegistration();
    register_(*registration, phone, password);
    auto real = waitForRealName(*registration);
    ASSERT_TRUE(real);
    // Registered, not logged in: the shared state holds nothing of the new account.
    EXPECT_FALSE(f->app->loginBool);
    EXPECT_FALSE(f->app->loginUser->user_id);
    ASSERT_TRUE(real->account());
    EXPECT_TRUE(real->account()->user_id && !real->account()->user_id->empty());

    // Skipping leads back to the login screen with no credentials stored, so the login that
    // follows uses only what is typed.
    ASSERT_TRUE(f->tapText("跳过"));
    f->waitUntil([&] { return opener->presentedViewController() == login && !login->presentedViewController(); },
                 5, true);
    EXPECT_EQ(opener->presentedViewController(), login) << "back on the login screen";
    EXPECT_EQ(login->presentedViewController(), nullptr);
    EXPECT_FALSE(f->app->loginBool);
    EXPECT_FALSE(zt::StoredCredentials::read().username);
    EXPECT_FALSE(zt::StoredCredentials::read().password);

    logInOnTheLoginScreen(phone, password);
    EXPECT_TRUE(loggedIn);
    EXPECT_EQ(f->app->loginUser->phone, std::optional<std::string>(phone));
    // The account that skipped verification is not at status 1, unlike the fully verified account
    // in the next test.
    EXPECT_NE(f->app->loginUser->userStatus, std::optional<std::string>("1"));
}

TEST_F(IdentityFlowTest, RegisterAndVerifyFully) {
    const std::string phone = "13900000102", password = "newuser02";
    showLogin();
    auto registration = openRegistration();
    register_(*registration, phone, password);
    auto real = waitForRealName(*registration);
    ASSERT_TRUE(real);
    // Waits until the real-name screen has its bank list before submitting.
    ASSERT_TRUE(f->waitUntil([&] { return !real->bankMuArray.empty(); }));

    ASSERT_NO_FATAL_FAILURE(
        zt::testing::submitRealName(*f, *real, {" 韩梅梅 ", "11010519900307304x", "6222 0210 0203 0405 067"}));
    f->waitUntil([&] { return opener->presentedViewController() == login && !login->presentedViewController(); },
                 20, true);
    EXPECT_EQ(login->presentedViewController(), nullptr) << "registration closed after verification";
    EXPECT_FALSE(f->app->loginBool);
    ASSERT_TRUE(real->account());
    // Verified, yet still logged out: only the real-name screen's account carries status 1.
    EXPECT_EQ(real->account()->userStatus, std::optional<std::string>("1"));

    // The gateway keeps the account verified, with what was sent as checked.
    const auto user = loginReply(phone, password);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userStatus, std::optional<std::string>("1"));
    EXPECT_EQ(user->username, std::optional<std::string>("韩梅梅"));
    EXPECT_EQ(user->idcard, std::optional<std::string>(kId));
    EXPECT_EQ(user->card_no, std::optional<std::string>(kCard));
}

TEST_F(IdentityFlowTest, RegisteredNumberAndWrongCodeAreRefused) {
    // One case per refusal: a number already registered, sent without asking for a code, and a new
    // number whose code is wrong.
    struct Case {
        std::string phone;
        bool askForCode;
        std::string message;
    };
    const Case cases[] = {
        {"13800000001", false, "该手机号已注册"},
        {"13900000103", true, "验证码错误"},
    };
    showLogin();
    for (const auto& c : cases) {
        auto registration = openRegistration();
        auto& form = *registration->registeredForm();
        form.nameText->setText(c.phone);
        std::string wrong = "000000";
        if (c.askForCode) {
            registration->getValidateCode();
            // Should the sandbox's code happen to be 000000, switching to another value keeps the
            // code wrong.
            if (waitForSmsCode(c.phone) == wrong) wrong = "111111";
        }
        form.pwdText->setText(wrong);
        form.inPutPwd->setText("abcdef");
        form.putAgean->setText("abcdef");
        form.hadReadBtn->setChecked(true);
        // Action methods are called directly, so no keystroke rules or typing toasts come in
        // between.
        registration->UploadInformation();
        EXPECT_TRUE(waitForToastIn(*registration->view(), {c.message, ""})) << c.phone;
        EXPECT_EQ(registration->presentedViewController(), nullptr) << c.phone;
        EXPECT_FALSE(f->app->loginBool);
        // Each case leaves its registration screen before the next case opens a fresh one.
        registration->backBarButtonItemAction();
        finishTransition();
    }
}

TEST_F(IdentityFlowTest, ResetPasswordReplacesTheStoredOneAndOnlyTheNewOneLogsIn) {
    const auto user = fixture::unverifiedUser();
    const std::string fresh = "fresh2026";
    // The old password is stored first so that the test can see the reset replace it.
    ASSERT_TRUE(zt::StoredCredentials::store(user.phone, user.password));
    std::vector<std::string> resetFor;
    // Collects the phone carried by each reset notification; exactly one notification, for this
    // user, is expected.
    auto observation = fnd::NotificationCenter::defaultCenter().addObserver(
        zt::ForgetPwdViewController::passwordDidResetNotification, nullptr, [&](const fnd::Notification& n) {
            resetFor.push_back(std::any_cast<std::string>(n.userInfo.at(zt::ForgetPwdViewController::phoneKey)));
        });

    showLogin();
    auto reset = presentInNavigation(std::make_shared<zt::ForgetPwdViewController>(), login);
    auto& form = *reset->forPwdView();
    type(*form.phoneNumber, user.phone);
    ASSERT_TRUE(f->h().tap(*reset->countdownButton()));
    EXPECT_EQ(reset->countdownButton()->titleForState(ui::ControlState::normal), "59秒重新获取");
    const std::string code = waitForSmsCode(user.phone);
    ASSERT_EQ(code.size(), 6u);
    type(*form.VerificationCode, code);
    type(*form.inputPwd, fresh);
    type(*form.inputAgeanPwd, fresh);
    f->h().advance(2);
    ASSERT_TRUE(f->h().tap(*form.uploadBtn));
    // Waits until the reset screen has been dismissed.
    f->waitUntil([&] { return !login->presentedViewController(); }, 20, true);
    EXPECT_EQ(login->presentedViewController(), nullptr) << "back on the login screen";
    EXPECT_FALSE(f->app->loginBool);
    EXPECT_EQ(resetFor, (std::vector<std::string>{user.phone}));
    EXPECT_EQ(zt::StoredCredentials::read().password, std::optional<std::string>(fresh));

    // At the gateway, the new password logs in and the old one is refused.
    EXPECT_TRUE(loginReply(user.phone, fresh));
    EXPECT_FALSE(loginReply(user.phone, user.password));
}

TEST_F(IdentityFlowTest, RefusedResetShowsItsOwnTextWhateverTheReplyCarries) {
    showLogin();
    auto reset = presentInNavigation(std::make_shared<zt::ForgetPwdViewController>(), login);
    auto& form = *reset->forPwdView();
    form.phoneNumber->setText(fixture::unverifiedUser().phone);
    form.VerificationCode->setText("123456");
    form.inputPwd->setText("abcdef");
    form.inputAgeanPwd->setText("abcdef");
    // The service's own refusal ("请先获取验证码" in both texts), then one whose texts differ.
    reset->forgetThePasswordWithBtn();
    EXPECT_FALSE(form.uploadBtn->isEnabled());
    EXPECT_TRUE(waitForToastIn(*reset->view(), {"修改密码失败", ""}));
    EXPECT_TRUE(form.uploadBtn->isEnabled());
    f->h().advance(2);
    // The switch makes the service refuse with two differing texts, and the toast still shows the
    // same fixed text as before.
    ASSERT_TRUE(f->gateway().setSwitch(zt::services::forgectpassword,
                                       sandbox::TestSwitch::refuse("验证码错误", "验证码已过期").forNext(1)));
    reset->forgetThePasswordWithBtn();
    EXPECT_TRUE(waitForToastIn(*reset->view(), {"修改密码失败", ""}));
    EXPECT_EQ(form.inputPwd->text(), "abcdef") << "the form keeps what was typed";
    // The reset screen stays at the root of the navigation presented over the login screen.
    EXPECT_EQ(login->presentedViewController()->childViewControllers().front(), reset);
}

}  // namespace
