// The login screen's form: the keystroke rules of both fields, the checks before anything is sent,
// the keyboard move, the dimmed overlay, the back button and the entries to the other screens.
#include "tests/signin/support/IdentityHarness.h"

#include "app/Routes.h"
#include "platform/foundation/NotificationCenter.h"
#include "signin/ForgetPwdViewController.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/kits/Reachability.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using identity_test::LoginScreenHarness;
using identity_test::Toast;

// Every test here starts with the login screen already presented over the harness opener, with the
// recorder as its delegate.
class LoginFormTest : public LoginScreenHarness {
protected:
    void SetUp() override {
        LoginScreenHarness::SetUp();
        presentLogin(recorder);
    }
};

// --- Keystrokes ---

struct KeystrokeCase {
    const char* name;
    const char* phoneBefore;
    // Runs after the field has been tapped, so its keystrokes or committed text go to that field.
    std::function<void(shell::Headless&)> edit;  // on the focused field
    const char* phoneAfter;
    bool hintShown;
};

class PhoneKeystrokes : public LoginFormTest, public ::testing::WithParamInterface<KeystrokeCase> {};

// The phone field accepts at most 11 characters and the first one must be 1; a refused keystroke
// or paste leaves the text unchanged and shows the hint.
TEST_P(PhoneKeystrokes, AcceptShortTextsBeginningWithOneAndShowTheHintOnRefusal) {
    const auto& c = GetParam();
    phoneField().setText(c.phoneBefore);
    ASSERT_TRUE(f->h().tap(phoneField()));
    c.edit(f->h());
    EXPECT_EQ(phoneField().text(), c.phoneAfter);
    EXPECT_EQ(phoneHintShown(), c.hintShown);
    // The clear button is expected to stay visible at all times, whatever the field holds.
    EXPECT_EQ(phoneField().clearButtonMode(), ui::TextFieldViewMode::always);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PhoneKeystrokes,
    ::testing::Values(
        KeystrokeCase{"ElevenDigits", "", [](shell::Headless& h) { h.type("13800000001"); }, "13800000001", false},
        KeystrokeCase{"TwelfthDigitRefused", "", [](shell::Headless& h) { h.type("138000000012"); }, "13800000001",
                      true},
        KeystrokeCase{"FirstDigitNotOne", "", [](shell::Headless& h) { h.type("2"); }, "", true},
        KeystrokeCase{"PastedTextBeginningWithTwo", "", [](shell::Headless& h) { h.commitText("23800000001"); }, "",
                      true},
        KeystrokeCase{"PastedTwelveDigits", "", [](shell::Headless& h) { h.commitText("138000000012"); }, "", true},
        KeystrokeCase{"DeletingEverythingHidesTheHint", "13800000001",
                      [](shell::Headless& h) {
                          // The field already holds 11 digits, so this 12th keystroke is refused
                          // whatever the digit is.
                          h.type("5");  // refused: the hint shows
                          // Eleven deletions empty the field, and an empty field hides the hint
                          // again.
                          h.pressDelete(11);
                      },
                      "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Phone is preset without typing so that the phone hint depends only on its length, which the
// password field checks while it is edited.
struct PasswordCase {
    const char* name;
    const char* phone;
    std::function<void(shell::Headless&)> edit;
    const char* passwordAfter;
    bool passwordHintShown;
    bool phoneHintShown;
};

class PasswordKeystrokes : public LoginFormTest, public ::testing::WithParamInterface<PasswordCase> {};

// The password hint shows for 1 to 5 characters and hides from 6; there is no upper limit, and
// emoji are refused when typed or pasted.
TEST_P(PasswordKeystrokes, AcceptAnyLengthButNoEmojiAndShowTheHintsByLength) {
    const auto& c = GetParam();
    phoneField().setText(c.phone);
    ASSERT_TRUE(f->h().tap(passwordField()));
    c.edit(f->h());
    EXPECT_EQ(passwordField().text(), c.passwordAfter);
    EXPECT_EQ(passwordHintShown(), c.passwordHintShown);
    EXPECT_EQ(phoneHintShown(), c.phoneHintShown);
    EXPECT_EQ(passwordField().clearButtonMode(), ui::TextFieldViewMode::always);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PasswordKeystrokes,
    ::testing::Values(
        PasswordCase{"OneCharacter", "13800000001", [](shell::Headless& h) { h.type("a"); }, "a", true, false},
        PasswordCase{"FiveCharacters", "13800000001", [](shell::Headless& h) { h.type("abcde"); }, "abcde", true,
                     false},
        PasswordCase{"SixCharacters", "13800000001", [](shell::Headless& h) { h.type("abcdef"); }, "abcdef", false,
                     false},
        PasswordCase{"LongPasswordsAreNotCut", "13800000001",
                     [](shell::Headless& h) { h.type("abcdefghijklmnopqrstuvwxyz"); }, "abcdefghijklmnopqrstuvwxyz",
                     false, false},
        PasswordCase{"TypedEmojiRefused", "13800000001", [](shell::Headless& h) { h.type("abcdefg😀"); }, "abcdefg",
                     false, false},
        PasswordCase{"PastedEmojiRefused", "13800000001", [](shell::Headless& h) { h.commitText("pass😀word"); }, "",
                     false, false},
        PasswordCase{"ShortPhoneShowsThePhoneHint", "1380000000", [](shell::Headless& h) { h.type("abcdef"); },
                     "abcdef", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Typing "2" is refused, which leaves the phone empty with its hint up, and "abc" is three
// characters, below the six that hide the password hint.
TEST_F(LoginFormTest, ClearButtonHidesBothHints) {
    typeInto(phoneField(), "2");
    typeInto(passwordField(), "abc");
    ASSERT_TRUE(phoneHintShown());
    ASSERT_TRUE(passwordHintShown());

    // Clearing the password hides the phone hint as well, not only the hint of the field that was
    // cleared.
    passwordField().clearButtonPressed();
    EXPECT_EQ(passwordField().text(), "");
    EXPECT_FALSE(phoneHintShown());
    EXPECT_FALSE(passwordHintShown());
}

// --- Checks before sending ---

struct CheckCase {
    const char* name;
    const char* phone;
    const char* password;
    const char* message;
};

class LoginChecks : public LoginFormTest, public ::testing::WithParamInterface<CheckCase> {};

// Checks run in a fixed order and only the first failing one toasts: empty fields, then a length
// under 11, then the mobile number pattern.
TEST_P(LoginChecks, FirstFailingCheckToastsItsMessageAsDetailAndSendsNothing) {
    const auto& c = GetParam();
    // Had a check let the request through, the network check would toast as well.
    kits::Reachability::setOverride(kits::NetworkStatus::NotReachable);
    phoneField().setText(c.phone);
    passwordField().setText(c.password);
    ASSERT_TRUE(f->h().tap(*login->logInView()->logOnBtn()));
    // The message arrives as the toast detail, with an empty title.
    EXPECT_EQ(toasts(), (std::vector<Toast>{{"", c.message}}));
    EXPECT_FALSE(busy());
    EXPECT_FALSE(dimmed());
    EXPECT_TRUE(loginIsUp());
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoginChecks,
    ::testing::Values(CheckCase{"BothEmpty", "", "", "用户名或密码不能为空"},
                      CheckCase{"PhoneEmpty", "", "zitong2026", "用户名或密码不能为空"},
                      CheckCase{"PasswordEmpty", "13800000001", "", "用户名或密码不能为空"},
                      CheckCase{"TenDigitsSkipThePatternTest", "1380000000", "x", "手机号长度不能小于11位"},
                      CheckCase{"ElevenCharactersNotAMobileNumber", "12800000001", "x", "请输入正确有效的手机号"}),
    [](const auto& info) { return std::string(info.param.name); });

// When the checks pass but the network is down, the toast has a title only and the busy overlay
// and dimming stay up.
TEST_F(LoginFormTest, UnreachableNetworkLeavesTheDimmedOverlayUntilTappedAndRepeatsTheChecks) {
    kits::Reachability::setOverride(kits::NetworkStatus::NotReachable);
    phoneField().setText("13800000001");
    passwordField().setText("z");  // one character is enough to go on

    ASSERT_TRUE(f->h().tap(*login->logInView()->logOnBtn()));
    EXPECT_EQ(toasts(), (std::vector<Toast>{{"网络不通,请检查网络", ""}}));
    EXPECT_TRUE(busy());
    EXPECT_TRUE(dimmed());
    // The overlay lies above the dimming layer, which lies above the form.
    const auto& layers = login->view()->subviews();
    // Gives each view's position in the subview list; a later position means the view is drawn
    // above.
    auto at = [&](const ui::View* v) { return std::find_if(layers.begin(), layers.end(), [&](auto& p) { return p.get() == v; }); };
    EXPECT_LT(at(login->logInView().get()), at(login->loadInBackView().get()));
    EXPECT_LT(at(login->loadInBackView().get()), at(login->activityIndicatorView().get()));

    // The dimming layer takes the tap meant for the login button, and goes with the overlay.
    f->h().advance(2);
    ASSERT_TRUE(toasts().empty());
    // The tap lands on the dimming layer, not the button: it removes the overlay and dimming and
    // runs no checks.
    ASSERT_TRUE(f->h().tap(*login->logInView()->logOnBtn()));
    EXPECT_TRUE(toasts().empty());
    EXPECT_FALSE(busy());
    EXPECT_FALSE(dimmed());

    // With the layer gone the button takes taps again and the same checks and toast repeat, yet
    // nothing reaches the delegate.
    ASSERT_TRUE(f->h().tap(*login->logInView()->logOnBtn()));
    EXPECT_EQ(toasts(), (std::vector<Toast>{{"网络不通,请检查网络", ""}}));
    EXPECT_TRUE(recorder->calls.empty());
}

// --- Keyboard ---

TEST_F(LoginFormTest, KeyboardMovesTheViewUpByHalfItsWholeHeight) {
    const gfx::Size screen = ui::Screen::main().size();
    const gfx::Point centre{screen.width / 2, screen.height / 2};
    // The keyboard height is first truncated to a whole number and then halved by integer
    // division: 251.8 becomes 251, and 251 / 2 gives 125.
    ui::Keyboard::setHeight(251.8);  // truncated to 251, halved to 125

    typeInto(phoneField(), "138");
    EXPECT_EQ(login->view()->center(), (gfx::Point{centre.x, centre.y - 125}));

    // Moving to the other field keeps the keyboard up and the view where it is.
    ASSERT_TRUE(f->h().tap(passwordField()));
    EXPECT_EQ(login->view()->center(), (gfx::Point{centre.x, centre.y - 125}));

    // A tap on the form away from the fields ends editing.
    f->h().tapAt({screen.width / 2, 30});
    EXPECT_FALSE(passwordField().isFirstResponder());
    EXPECT_EQ(login->view()->center(), centre);
}

// --- Leaving ---

TEST_F(LoginFormTest, BackButtonSendsLoginCancelBeforeTheDismissalAndStoresNothing) {
    typeInto(phoneField(), "13800000001");
    typeInto(passwordField(), "zitong2026");
    login->endEditingAction();  // the keyboard had moved the back button off the screen
    // A weak pointer detects whether anything besides the test still owns the controller once it
    // has been dismissed.
    std::weak_ptr<zt::LoginViewController> weak = login;

    ASSERT_TRUE(f->h().tap(*login->backButton()));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"loginCancel"}));
    // The delegate records that the screen was still presented when loginCancel came, so it is
    // told before the dismissal starts.
    EXPECT_EQ(recorder->screenStillUp, (std::vector<bool>{true}));

    // Drops the test's own reference; once the transition finishes, the controller must be freed.
    login.reset();
    finishTransition();
    EXPECT_EQ(opener->presentedViewController(), nullptr);
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(f->app->loginBool);
    // Cancelling after typing stores no phone number in the user defaults.
    EXPECT_FALSE(fnd::UserDefaults::standard().stringForKey("username"));
}

// Overrides only loginSuccess, so the base LoginDelegate's loginCancel is the one that runs on
// back.
class OnlySuccess : public zt::LoginDelegate {
public:
    void loginSuccess() override { ++successes; }
    int successes = 0;
};

TEST_F(LoginFormTest, DelegateWithoutLoginCancelStillSeesTheScreenClose) {
    auto only = std::make_shared<OnlySuccess>();
    login->setDelegate(only);
    ASSERT_TRUE(f->h().tap(*login->backButton()));
    finishTransition();
    EXPECT_EQ(only->successes, 0);
    EXPECT_FALSE(loginIsUp());
}

TEST_F(LoginFormTest, GoneDelegateIsNotToldAndTheScreenStillCloses) {
    // Drops the only strong owner of the recorder; the null delegate shows that the controller
    // does not keep its delegate alive.
    recorder.reset();
    ASSERT_EQ(login->delegate(), nullptr);
    ASSERT_TRUE(f->h().tap(*login->backButton()));
    finishTransition();
    EXPECT_FALSE(loginIsUp());
}

// The screen registers itself under the login controller code, and each appearance clears any busy
// overlay left from before.
TEST_F(LoginFormTest, EveryAppearanceMarksTheLoginScreenAndReturnsToIdle) {
    EXPECT_EQ(login->controller, zt::ZQViewController::loginControllerCode);
    // The unreachable network leaves the screen busy, so it can be shown that a later appearance
    // clears the overlay.
    kits::Reachability::setOverride(kits::NetworkStatus::NotReachable);
    phoneField().setText("13800000001");
    passwordField().setText("zitong2026");
    f->h().tap(*login->logInView()->logOnBtn());
    ASSERT_TRUE(busy());

    // A screen that comes over the login screen and goes again finds it idle.
    auto above = std::make_shared<ui::ViewController>();
    login->presentViewController(above, false);
    f->h().runUntilIdle();
    // Being covered by another controller already clears the busy state.
    EXPECT_FALSE(busy());
    above->dismissViewController(false);
    f->h().runUntilIdle();
    EXPECT_FALSE(busy());
    EXPECT_FALSE(dimmed());
    EXPECT_TRUE(loginIsUp());
}

// On a navigation stack the same back action pops the controller instead of dismissing it, and
// still sends loginCancel.
TEST_F(LoginFormTest, PushedInsteadOfPresentedTheScreenLeavesItsStackByPopping) {
    auto root = std::make_shared<ui::ViewController>();
    auto stack = std::make_shared<ui::NavigationController>(root);
    // The presented login screen is removed first, so that the stack can become the window's root.
    opener->dismissViewController(false);
    f->h().runUntilIdle();
    ui::setRootViewController(f->window(), stack);
    auto pushed = std::make_shared<zt::LoginViewController>();
    pushed->setDelegate(recorder);
    stack->pushViewController(pushed, false);
    f->h().runUntilIdle();

    pushed->backtoPreviousController();
    // The extra 0.05 seconds make sure the pop animation has completed before the top of the stack
    // is checked.
    f->h().advance(ui::NavigationController::transitionDuration + 0.05);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"loginCancel"}));
    EXPECT_EQ(stack->topViewController(), root);
}

