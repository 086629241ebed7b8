// The older account screen with a result of its earnings calculator, on the default and the
// smallest screen, and the one-field view of its family that nothing creates, on a bare screen.
#include "account/oldaccount/MyAccountViewController.h"
#include "account/oldaccount/MyAccountViewKub.h"
#include "app/Routes.h"
#include "program/fixture/Shot.h"
#include "platform/ui/NavigationController.h"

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

void buildKub(fixture::ScreenFixture& f) {
    auto host = std::make_shared<ui::ViewController>();
    f.showAlone(host);
    if (auto stack = host->navigationController()) stack->setNavigationBarHidden(true, false);
    auto view = zt::MyAccountViewKub::initWithFun();
    if (!view) return;
    host->view()->addSubview(view);
    f.h().advance(0.3);
}

[[maybe_unused]] const bool calculatorRegistered =
    fixture::addShot("older-account-calculator", buildCalculator, {.device = ui::DeviceProfile::phone375x667});
[[maybe_unused]] const bool smallRegistered =
    fixture::addShot("older-account-calculator-320x480", buildCalculator, {.device = ui::DeviceProfile::phone320x480});
[[maybe_unused]] const bool kubRegistered =
    fixture::addShot("older-account-calculator-kub-view", buildKub, {.device = ui::DeviceProfile::phone375x667});

}  // namespace
