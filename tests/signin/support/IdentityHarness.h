#pragma once
// Login, registration, password reset and real-name verification through the screen fixture: a
// plain opener screen as the window's root, the screens presented from it as the login gate and the
// login screen present them, and helpers to read toasts and the text messages the sandbox "sends".

#include "net/LoginModel.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/TextField.h"
#include "program/fixture/ScreenFixture.h"
#include "signin/LoginViewController.h"
#include "tests/signin/support/RealNameEntry.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace identity_test {

struct Toast {
    std::string title;
    std::string detail;
    friend bool operator==(const Toast&, const Toast&) = default;
};
inline void PrintTo(const Toast& t, std::ostream* os) { *os << "{\"" << t.title << "\", \"" << t.detail << "\"}"; }

class IdentityHarness : public ::testing::Test {
protected:
    void SetUp() override {
        f = std::make_unique<fixture::ScreenFixture>(options());
        opener = std::make_shared<ui::ViewController>();
        ui::setRootViewController(f->window(), opener);
        f->h().runUntilIdle();
    }
    void TearDown() override {
        ui::setRootViewController(f->window(), nullptr);
        opener.reset();
        f.reset();
    }
    virtual fixture::Options options() { return {}; }

    // Presents the screen as the root of a navigation controller of its own from `from` (the
    // opener by default), and lets the slide end.
    template <class T>
    std::shared_ptr<T> presentInNavigation(std::shared_ptr<T> screen, std::shared_ptr<ui::ViewController> from = {}) {
        auto navigation = std::make_shared<ui::NavigationController>(screen);
        (from ? from : opener)->presentViewController(navigation, true);
        finishTransition();
        return screen;
    }
    void finishTransition() { f->h().advance(ui::ViewController::modalTransitionDuration + 0.05); }

    // Types into the field key by key, then puts the keyboard away (as a tap on the form does), so
    // that the form is back where it rests for the next tap.
    void type(ui::TextField& field, std::string_view text) { zt::testing::typeAndPutAway(*f, field, text); }

    // The toasts over a view (its own boxes), oldest first.
    static std::vector<Toast> toastsIn(const ui::View& view) {
        std::vector<Toast> out;
        for (const auto& box : ui::ProgressHud::boxesInView(view)) out.push_back({box->labelText(), box->detailsLabelText()});
        return out;
    }
    // Waits (real time) for the toast; with `moveClock` the manual clock runs meanwhile, for replies
    // that the sandbox holds back until it has moved.
    bool waitForToastIn(const ui::View& view, const Toast& toast, bool moveClock = false) {
        return f->waitUntil(
            [&] {
                const auto shown = toastsIn(view);
                return std::find(shown.begin(), shown.end(), toast) != shown.end();
            },
            20, moveClock);
    }

    // The code in the last text message the sandbox sent to the number.
    std::optional<std::string> smsCodeFor(const std::string& phone) const;
    std::string waitForSmsCode(const std::string& phone);

    // How many requests of the service the sandbox has seen.
    std::size_t received(std::string_view service);

    // Logs in through the gateway directly; the reply's record, when it succeeded.
    std::optional<zt::LoginModel> loginReply(const std::string& phone, const std::string& password);

    std::unique_ptr<fixture::ScreenFixture> f;
    std::shared_ptr<ui::ViewController> opener;
};

// Records the login screen's messages and, at each, whether the screen was still up and not yet
// leaving.
class RecordingLoginDelegate : public zt::LoginDelegate {
public:
    void loginSuccess() override { record("loginSuccess"); }
    void loginCancel() override { record("loginCancel"); }

    std::weak_ptr<zt::LoginViewController> screen;
    std::vector<std::string> calls;
    // One per call: the screen was presented and fully on screen when the message came.
    std::vector<bool> screenStillUp;

private:
    void record(const char* what) {
        calls.emplace_back(what);
        auto s = screen.lock();
        screenStillUp.push_back(s && s->presentingViewController() &&
                                s->appearanceState() == ui::AppearanceState::appeared);
    }
};

// The login screen presented from the opener, as the login gate puts it up. No gateway unless a
// test asks for one.
class LoginScreenHarness : public IdentityHarness {
protected:
    fixture::Options options() override { return {.gateway = false}; }
    void TearDown() override {
        login.reset();
        IdentityHarness::TearDown();
    }

    // Presents a new login screen from the opener, with `delegate` as its LoginDelegate.
    void presentLogin(std::shared_ptr<zt::LoginDelegate> delegate) {
        login = std::make_shared<zt::LoginViewController>();
        login->setDelegate(delegate);
        if (auto r = std::dynamic_pointer_cast<RecordingLoginDelegate>(delegate)) r->screen = login;
        opener->presentViewController(login, true);
        finishTransition();
        ASSERT_TRUE(loginIsUp());
    }
    // Taps the field (it takes the focus) and types the text key by key; the focus stays.
    void typeInto(ui::TextField& field, std::string_view text) {
        ASSERT_TRUE(f->h().tap(field));
        ASSERT_TRUE(field.isFirstResponder());
        f->h().type(text);
    }
    ui::TextField& phoneField() { return *login->logInView()->userNameTF(); }
    ui::TextField& passwordField() { return *login->logInView()->passwordTF(); }
    bool phoneHintShown() { return !login->logInView()->userNameHintLabel()->isHidden(); }
    bool passwordHintShown() { return !login->logInView()->passwordHintLabel()->isHidden(); }
    bool busy() { return !login->activityIndicatorView()->isHidden(); }
    bool dimmed() { return !login->loadInBackView()->isHidden(); }
    // The toasts over the login screen's view, oldest first.
    std::vector<Toast> toasts() { return toastsIn(*login->view()); }
    // Whether the login screen is presented by the opener.
    bool loginIsUp() { return opener->presentedViewController() == login; }

    std::shared_ptr<RecordingLoginDelegate> recorder = std::make_shared<RecordingLoginDelegate>();
    std::shared_ptr<zt::LoginViewController> login;
};

}  // namespace identity_test
