#pragma once
// The window's root once start-up is done: four tabs, each a navigation stack whose root is one of
// the main screens of the other subsystems ("首页", "我的众筹", "亲友助力", "我的"), in a dark bar
// with yellow selected titles. Two more screens (the community feed and the consignment list) are
// created and kept but get no tab.
//
// The six screens come from their routes (app/Routes.h); each is created once,
// when the container's view loads.

#include "platform/gfx/Color.h"
#include "platform/ui/TabBarController.h"

#include <memory>
#include <string>

namespace zt {

class ZQTabBarController : public ui::TabBarController {
public:
    static constexpr gfx::Color barTint() { return gfx::Color::rgb(45, 45, 45); }
    static constexpr gfx::Color highlightedTitleColor() { return gfx::Color::rgb(253, 212, 14); }

    ZQTabBarController();
    ~ZQTabBarController() override;

    std::shared_ptr<ui::ViewController> homeController;
    std::shared_ptr<ui::ViewController> myCroTableController;
    std::shared_ptr<ui::ViewController> friendViewController;
    std::shared_ptr<ui::ViewController> myViewController;
    std::shared_ptr<ui::ViewController> youthViewController;
    std::shared_ptr<ui::ViewController> sellingViewController;

    void viewDidLoad() override;

    // Creates each screen whose field is empty, then gives each of the four tab screens its tab,
    // unless it already has one here, so that a second call changes nothing.
    void setupAllChildViewController();
    // Titles the screen, gives its tab item the picture (tinted by the bar) and the selected picture
    // (in its own colours) and the yellow highlighted title, and adds it as the next tab inside a new
    // navigation stack.
    void setupOneChildViewControllerImageSelectedImageTitle(const std::shared_ptr<ui::ViewController>& controller,
                                                            const std::string& image,
                                                            const std::string& selectedImage,
                                                            const std::string& title);

private:
    bool hasTabFor(const ui::ViewController& controller) const;
};

}  // namespace zt
