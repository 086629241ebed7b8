// The program's own containers: the tab bar with its four tabs, and the progress box on a screen.
#include "app/ZQTabBarController.h"
#include "app/ZQViewController.h"
#include "app/screens/registerAppScreens.h"
#include "platform/shell/shots/Shots.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"

#include <memory>

namespace shell::shots {
namespace {

void buildTabBar(Headless& h) {
    zt::registerAppScreens();
    auto tabs = std::make_shared<zt::ZQTabBarController>();
    ui::setRootViewController(*h.window(), tabs);
    h.runUntilIdle();
}

void buildProgressBox(Headless& h) {
    zt::registerAppScreens();
    auto tabs = std::make_shared<zt::ZQTabBarController>();
    ui::setRootViewController(*h.window(), tabs);
    auto screen = std::make_shared<zt::ZQViewController>();
    screen->setTitle("项目详情");
    screen->hidesBottomBarWhenPushed = true;
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(tabs->selectedViewController());
    stack->pushViewController(screen, false);
    h.runUntilIdle();
    screen->showHUDWithViewTitle(screen->view(), "正在加载");
    // Part-way through the dots' swell, so that they differ in size.
    h.advance(0.9);
}

[[maybe_unused]] const bool tabBarRegistered = add("app-tab-bar", buildTabBar);
[[maybe_unused]] const bool progressBoxRegistered = add("app-progress-box", buildProgressBox);

}  // namespace
}  // namespace shell::shots
