/*
 * Runs the first screen. On a later launch it shows the launch picture with a spinner and tries a
 * silent login with the stored credentials; on the first launch it shows the guide pages instead.
 * Both paths end in the app delegate's loginWithYindao. The silent path first records in loginBool
 * whether the login worked; the done button of the guide instead marks the guide as seen.
 */
#include "app/screens/yindaoViewController.h"

#include "app/AppDelegate.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/Screen.h"
#include "signin/core/LoginRequest.h"
#include "signin/core/StoredCredentials.h"

namespace zt {

void yindaoViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    const auto seen = fnd::UserDefaults::standard().stringForKey(guideSeenKey);
    // Only the exact string "1" counts as seen; a missing key or any other value shows the guide
    // again.
    if (seen && *seen == "1") {
        showLaunchPicture();
        // The password comes from the keychain, never from the user defaults.
        const StoredCredentials stored = StoredCredentials::read();
        if (stored.isComplete()) {
            loginNetworkRequestPassword(*stored.username, *stored.password);
        } else {
            // Without complete credentials no request is sent and the hand-over happens at once,
            // as a not-logged-in launch.
            finish(false);
        }
        return;
    }
    showGuidePages();
}

void yindaoViewController::showLaunchPicture() {
    // The picture fills the view's frame, cropped by aspect fill and clipping.
    launchImageView = ui::View::create<ui::ImageView>(view()->frame());
    launchImageView->setPicture(gfx::Assets::named(launchPicture));
    launchImageView->setContentMode(gfx::ContentMode::aspectFill);
    launchImageView->setClipsToBounds(true);
    view()->addSubview(launchImageView);

    const gfx::Size screen = ui::Screen::main().size();
    activity = ui::View::create<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::whiteLarge);
    // The spinner is centred using the main screen's size, not the view's.
    activity->setFrame({(screen.width - spinnerSize) / 2, (screen.height - spinnerSize) / 2, spinnerSize, spinnerSize});
    launchImageView->addSubview(activity);
    activity->startAnimating();
}

void yindaoViewController::showGuidePages() {
    introView = ZRQIntroView::create(view()->frame());
    // This delegate is how the guide's done button reaches onDoneButtonPressed.
    introView->delegate = sharedAs<yindaoViewController>();
    view()->addSubview(introView);
}

void yindaoViewController::loginNetworkRequestPassword(const std::string& phone, const std::string& password) {
    // Each callback keeps the guide alive until it has run.
    auto self = sharedAs<yindaoViewController>();
    // A reply that arrives goes to getLoginWithModel, which judges its success itself; only a
    // transport error takes the failure callback.
    LoginRequest::send(
        phone, password, [self](const LoginModel& model) { self->getLoginWithModel(model); },
        [self](const GatewayError&) { self->finish(false); });
}

void yindaoViewController::getLoginWithModel(const LoginModel& model) {
    const bool loggedIn = LoginRequest::succeeded(model);
    if (loggedIn) {
        // A copy of the model is stored only on success; with no app delegate nothing is stored,
        // but finish still runs.
        if (auto app = AppDelegate::shared()) app->loginUser = std::make_shared<LoginModel>(model);
    }
    finish(loggedIn);
}

void yindaoViewController::onDoneButtonPressed() {
    auto& defaults = fnd::UserDefaults::standard();
    // The flag is written and synchronised before the hand-over, so the next launch skips the
    // guide.
    defaults.setString(guideSeenKey, "1");
    defaults.synchronize();
    // This path never sets loginBool; it goes straight to the hand-over.
    if (auto app = AppDelegate::shared()) app->loginWithYindao();
}

void yindaoViewController::finish(bool loggedIn) {
    // The spinner exists only on the launch-picture path, so the guide path skips this step.
    if (activity) {
        activity->stopAnimating();
        activity->removeFromSuperview();
    }
    auto app = AppDelegate::shared();
    if (!app) return;
    // loginBool is set before loginWithYindao runs, so the hand-over sees the outcome.
    app->loginBool = loggedIn;
    app->loginWithYindao();
}

}  // namespace zt
