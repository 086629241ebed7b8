/*
 * Navigation controller whose constructors both apply the app's navigation-bar appearance (bar
 * tint, white tint and title, status-bar background) once per process. Its back and more actions
 * log their name before popping one screen or going back to the root.
 */
#include "app/ZQNavigationController.h"

#include "platform/foundation/Log.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/NavigationBar.h"

#include <mutex>

namespace zt {

ZQNavigationController::ZQNavigationController() { initialize(); }

ZQNavigationController::ZQNavigationController(std::shared_ptr<ui::ViewController> root)
    : ui::NavigationController(std::move(root)) {
    // The bar is made when the view loads, so the appearance set here still reaches it.
    initialize();
}

void ZQNavigationController::initialize() {
    static std::once_flag once;
    // call_once applies the shared appearance once; later controllers rely on what the first one
    // set.
    std::call_once(once, [] {
        auto& appearance = ui::NavigationBar::appearance();
        appearance.barTintColor = barTint();
        appearance.tintColor = gfx::Color::white();
        appearance.titleTextAttributes.color = gfx::Color::white();
        appearance.backgroundImage = gfx::Assets::named("状态栏");
    });
}

void ZQNavigationController::back() {
    fnd::log("{}", __func__);
    popViewController(true);
}

void ZQNavigationController::more() {
    fnd::log("{}", __func__);
    popToRootViewController(true);
}

}  // namespace zt
