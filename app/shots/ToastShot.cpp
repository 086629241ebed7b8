// A toast over the tab bar screen, caught while it is fully shown and before it hides itself.
#include "app/ZQTabBarController.h"
#include "app/screens/registerAppScreens.h"
#include "common/KQActionManager.h"
#include "platform/shell/shots/Shots.h"
#include "platform/ui/Application.h"
#include "platform/ui/ProgressHud.h"

#include <memory>

namespace shell::shots {
namespace {

void buildToast(Headless& h) {
    zt::registerAppScreens();
    auto tabs = std::make_shared<zt::ZQTabBarController>();
    ui::setRootViewController(*h.window(), tabs);
    h.runUntilIdle();
    zt::KQActionManager::sharedInstance().showHUDWithTitleDetailText("网络连接失败，请重试！", std::nullopt);
    // Past the fade-in, well before the toast's hiding starts.
    static_assert(ui::ProgressHud::fadeDuration + 0.1 < zt::KQActionManager::hideDelay);
    h.advance(ui::ProgressHud::fadeDuration + 0.1);
}

[[maybe_unused]] const bool toastRegistered = add("app-toast", buildToast);

}  // namespace
}  // namespace shell::shots
