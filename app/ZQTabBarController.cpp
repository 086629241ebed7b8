/*
 * Builds the tab container: when its view loads it tints the bar, then setupAllChildViewController
 * fills the six screen fields from their routes and hands the four tab screens, one by one, to
 * setupOneChildViewControllerImageSelectedImageTitle. That method wraps each screen in its own new
 * ZQNavigationController. hasTabFor is the check that lets the setup run again without adding a
 * duplicate tab.
 */
#include "app/ZQTabBarController.h"

#include "app/Routes.h"
#include "app/ImageImage.h"
#include "app/ZQNavigationController.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarItem.h"

namespace zt {

ZQTabBarController::ZQTabBarController() = default;

ZQTabBarController::~ZQTabBarController() = default;

void ZQTabBarController::viewDidLoad() {
    ui::TabBarController::viewDidLoad();
    ui::TabBar::appearance().barTintColor = barTint();
    // The appearance reaches bars made later; this one exists already.
    tabBar()->setBarTintColor(barTint());
    // The bar's background gets the same dark grey (45, 45, 45) as its tint.
    tabBar()->setBackgroundColor(barTint());
    setupAllChildViewController();
}

// A tab belongs to the screen when the tab is the screen itself, or is a navigation stack whose
// root (first controller) is the screen; a screen pushed deeper inside a stack does not count.
bool ZQTabBarController::hasTabFor(const ui::ViewController& controller) const {
    for (const auto& tab : viewControllers()) {
        if (tab.get() == &controller) return true;
        auto stack = std::dynamic_pointer_cast<ui::NavigationController>(tab);
        // Emptiness is checked first because front() on an empty list is undefined.
        if (stack && !stack->viewControllers().empty() && stack->viewControllers().front().get() == &controller) return true;
    }
    return false;
}

void ZQTabBarController::setupAllChildViewController() {
    // The field is taken by reference, so the new screen is stored in the member; a field that is
    // already set is left as it is and never replaced.
    const auto ensure = [](std::shared_ptr<ui::ViewController>& field, const Route<>& route) {
        if (!field) field = route.make();
    };
    ensure(homeController, routes::HomeViewController);
    ensure(myCroTableController, routes::MyCroTableController);
    ensure(friendViewController, routes::FriendViewController);
    ensure(myViewController, routes::MyViewController);
    ensure(youthViewController, routes::YouthViewController);
    ensure(sellingViewController, routes::SellingViewController);

    // The order of these four calls is the tab order, since each call adds the next child.
    setupOneChildViewControllerImageSelectedImageTitle(homeController, "首页a", "首页", "首页");
    setupOneChildViewControllerImageSelectedImageTitle(myCroTableController, "我的众筹", "我的众筹点击", "我的众筹");
    setupOneChildViewControllerImageSelectedImageTitle(friendViewController, "朋友担保", "朋友担保点击", "亲友助力");
    setupOneChildViewControllerImageSelectedImageTitle(myViewController, "寄售平台", "寄售平台点击", "我的");
}

void ZQTabBarController::setupOneChildViewControllerImageSelectedImageTitle(
    const std::shared_ptr<ui::ViewController>& controller, const std::string& image, const std::string& selectedImage,
    const std::string& title) {
    // Moving a screen that already has its tab into a new stack would leave an empty tab behind.
    if (!controller || hasTabFor(*controller)) return;
    controller->setTitle(title);
    auto item = controller->tabBarItem();
    item->setImage(gfx::Assets::named(image));
    // Only the selected picture is loaded in original mode; the plain one comes straight from the
    // assets, so the bar tints it.
    item->setSelectedImage(ImageImage::imageWithOriginalMode(selectedImage));
    // Only the highlighted state gets a title colour; the pair's second entry is left unset.
    item->setTitleTextAttributes({highlightedTitleColor(), std::nullopt}, ui::ControlState::highlighted);
    // The screen becomes the root of the new stack, and that root is what hasTabFor looks for on a
    // later call.
    addChildViewController(std::make_shared<ZQNavigationController>(controller));
}

}  // namespace zt
