// The "我的众筹" tab against the sandbox: the verified sample user's holdings on the smallest and
// the default screen, the other sample user's empty list, and the redeem pop-up over the list.
#include "account/MyCroTableController.h"
#include "account/holdings/MyCroTableViewCell.h"
#include "account/holdings/RedemptionView.h"
#include "program/fixture/Shot.h"
#include "platform/gfx/Assets.h"

#include <memory>

namespace {

std::shared_ptr<zt::MyCroTableController> showHoldings(fixture::ScreenFixture& f, const fixture::User& user) {
    if (!f.logIn(user)) return nullptr;
    auto tabs = f.showTabBar();
    tabs->setSelectedIndex(1);
    f.h().runUntilIdle();
    auto screen = std::dynamic_pointer_cast<zt::MyCroTableController>(tabs->myCroTableController);
    if (!screen) return nullptr;
    f.waitUntil([&] { return !screen->loading(); }, 20, true);
    // The pictures of the cards on screen, as far as they come.
    const auto placeholder = gfx::Assets::named(zt::MyCroTableViewCell::placeholderPicture);
    f.waitUntil(
        [&] {
            for (const auto& cell : screen->tableView()->visibleCells()) {
                auto card = std::dynamic_pointer_cast<zt::MyCroTableViewCell>(cell);
                if (card && !card->croImageView()->imageURL().empty() && card->croImageView()->picture() == placeholder) {
                    return false;
                }
            }
            return true;
        },
        10);
    // Past the end of the pull-down's bounce.
    f.h().advance(1);
    return screen;
}

void buildHoldings(fixture::ScreenFixture& f) { showHoldings(f, fixture::verifiedUser()); }

void buildEmpty(fixture::ScreenFixture& f) { showHoldings(f, fixture::unverifiedUser()); }

void buildRedeem(fixture::ScreenFixture& f) {
    auto screen = showHoldings(f, fixture::verifiedUser());
    if (!screen || screen->datalist().empty()) return;
    screen->redemWithModel(screen->datalist().front());
    if (auto popup = std::dynamic_pointer_cast<zt::RedemptionView>(screen->popup())) {
        f.h().tap(*popup->leftBtn());
        f.h().tap(*popup->leftBtn());
    }
    f.h().runUntilIdle();
}

const fixture::Options kSmallest{.device = ui::DeviceProfile::phone320x480};
const fixture::Options kDefault{.device = ui::DeviceProfile::phone375x667};

[[maybe_unused]] const bool smallRegistered = fixture::addShot("account-holdings-320x480", buildHoldings, kSmallest);
[[maybe_unused]] const bool defaultRegistered = fixture::addShot("account-holdings-375x667", buildHoldings, kDefault);
[[maybe_unused]] const bool emptyRegistered = fixture::addShot("account-holdings-empty", buildEmpty, kDefault);
[[maybe_unused]] const bool redeemRegistered = fixture::addShot("account-redeem", buildRedeem, kDefault);

}  // namespace
