// The invitation page and the friend picker against the sandbox, logged in as the verified sample
// user: the share grid on the narrow and the default screen, the share kit's preview of a WeChat
// post, the SMS composer, and the picker with no friend marked and with two marked.
#include "app/Routes.h"
#include "program/fixture/Shot.h"
#include "friends/invite/ShareViewController.h"
#include "friends/invite/ZhuliFriendCell.h"
#include "friends/invite/ZhuliFriendViewController.h"
#include "platform/kits/ShareKit.h"
#include "net/GatewayCall.h"
#include "net/Services.h"

#include <memory>

namespace {

// The newest project in progress of the home list.
zt::CrowdDetailInfoModel openProject(fixture::ScreenFixture& f) {
    zt::CrowdDetailInfoModel project;
    bool done = false;
    auto ticket = zt::GatewayCall(zt::services::chiphome)
                      .value("pageStart", "1")
                      .value("pageSize", "30")
                      .send(zt::rawReply,
                            [&](const nlohmann::json& reply) {
                                for (const auto& row : reply["result"]) {
                                    if (row.value("status", "") != "3") continue;
                                    zt::fillByKey(project, row);
                                    break;
                                }
                                done = true;
                            });
    f.waitUntil([&] { return done; });
    return project;
}

std::shared_ptr<zt::ShareViewController> showShare(fixture::ScreenFixture& f) {
    if (!f.logIn(fixture::verifiedUser())) return nullptr;
    f.showTabBar();
    auto screen = std::dynamic_pointer_cast<zt::ShareViewController>(
        zt::routes::ShareViewController.make(openProject(f)));
    if (!screen) return nullptr;
    f.push(screen);
    f.h().advance(1);
    return screen;
}

void tapTarget(fixture::ScreenFixture& f, zt::ShareViewController& screen, int index) {
    screen.collectionView()->layoutIfNeeded();
    if (auto cell = screen.collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(index, 0))) f.h().tap(*cell);
    f.h().advance(1);  // past the sheet's slide
}

void showPicker(fixture::ScreenFixture& f, bool mark) {
    auto share = showShare(f);
    if (!share) return;
    share->chooseFriend();
    f.h().advance(1);
    auto picker = std::dynamic_pointer_cast<zt::ZhuliFriendViewController>(f.selectedStack()->topViewController());
    if (!picker) return;
    f.waitUntil([&] { return !picker->picker().loading(); }, 20, true);
    f.h().advance(1);
    if (mark) {
        for (int row : {0, 2}) {
            auto cell = std::dynamic_pointer_cast<zt::ZhuliFriendCell>(
                picker->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
            if (cell) f.h().tap(*cell->supportBtn());
        }
        f.h().advance(0.2);
    }
}

[[maybe_unused]] const bool gridNarrow = fixture::addShot(
    "invite-share-320x568", [](fixture::ScreenFixture& f) { showShare(f); },
    {.device = ui::DeviceProfile::phone320x568});
[[maybe_unused]] const bool gridDefault = fixture::addShot(
    "invite-share-375x667", [](fixture::ScreenFixture& f) { showShare(f); },
    {.device = ui::DeviceProfile::phone375x667});
[[maybe_unused]] const bool preview = fixture::addShot("invite-share-preview", [](fixture::ScreenFixture& f) {
    // The stand-in kit, whose preview shows what a post would send.
    kits::ShareKit::setShared(std::make_shared<kits::StandInShareKit>());
    if (auto screen = showShare(f)) tapTarget(f, *screen, zt::ShareViewController::weChatFriends);
});
[[maybe_unused]] const bool sms = fixture::addShot("invite-share-sms", [](fixture::ScreenFixture& f) {
    if (auto screen = showShare(f)) tapTarget(f, *screen, zt::ShareViewController::sms);
});
[[maybe_unused]] const bool pickerOff =
    fixture::addShot("invite-picker", [](fixture::ScreenFixture& f) { showPicker(f, false); });
[[maybe_unused]] const bool pickerOn =
    fixture::addShot("invite-picker-marked", [](fixture::ScreenFixture& f) { showPicker(f, true); });

}  // namespace
