#include "guide/yindaoViewController.h"

#include "app/AppDelegate.h"
#include "net/LoginRequest.h"
#include "net/StoredCredentials.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/Screen.h"

namespace zt {

void yindaoViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    const auto seen = fnd::UserDefaults::standard().stringForKey(guideSeenKey);
    if (seen && *seen == "1") {
        showLaunchPicture();
        // The password comes from the keychain, never from the user defaults.
        const StoredCredentials stored = StoredCredentials::read();
        if (stored.isComplete()) {
            loginNetworkRequestPassword(*stored.username, *stored.password);
        } else {
            finish();
        }
        return;
    }
    showGuidePages();
}

void yindaoViewController::showLaunchPicture() {
    launchImageView = ui::View::create<ui::ImageView>(view()->frame());
    launchImageView->setPicture(gfx::Assets::named(launchPicture));
    launchImageView->setContentMode(gfx::ContentMode::aspectFill);
    launchImageView->setClipsToBounds(true);
    view()->addSubview(launchImageView);

    const gfx::Size screen = ui::Screen::main().size();
    activity = ui::View::create<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::whiteLarge);
    activity->setFrame({(screen.width - spinnerSize) / 2, (screen.height - spinnerSize) / 2, spinnerSize, spinnerSize});
    launchImageView->addSubview(activity);
    activity->startAnimating();
}

void yindaoViewController::showGuidePages() {
    introView = ZRQIntroView::create(view()->frame());
    introView->delegate = sharedAs<yindaoViewController>();
    view()->addSubview(introView);
}

void yindaoViewController::loginNetworkRequestPassword(const std::string& phone, const std::string& password) {
    // Each callback keeps the guide alive until it has run. A refusal and a transport failure
    // both leave the user logged out.
    auto self = sharedAs<yindaoViewController>();
    loginTicket_ = LoginRequest::send(
        phone, password, [self](const LoginModel& model) { self->getLoginWithModel(model); },
        [self](const LoginModel& model, const std::string&) { self->getLoginWithModel(model); },
        [self](const GatewayError&) { self->finish(); });
}

void yindaoViewController::getLoginWithModel(const LoginModel& model) {
    if (LoginRequest::succeeded(model)) {
        // The keychain's password worked: a plain copy an earlier version kept has had its day.
        StoredCredentials::removeLegacyPassword();
        if (auto app = AppDelegate::shared()) app->logIn(model);
    }
    finish();
}

void yindaoViewController::onDoneButtonPressed() {
    auto& defaults = fnd::UserDefaults::standard();
    defaults.setString(guideSeenKey, "1");
    defaults.synchronize();
    if (auto app = AppDelegate::shared()) app->loginWithYindao();
}

void yindaoViewController::finish() {
    if (activity) {
        activity->stopAnimating();
        activity->removeFromSuperview();
    }
    // The launch left the user logged out; only a successful login has changed that.
    if (auto app = AppDelegate::shared()) app->loginWithYindao();
}

}  // namespace zt
