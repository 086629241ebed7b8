/*
 * Runs the base load, then tints the enclosing tab controller's tab bar white; does nothing when
 * there is no tab controller.
 */
#include "app/GKZViewController.h"

#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"

namespace zt {

void GKZViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    if (auto tabs = tabBarController()) tabs->tabBar()->setTintColor(gfx::Color::white());
}

}  // namespace zt
