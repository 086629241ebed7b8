// The password form, filled in, with every field hidden, on the default and the smallest screen.
#include "account/password/AlterPasswordViewController.h"
#include "app/Routes.h"
#include "program/fixture/Shot.h"

#include <memory>

namespace {

// Unlike the older password form, this one needs a logged-in user; a failed login ends the shot
// before anything is pushed.
void buildForm(fixture::ScreenFixture& f) {
    if (!f.logIn(fixture::verifiedUser())) return;
    auto screen =
        std::dynamic_pointer_cast<zt::AlterPasswordViewController>(zt::routes::AlterPasswordViewController.make());
    if (!screen) return;
    f.push(screen);
    const auto& form = screen->alterView();
    // Texts are set straight on two fields with no typing; any other field of the form stays
    // empty.
    form->userTextField()->setText("zitong2026");
    form->tiTextField()->setText("newpass1");
    f.h().advance(1);
}

[[maybe_unused]] const bool formRegistered =
    fixture::addShot("password-form", buildForm, {.device = ui::DeviceProfile::phone375x667});
[[maybe_unused]] const bool smallRegistered =
    fixture::addShot("password-form-320x480", buildForm, {.device = ui::DeviceProfile::phone320x480});

}  // namespace
