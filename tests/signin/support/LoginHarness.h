#pragma once
// A login screen put up through the login gate in a headless window: an application delegate, a
// temporary user-defaults file, an in-memory keychain, a manual clock, and an opener that presents
// the screen with a recording delegate.

#include "app/AppDelegate.h"
#include "platform/shell/Headless.h"
#include "platform/ui/ProgressHud.h"
#include "app/LoginDelegate.h"
#include "signin/LoginViewController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace signin_test {

// Records the messages and, at each, whether the login screen was still up and not yet leaving.
class RecordingDelegate : public zt::LoginDelegate {
public:
    void loginSuccess() override { record("loginSuccess"); }
    void loginCancel() override { record("loginCancel"); }

    std::weak_ptr<zt::LoginViewController> screen;
    std::vector<std::string> calls;
    // One per call: the screen was presented and fully on screen when the message came.
    std::vector<bool> screenStillUp;

private:
    void record(const char* what);
};

struct Toast {
    std::string title;
    std::string detail;
    friend bool operator==(const Toast&, const Toast&) = default;
};
void PrintTo(const Toast& toast, std::ostream* os);

class LoginHarness : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Presents a new login screen from the opener, with `delegate` as its LoginDelegate.
    void presentLogin(std::shared_ptr<zt::LoginDelegate> delegate);
    // Taps the field (it takes the focus) and types the text key by key.
    void typeInto(ui::TextField& field, std::string_view text);
    ui::TextField& phoneField() { return *login->logInView()->userNameTF(); }
    ui::TextField& passwordField() { return *login->logInView()->passwordTF(); }
    bool phoneHintShown() { return !login->logInView()->userNameHintLabel()->isHidden(); }
    bool passwordHintShown() { return !login->logInView()->passwordHintLabel()->isHidden(); }
    bool busy() { return !login->activityIndicatorView()->isHidden(); }
    bool dimmed() { return !login->loadInBackView()->isHidden(); }
    // The toasts over the login screen's view, oldest first.
    std::vector<Toast> toasts();
    // Whether the login screen is presented by the opener.
    bool loginIsUp() { return opener->presentedViewController() == login; }
    // Lets a modal transition finish.
    void finishTransition() { h.advance(ui::ViewController::modalTransitionDuration + 0.05); }

    shell::Headless h;
    std::filesystem::path folder;
    std::shared_ptr<zt::AppDelegate> app;
    std::shared_ptr<ui::ViewController> opener;
    std::shared_ptr<RecordingDelegate> recorder;
    std::shared_ptr<zt::LoginViewController> login;
};

}  // namespace signin_test
