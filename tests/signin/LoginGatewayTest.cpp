// The login screen against the sandbox gateway: a successful login and what it changes, a refused
// one, an unreachable network, a transport failure, and a reply that arrives after the screen has
// closed.
#include "tests/signin/support/IdentityHarness.h"
#include "net/FirmSettings.h"

#include "net/support/RefusingPort.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kits/Reachability.h"
#include "net/StoredCredentials.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using identity_test::LoginScreenHarness;
using identity_test::Toast;

// Phone number and password that the sandbox gateway accepts; the tests compare stored and sent
// values against them.
constexpr const char* kPhone = "13800000001";
constexpr const char* kPassword = "zitong2026";

class LoginGatewayTest : public LoginScreenHarness {
protected:
    fixture::Options options() override { return {}; }
    void SetUp() override {
        LoginScreenHarness::SetUp();
        presentLogin(recorder);
    }

    void fillIn(const std::string& phone, const std::string& password) {
        phoneField().setText(phone);
        passwordField().setText(password);
    }

    // Waits (real time) until the reply has been handled: the overlay went, or a toast came.
    void waitForReply() {
        const bool handled =
            fnd::RunLoop::main().runUntil([&] { return !busy() || !toasts().empty(); }, 20);
        ASSERT_TRUE(handled) << "no reply handled";
    }

    // Reads the defaults file from the fixture folder on disk, so that a password written anywhere
    // in it can be detected.
    std::string defaultsFileText() const {
        std::ifstream in(f->folder / "defaults.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(LoginGatewayTest, SuccessSetsTheStateStoresTheCredentialsTellsTheDelegateThenCloses) {
    fillIn(kPhone, kPassword);
    std::weak_ptr<zt::LoginViewController> weak = login;
    ASSERT_TRUE(f->h().tap(*login->logInView()->logOnBtn()));
    waitForReply();

    EXPECT_TRUE(f->app->loginBool);
    ASSERT_NE(f->app->loginUser, nullptr);
    // The user record is built from the gateway reply: the phone, the SUCCESS status and a
    // non-empty user id.
    EXPECT_EQ(f->app->loginUser->phone, std::optional<std::string>(kPhone));
    EXPECT_EQ(f->app->loginUser->status, std::optional<std::string>("SUCCESS"));
    EXPECT_TRUE(f->app->loginUser->user_id && !f->app->loginUser->user_id->empty());

    // The phone number in the user defaults, the password only in the keychain.
    EXPECT_EQ(fnd::UserDefaults::standard().stringForKey("username"), std::optional<std::string>(kPhone));
    EXPECT_FALSE(fnd::UserDefaults::standard().stringForKey("password"));
    // Checked on the raw file text as well as by key, so the password must not be written under
    // any key in the defaults.
    EXPECT_EQ(defaultsFileText().find(kPassword), std::string::npos);
    EXPECT_EQ(fnd::Keychain::shared()->read(zt::StoredCredentials::keychainService,
                                            zt::StoredCredentials::keychainAccount),
              std::optional<std::string>(kPassword));

    // Told while the login screen still covered the opener, before its dismissal began.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"loginSuccess"}));
    // The success call comes while the login screen still covers the opener, as with loginCancel.
    EXPECT_EQ(recorder->screenStillUp, (std::vector<bool>{true}));
    EXPECT_FALSE(busy());
    EXPECT_FALSE(dimmed());

    login.reset();
    finishTransition();
    EXPECT_EQ(opener->presentedViewController(), nullptr);
    EXPECT_TRUE(weak.expired());

    // One request, with exactly the login's fields.
    const auto received = f->gateway().received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].what, "morve.app.api.login");
    EXPECT_EQ(received[0].outcome, "SUCCESS");
    // The field names come sorted; an added or missing request field fails this comparison.
    EXPECT_EQ(received[0].fieldNames, (std::vector<std::string>{"businessid", "d_service", "d_type", "password",
                                                                "phone", "sign", "sign_type", "type"}));
}

TEST_F(LoginGatewayTest, RefusalToastsTheRepliesDescriptionAndChangesNothing) {
    // A different stored phone number shows that a refusal leaves the stored user name as it was.
    fnd::UserDefaults::standard().setString("username", "13800000002");
    fillIn(kPhone, "z");  // a one-character password is sent as it is
    ASSERT_TRUE(f->h().tap(*login->logInView()->logOnBtn()));
    waitForReply();

    // The reply's description becomes the toast title, with no detail.
    EXPECT_EQ(toasts(), (std::vector<Toast>{{"手机号或密码错误", ""}}));
    EXPECT_FALSE(busy());
    EXPECT_FALSE(dimmed());
    EXPECT_TRUE(loginIsUp());
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_FALSE(f->app->loginBool);
    EXPECT_EQ(fnd::UserDefaults::standard().stringForKey("username"), std::optional<std::string>("13800000002"));
    EXPECT_FALSE(zt::StoredCredentials::read().password);
    // The form keeps what was typed.
    EXPECT_EQ(phoneField().text(), kPhone);
    EXPECT_EQ(passwordField().text(), "z");

    const auto received = f->gateway().received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].outcome, "FAIL");
}

