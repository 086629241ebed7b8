// The older password form, filled in, with the warning of a too short new password, on the default
// and the smallest screen.
#include "account/oldpassword/changePwdViewController.h"
#include "app/Routes.h"
#include "program/fixture/Shot.h"

#include <memory>

namespace {

void buildForm(fixture::ScreenFixture& f) {
    auto screen = std::dynamic_pointer_cast<zt::changePwdViewController>(zt::routes::changePwdViewController.make());
    if (!screen) return;
    f.push(screen);
    const auto& form = screen->pwdView();
    form->beforePwd->setText("zitong2026");
    f.h().tap(*form->afterPwd);
    f.h().type("new");
    screen->view()->endEditing(true);
    f.h().advance(0.3);
}

[[maybe_unused]] const bool formRegistered =
    fixture::addShot("old-password-form", buildForm, {.device = ui::DeviceProfile::phone375x667});
[[maybe_unused]] const bool smallRegistered =
    fixture::addShot("old-password-form-320x480", buildForm, {.device = ui::DeviceProfile::phone320x480});

}  // namespace
