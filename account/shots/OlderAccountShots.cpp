// The older account screen with a result of its earnings calculator, on the default and the
// smallest screen.
#include "account/oldaccount/MyAccountViewController.h"
#include "app/Routes.h"
#include "fixture/Shot.h"

#include <memory>

namespace {

void buildCalculator(fixture::ScreenFixture& f) {
    auto screen = std::dynamic_pointer_cast<zt::MyAccountViewController>(zt::routes::MyAccountViewController.make());
    if (!screen) return;
    f.push(screen);
    const auto& v = *screen->accountView();
    v.moeyText->setText("10000");
    v.monthText->setText("12");
    v.getText->setText("6");
    screen->calculateBtnAction();
    f.h().advance(0.3);
}

[[maybe_unused]] const bool calculatorRegistered =
    fixture::addShot("older-account-calculator", buildCalculator, {.device = ui::DeviceProfile::phone375x667});
[[maybe_unused]] const bool smallRegistered =
    fixture::addShot("older-account-calculator-320x480", buildCalculator, {.device = ui::DeviceProfile::phone320x480});

}  // namespace
