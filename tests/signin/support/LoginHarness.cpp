/*
 * Builds and tears down a headless login-screen test. SetUp installs a manual clock, points user
 * defaults at a fresh temporary folder, and swaps the shared keychain for an in-memory one. It
 * then installs the application delegate and roots a plain opener screen in the window.
 * presentLogin puts a LoginViewController up from that opener with the given delegate. A
 * RecordingDelegate notes each message together with whether the screen was still showing.
 * TearDown releases the screens, runs the clock on, and undoes each global override before
 * deleting the folder.
 */
#include "tests/signin/support/LoginHarness.h"

#include "platform/foundation/Keychain.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kits/Reachability.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"

#include <cstdlib>
#include <ostream>

namespace signin_test {

void RecordingDelegate::record(const char* what) {
    calls.emplace_back(what);
    auto s = screen.lock();
    // The value is true only if the screen still exists, still has a presenting controller and is
    // in the appeared state. A screen that is dismissing or already freed records false.
    const bool up = s && s->presentingViewController() && s->appearanceState() == ui::AppearanceState::appeared;
    screenStillUp.push_back(up);
}

void PrintTo(const Toast& toast, std::ostream* os) { *os << "{title \"" << toast.title << "\", detail \"" << toast.detail << "\"}"; }

void LoginHarness::SetUp() {
    h.installManualClock();
    std::string pattern = (std::filesystem::temp_directory_path() / "signin-test-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place, so `pattern` holds the created folder's path
    // afterwards. A null result means no folder was made, and the assertion ends SetUp.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    fnd::UserDefaults::setStandardForTesting(std::make_unique<fnd::UserDefaults>(folder / "defaults.json"));
    fnd::Keychain::setShared(std::make_shared<fnd::MemoryKeychain>());

    app = std::make_shared<zt::AppDelegate>();
    ui::Application::shared().setDelegate(app);
    app->computeLayoutScale();

    opener = std::make_shared<ui::ViewController>();
    ui::setRootViewController(*h.window(), opener);
    h.runUntilIdle();
    // A fresh recorder for each test keeps earlier tests' calls out of `calls`.
    recorder = std::make_shared<RecordingDelegate>();
}

void LoginHarness::TearDown() {
    login.reset();
    // The guard covers a SetUp that stopped before `opener` was made, such as a failed mkdtemp.
    if (opener) ui::setRootViewController(*h.window(), nullptr);
    opener.reset();
    // Runs the manual clock five seconds on so pending timed work settles before the overrides are
    // reset.
    h.advance(5);
    kits::Reachability::setOverride(std::nullopt);
    ui::Keyboard::reset();
    ui::Application::shared().setDelegate(nullptr);
    fnd::Keychain::setShared(nullptr);
    std::error_code ignored;
    // The error_code overload lets a failed removal pass without throwing.
    std::filesystem::remove_all(folder, ignored);
}

void LoginHarness::presentLogin(std::shared_ptr<zt::LoginDelegate> delegate) {
    login = std::make_shared<zt::LoginViewController>();
    login->setDelegate(delegate);
    // Only a RecordingDelegate gets the weak pointer to the screen. Other delegates are set
    // without it.
    if (auto r = std::dynamic_pointer_cast<RecordingDelegate>(delegate)) r->screen = login;
    opener->presentViewController(login, true);
    finishTransition();
    ASSERT_TRUE(loginIsUp());
}

void LoginHarness::typeInto(ui::TextField& field, std::string_view text) {
    // The tap must land and the field must take focus; otherwise the typed keys would go
    // elsewhere.
    ASSERT_TRUE(h.tap(field));
    ASSERT_TRUE(field.isFirstResponder());
    h.type(text);
}

std::vector<Toast> LoginHarness::toasts() {
    std::vector<Toast> out;
    for (const auto& box : ui::ProgressHud::boxesInView(*login->view())) {
        out.push_back({box->labelText(), box->detailsLabelText()});
    }
    return out;
}

}  // namespace signin_test
