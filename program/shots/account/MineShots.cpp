// The "我的" tab and the screens it opens, against the sandbox: the tab logged in and out, the
// log-out question, the account summary, withdrawal (as it opens, over the balance, without a
// card), the trades and the settings.
#include "account/MyViewController.h"
#include "account/settings/SettingViewController.h"
#include "account/trades/MyTradeViewController.h"
#include "account/wallet/MyUserAccountViewController.h"
#include "account/wallet/WithdrawalViewController.h"
#include "program/fixture/Shot.h"

#include <memory>
#include <string_view>

namespace {

// Index passed to setSelectedIndex for the "我的" tab.
constexpr std::size_t kMineTab = 3;

// A null user stays logged out; the result is null when logging in fails or the tab's screen is of
// another type.
std::shared_ptr<zt::MyViewController> showMine(fixture::ScreenFixture& f, const fixture::User* user) {
    if (user && !f.logIn(*user)) return nullptr;
    auto tabs = f.showTabBar();
    tabs->setSelectedIndex(kMineTab);
    f.h().runUntilIdle();
    auto screen = std::dynamic_pointer_cast<zt::MyViewController>(tabs->myViewController);
    // The head picture, as far as it comes.
    f.waitUntil([&] { return false; }, 1);
    f.h().runUntilIdle();
    return screen;
}

std::shared_ptr<zt::MyUserAccountViewController> showAccount(fixture::ScreenFixture& f, const fixture::User& user) {
    // tapText fails when the text is not on screen, and the shot then ends with a null account.
    if (!showMine(f, &user) || !f.tapText("我的账户")) return nullptr;
    f.h().advance(0.6);
    auto account = std::dynamic_pointer_cast<zt::MyUserAccountViewController>(f.selectedStack()->topViewController());
    // Waits up to 20 for the account model to arrive and loading to end.
    if (account) f.waitUntil([&] { return account->model.has_value() && !account->loading(); }, 20, true);
    f.waitUntil([&] { return false; }, 1);
    f.h().advance(1);
    return account;
}

std::shared_ptr<zt::WithdrawalViewController> showWithdrawal(fixture::ScreenFixture& f, const fixture::User& user,
                                                             std::string_view amount) {
    auto account = showAccount(f, user);
    if (!account) return nullptr;
    // Taps the withdrawal button of the account view.
    f.h().tap(*account->myaccoutnView()->tixianbtn());
    f.h().advance(0.6);
    auto withdrawal = std::dynamic_pointer_cast<zt::WithdrawalViewController>(f.selectedStack()->topViewController());
    // Typed into whatever field has focus after the push; an empty amount types nothing.
    if (withdrawal && !amount.empty()) f.h().type(amount);
    f.h().runUntilIdle();
    return withdrawal;
}

// Built once at static initialisation, so the shot lambdas can pass their addresses.
const fixture::User kVerified = fixture::verifiedUser();
const fixture::User kUnverified = fixture::unverifiedUser();

[[maybe_unused]] const bool loggedOut = fixture::addShot("mine-logged-out", [](fixture::ScreenFixture& f) {
    showMine(f, nullptr);
});
[[maybe_unused]] const bool loggedIn = fixture::addShot("mine-logged-in", [](fixture::ScreenFixture& f) {
    showMine(f, &kVerified);
});
[[maybe_unused]] const bool loggedInSmall = fixture::addShot(
    "mine-logged-in-320x480", [](fixture::ScreenFixture& f) { showMine(f, &kVerified); },
    {.device = ui::DeviceProfile::phone320x480});
[[maybe_unused]] const bool logOut = fixture::addShot("mine-log-out-alert", [](fixture::ScreenFixture& f) {
    if (!showMine(f, &kVerified)) return;
    f.tapText("退出登陆");
    f.h().advance(0.5);
});
[[maybe_unused]] const bool account = fixture::addShot("mine-account", [](fixture::ScreenFixture& f) {
    showAccount(f, kVerified);
});
[[maybe_unused]] const bool withdrawal = fixture::addShot("mine-withdrawal", [](fixture::ScreenFixture& f) {
    showWithdrawal(f, kVerified, "100");
});
[[maybe_unused]] const bool withdrawalOver = fixture::addShot("mine-withdrawal-over", [](fixture::ScreenFixture& f) {
    // An amount for the shot named as going over the balance.
    showWithdrawal(f, kVerified, "1200.01");
});
[[maybe_unused]] const bool withdrawalNoCard = fixture::addShot("mine-withdrawal-no-card", [](fixture::ScreenFixture& f) {
    // The unverified user, with nothing typed, for the case without a card.
    showWithdrawal(f, kUnverified, "");
});
[[maybe_unused]] const bool trades = fixture::addShot("mine-trades", [](fixture::ScreenFixture& f) {
    if (!showMine(f, &kVerified) || !f.tapText("我的交易")) return;
    f.h().advance(0.6);
    auto screen = std::dynamic_pointer_cast<zt::MyTradeViewController>(f.selectedStack()->topViewController());
    // Waits up to 20 until the trades have loaded and the list is not empty.
    if (screen) f.waitUntil([&] { return !screen->loading() && !screen->dataList().empty(); }, 20, true);
    f.h().advance(1);
});
[[maybe_unused]] const bool settings = fixture::addShot("mine-settings", [](fixture::ScreenFixture& f) {
    if (!showMine(f, &kVerified)) return;
    // Waits the full 2 before tapping settings, since the condition never holds.
    f.waitUntil([&] { return false; }, 2);
    f.tapText("设置");
    f.h().advance(0.6);
});

}  // namespace
