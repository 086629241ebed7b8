// The login screen as the login gate puts it up: filled in, and with its loading overlay over the
// dimmed form, left up after the network check failed.
#include "app/AppDelegate.h"
#include "platform/kits/Reachability.h"
#include "platform/shell/shots/Shots.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "signin/LoginViewController.h"

#include <memory>

namespace shell::shots {
namespace {

// Presents a login screen over a plain screen, with the layout scale of the shot's screen.
std::shared_ptr<zt::LoginViewController> presentLogin(Headless& h) {
    auto previous = ui::Application::shared().delegate();
    auto app = std::make_shared<zt::AppDelegate>();
    ui::Application::shared().setDelegate(app);
    app->computeLayoutScale();

    auto opener = std::make_shared<ui::ViewController>();
    ui::setRootViewController(*h.window(), opener);
    auto login = std::make_shared<zt::LoginViewController>();
    opener->presentViewController(login, false);
    h.runUntilIdle();
    ui::Application::shared().setDelegate(previous);
    return login;
}

void typeInto(Headless& h, ui::TextField& field, std::string_view text) {
    h.tap(field);
    h.type(text);
}

void buildFilledIn(Headless& h) {
    auto login = presentLogin(h);
    typeInto(h, *login->logInView()->userNameTF(), "13800000001");
    typeInto(h, *login->logInView()->passwordTF(), "zitong");
    login->endEditingAction();
    h.advance(0.5);
}

void buildBusy(Headless& h) {
    auto login = presentLogin(h);
    typeInto(h, *login->logInView()->userNameTF(), "13800000001");
    typeInto(h, *login->logInView()->passwordTF(), "zitong2026");
    login->endEditingAction();
    h.advance(0.5);
    kits::Reachability::setOverride(kits::NetworkStatus::NotReachable);
    h.tap(*login->logInView()->logOnBtn());
    kits::Reachability::setOverride(std::nullopt);
    // The toast has gone; the overlay stays until tapped, a few frames into its cycle.
    h.advance(1.65);
}

[[maybe_unused]] const bool filledInRegistered = add("signin-login", buildFilledIn);
[[maybe_unused]] const bool busyRegistered = add("signin-login-busy", buildBusy);

}  // namespace
}  // namespace shell::shots