// --- Entries to registration and password reset ---

TEST_F(LoginFormTest, APasswordResetMeanwhileEmptiesThePasswordField) {
    typeInto(phoneField(), "13800000002");
    typeInto(passwordField(), "zitong2026");
    // The reset notification empties only the password and leaves the phone number in place.
    fnd::NotificationCenter::defaultCenter().post(zt::ForgetPwdViewController::passwordDidResetNotification);
    EXPECT_EQ(passwordField().text(), "");
    EXPECT_EQ(phoneField().text(), "13800000002");
}

TEST_F(LoginFormTest, EntriesDoNothingWhileTheirRoutesOpenNothing) {
    // An empty route opens nothing; the returned guard puts the real route back when it goes out
    // of scope.
    auto noRegistration = zt::routes::RegisteredViewController.replaceForScope({});
    auto noReset = zt::routes::ForgetPwdViewController.replaceForScope({});
    ASSERT_TRUE(f->h().tap(*login->logInView()->registerBtn()));
    ASSERT_TRUE(f->h().tap(*login->logInView()->forgetBtn()));
    f->h().runUntilIdle();
    EXPECT_EQ(login->presentedViewController(), nullptr);
    EXPECT_TRUE(loginIsUp());
}

TEST_F(LoginFormTest, EntriesPresentTheirScreenInAPlainNavigationStack) {
    struct Entry {
        zt::Route<>& route;
        std::shared_ptr<ui::Button> button;
    };
    const Entry entries[] = {
        {zt::routes::RegisteredViewController, login->logInView()->registerBtn()},
        {zt::routes::ForgetPwdViewController, login->logInView()->forgetBtn()},
    };
    for (const auto& entry : entries) {
        auto screen = std::make_shared<ui::ViewController>();
        // The route yields this placeholder screen until the guard is destroyed at the end of the
        // iteration.
        auto opens = entry.route.replaceForScope([screen] { return screen; });
        ASSERT_TRUE(f->h().tap(*entry.button));
        finishTransition();

        // Each entry presents a navigation controller whose only view controller is the routed
        // screen.
        auto stack = std::dynamic_pointer_cast<ui::NavigationController>(login->presentedViewController());
        ASSERT_NE(stack, nullptr);
        ASSERT_EQ(stack->viewControllers().size(), 1u);
        EXPECT_EQ(stack->viewControllers().front(), screen);
        EXPECT_TRUE(screen->hidesBottomBarWhenPushed);

        // The dismissal is finished before the next entry is tapped; otherwise the second tap
        // would come while a screen is still presented.
        stack->dismissViewController(true);
        finishTransition();
        EXPECT_TRUE(loginIsUp());
        EXPECT_TRUE(recorder->calls.empty());
    }
}

}  // namespace