TEST_F(LoginGatewayTest, UnreachableNetworkSendsNothing) {
    kits::Reachability::setOverride(kits::NetworkStatus::NotReachable);
    fillIn(kPhone, kPassword);
    ASSERT_TRUE(f->h().tap(*login->logInView()->logOnBtn()));
    // Runs the loop for 0.3 seconds with a condition that never holds, to give a wrongly sent
    // request time to reach the gateway before the checks.
    fnd::RunLoop::main().runUntil([] { return false; }, 0.3);

    EXPECT_EQ(toasts(), (std::vector<Toast>{{"网络不通,请检查网络", ""}}));
    EXPECT_TRUE(busy());
    EXPECT_TRUE(dimmed());
    EXPECT_TRUE(f->gateway().received().empty());
    EXPECT_FALSE(f->app->loginBool);
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(LoginGatewayTest, TransportFailureToastsAndLeavesTheOverlayUntilTapped) {
    // The gateway port is pointed at this object's port, and the request to it fails at the
    // transport level.
    testsupport::RefusingPort nobody;
    zt::FirmSettings settings = zt::FirmSettings::current();
    settings.gatewayPort = nobody.port();
    zt::FirmSettings::setCurrent(settings);
    fillIn(kPhone, kPassword);
    ASSERT_TRUE(f->h().tap(*login->logInView()->logOnBtn()));
    waitForReply();

    EXPECT_EQ(toasts(), (std::vector<Toast>{{"网络连接失败，请重试！", ""}}));
    EXPECT_TRUE(busy());
    EXPECT_TRUE(dimmed());
    EXPECT_TRUE(loginIsUp());
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_FALSE(f->app->loginBool);

    // Beside the toast, which covers the middle of the screen for a second.
    f->h().tapAt({30, 600});
    EXPECT_FALSE(busy());
}

class OnlyCancel : public zt::LoginDelegate {
public:
    void loginCancel() override { ++cancels; }
    int cancels = 0;
};

TEST_F(LoginGatewayTest, DelegateWithoutLoginSuccessHearsNothingAndTheScreenStillCloses) {
    auto only = std::make_shared<OnlyCancel>();
    login->setDelegate(only);
    fillIn(kPhone, kPassword);
    ASSERT_TRUE(f->h().tap(*login->logInView()->logOnBtn()));
    waitForReply();
    // With no loginSuccess override the state is still set and the screen still closes.
    finishTransition();

    EXPECT_TRUE(f->app->loginBool);
    EXPECT_EQ(only->cancels, 0);
    EXPECT_FALSE(loginIsUp());
}

TEST_F(LoginGatewayTest, ReplyAfterTheScreenClosedIsStillHandledSafely) {
    fillIn(kPhone, kPassword);
    // Driven without running the loop in between, so the reply cannot come before the screen has gone.
    login->loginInBtnAction();
    login->loadingActionDismiss();
    login->backtoPreviousController();
    ui::ViewController::finishModalTransitions();
    ASSERT_EQ(opener->presentedViewController(), nullptr);
    ASSERT_EQ(recorder->calls, (std::vector<std::string>{"loginCancel"}));

    std::weak_ptr<zt::LoginViewController> weak = login;
    login.reset();
    // The pending request holds the controller until its reply has been handled, and the
    // controller is freed only after that.
    ASSERT_FALSE(weak.expired()) << "the request keeps the screen until its reply";
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return weak.expired(); }, 20));
    f->h().runUntilIdle();

    // The user did log in at the gateway: the state and the stored credentials say so.
    EXPECT_TRUE(f->app->loginBool);
    // The reply still logs the user in and stores the credentials, even though no screen is left.
    EXPECT_EQ(zt::StoredCredentials::read().username, std::optional<std::string>(kPhone));
    EXPECT_EQ(opener->presentedViewController(), nullptr);
}

TEST_F(LoginGatewayTest, AfterCancelTheReplyLogsInButTheDelegateHearsNoMore) {
    fillIn(kPhone, kPassword);
    login->loginInBtnAction();
    login->backtoPreviousController();
    finishTransition();
    ASSERT_EQ(opener->presentedViewController(), nullptr);

    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return f->app->loginBool; }, 20));
    f->h().runUntilIdle();
    finishTransition();
    // After loginCancel the delegate gets no loginSuccess, although the late reply sets the login
    // state.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"loginCancel"}));
    EXPECT_EQ(f->app->loginUser->phone, std::optional<std::string>(kPhone));
    EXPECT_EQ(zt::StoredCredentials::read().username, std::optional<std::string>(kPhone));
    EXPECT_EQ(opener->presentedViewController(), nullptr);
}

TEST_F(LoginGatewayTest, CredentialsStoredAreTheOnesSentNotTheFieldsEditedMeanwhile) {
    fillIn(kPhone, kPassword);
    login->loginInBtnAction();
    login->loadingActionDismiss();
    // Edited while the request is under way.
    fillIn("13800000002", "other-password");
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return f->app->loginBool; }, 20));

    const auto stored = zt::StoredCredentials::read();
    EXPECT_EQ(stored.username, std::optional<std::string>(kPhone));
    EXPECT_EQ(stored.password, std::optional<std::string>(kPassword));
    EXPECT_EQ(f->app->loginUser->phone, std::optional<std::string>(kPhone));
}

}  // namespace
