// The older order confirmation, its bank-card pay (with the last card, the bank pop-up and a bank
// picked) and the older friends'-help view, logged in as the verified sample user; the pay screen
// also on the smallest phone.
#include "app/Routes.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "program/fixture/Shot.h"
#include "support/older/PayView.h"
#include "support/older/PayViewController.h"

#include <memory>
#include <string>

namespace {

const fixture::Options kSmall{.device = ui::DeviceProfile::phone320x480};

// The predicate is never true, so this wait simply runs the program for one second so that replies
// can arrive. Then one more second of clock passes so animations finish.
void settle(fixture::ScreenFixture& f) {
    f.waitUntil([] { return false; }, 1.0);
    f.h().advance(1);
}

// The pay screen counts as ready once the bank names and the number field's text have both come
// back from the sandbox.
std::shared_ptr<zt::PayViewController> showPay(fixture::ScreenFixture& f) {
    f.logIn(fixture::verifiedUser());
    f.showTabBar();
    auto pay = std::dynamic_pointer_cast<zt::PayViewController>(zt::routes::PayViewController.make());
    f.push(pay);
    f.waitUntil([&] { return !pay->bankBtnNames.empty() && !pay->payView()->numberText->text().empty(); });
    settle(f);
    return pay;
}

[[maybe_unused]] const bool confirm = fixture::addShot("older-order-confirm", [](fixture::ScreenFixture& f) {
    f.logIn(fixture::verifiedUser());
    f.showTabBar();
    f.push(zt::routes::sureViewController.make("3"));
    settle(f);
});

// This shot and the next build the same screen; they differ only in the device profile.
[[maybe_unused]] const bool pay = fixture::addShot("older-phone-pay", [](fixture::ScreenFixture& f) { showPay(f); });

[[maybe_unused]] const bool paySmall =
    fixture::addShot("older-phone-pay-320x480", [](fixture::ScreenFixture& f) { showPay(f); }, kSmall);

[[maybe_unused]] const bool banks = fixture::addShot("older-phone-pay-banks", [](fixture::ScreenFixture& f) {
    auto pay = showPay(f);
    f.h().tap(*pay->payView()->selectImage);
    f.h().advance(0.5);
});

[[maybe_unused]] const bool picked = fixture::addShot("older-phone-pay-bank-picked", [](fixture::ScreenFixture& f) {
    auto pay = showPay(f);
    f.h().tap(*pay->payView()->selectImage);
    f.h().advance(0.5);
    // The fourth bank is tapped only when the pop-up has more than three buttons; with fewer, the
    // shot shows the pop-up with nothing picked.
    if (auto buttons = pay->bankButtons(); buttons.size() > 3) f.h().tap(*buttons[3]);
    f.h().advance(1);
});

// The friends'-help view is shown without logging in.
[[maybe_unused]] const bool helpPay = fixture::addShot("older-help-pay-view", [](fixture::ScreenFixture& f) {
    f.showTabBar();
    f.push(zt::routes::GoPayView.make());
    settle(f);
});

}  // namespace
