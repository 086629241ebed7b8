// The program's own containers: the tab bar with its four tabs, the progress box on a screen, and
// a toast over the tab bar.
#include "app/ZQViewController.h"
#include "common/KQActionManager.h"
#include "platform/ui/ProgressHud.h"
#include "program/fixture/Shot.h"

#include <memory>

namespace {

const fixture::Options kNoGateway{.gateway = false};

void buildTabBar(fixture::ScreenFixture& f) { f.showTabBar(); }

void buildProgressBox(fixture::ScreenFixture& f) {
    auto screen = std::make_shared<zt::ZQViewController>();
    screen->setTitle("项目详情");
    f.push(screen);
    screen->showHUDWithViewTitle(screen->view(), "正在加载");
    // Part-way through the dots' swell, so that they differ in size.
    f.h().advance(0.9);
}

void buildToast(fixture::ScreenFixture& f) {
    f.showTabBar();
    zt::KQActionManager::sharedInstance().showHUDWithTitleDetailText("网络连接失败，请重试！", std::nullopt);
    // Past the fade-in, well before the toast's hiding starts.
    static_assert(ui::ProgressHud::fadeDuration + 0.1 < zt::KQActionManager::hideDelay);
    f.h().advance(ui::ProgressHud::fadeDuration + 0.1);
}

[[maybe_unused]] const bool tabBarRegistered = fixture::addShot("app-tab-bar", buildTabBar, kNoGateway);
[[maybe_unused]] const bool progressBoxRegistered = fixture::addShot("app-progress-box", buildProgressBox, kNoGateway);
[[maybe_unused]] const bool toastRegistered = fixture::addShot("app-toast", buildToast, kNoGateway);

}  // namespace
