// The complete-profile form, partly filled in, on the default and the smallest screen.
#include "account/perfect/perfectInformationViewController.h"
#include "app/Routes.h"
#include "program/fixture/Shot.h"

#include <memory>

namespace {

// Shows the complete-profile form without logging in; two fields get their texts through setText,
// with no tap or typing.
void buildForm(fixture::ScreenFixture& f) {
    auto screen = std::dynamic_pointer_cast<zt::perfectInformationViewController>(
        zt::routes::perfectInformationViewController.make());
    // A route making another type ends the shot with nothing pushed.
    if (!screen) return;
    f.push(screen);
    screen->perFectView()->userName->setText("张三");
    screen->perFectView()->emalId->setText("zhangsan@example.com");
    f.h().advance(0.3);
}

[[maybe_unused]] const bool formRegistered =
    fixture::addShot("perfect-information", buildForm, {.device = ui::DeviceProfile::phone375x667});
[[maybe_unused]] const bool smallRegistered =
    fixture::addShot("perfect-information-320x480", buildForm, {.device = ui::DeviceProfile::phone320x480});

}  // namespace
