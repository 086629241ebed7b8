// The login screen as the login gate puts it up: filled in, and with its loading overlay over the
// dimmed form, left up after the network check failed.
#include "platform/kits/Reachability.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "program/fixture/Shot.h"
#include "signin/LoginViewController.h"

#include <memory>

namespace {

const fixture::Options kNoGateway{.gateway = false};

// Presents a login screen over a plain screen.
std::shared_ptr<zt::LoginViewController> presentLogin(fixture::ScreenFixture& f) {
    auto opener = std::make_shared<ui::ViewController>();
    ui::setRootViewController(f.window(), opener);
    auto login = std::make_shared<zt::LoginViewController>();
    opener->presentViewController(login, false);
    f.h().runUntilIdle();
    return login;
}

void typeInto(fixture::ScreenFixture& f, ui::TextField& field, std::string_view text) {
    f.h().tap(field);
    f.h().type(text);
}

void buildFilledIn(fixture::ScreenFixture& f) {
    auto login = presentLogin(f);
    typeInto(f, *login->logInView()->userNameTF(), "13800000001");
    typeInto(f, *login->logInView()->passwordTF(), "zitong");
    login->endEditingAction();
    f.h().advance(0.5);
}

void buildBusy(fixture::ScreenFixture& f) {
    auto login = presentLogin(f);
    typeInto(f, *login->logInView()->userNameTF(), "13800000001");
    typeInto(f, *login->logInView()->passwordTF(), "zitong2026");
    login->endEditingAction();
    f.h().advance(0.5);
    kits::Reachability::setOverride(kits::NetworkStatus::NotReachable);
    f.h().tap(*login->logInView()->logOnBtn());
    kits::Reachability::setOverride(std::nullopt);
    // The toast has gone; the overlay stays until tapped, a few frames into its cycle.
    f.h().advance(1.65);
}

[[maybe_unused]] const bool filledInRegistered = fixture::addShot("signin-login", buildFilledIn, kNoGateway);
[[maybe_unused]] const bool busyRegistered = fixture::addShot("signin-login-busy", buildBusy, kNoGateway);

}  // namespace
