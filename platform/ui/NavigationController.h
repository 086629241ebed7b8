#pragma once
// A stack of screens with a navigation bar: push shows a new screen sliding in from the right, pop
// goes back. The bar shows the top screen's navigation item, with a back button (the "back" arrow
// and the title of the screen below, see NavigationBar) unless the top screen has a left item.
//
// Layout: the bar takes the top 64 points (status bar included); a screen's view fills the rest of
// the container. When the bar is translucent or hidden, screens' views fill the whole container and
// the bar lies over them.
//
// Inside a tab bar container, the tab bar is hidden while any screen above the stack's root asks
// for it (hidesBottomBarWhenPushed), and the container then takes the tab bar's room too.
//
// Appearance orders and timing are those documented in ViewController.h; an animated push or pop
// takes transitionDuration on the clock, during which the container takes no touches.

#include "platform/ui/Transition.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

namespace ui {

class NavigationBar;

class NavigationController : public ViewController {
public:
    static constexpr double transitionDuration = 0.35;

    NavigationController();
    // The root knows its container once the container is used: shown, given a parent, or pushed on.
    explicit NavigationController(std::shared_ptr<ViewController> root);
    ~NavigationController() override;

    // Refused (and logged) for a screen that is already in a stack or has another parent.
    virtual void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    // The screen taken off, or none when only the root is left.
    virtual std::shared_ptr<ViewController> popViewController(bool animated);
    // The screens taken off, bottom first.
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    // Nothing when the screen is not in the stack.
    std::vector<std::shared_ptr<ViewController>> popToViewController(const std::shared_ptr<ViewController>& controller,
                                                                     bool animated);

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    std::shared_ptr<ViewController> topViewController() const;
    // The top screen, or what the navigation controller presents modally.
    std::shared_ptr<ViewController> visibleViewController() const;

    // The bar (loads the view).
    std::shared_ptr<NavigationBar> navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated);

    // The root screen's tab item stands for the whole stack in a tab bar.
    std::shared_ptr<TabBarItem> tabBarItem() override;
    // Whether a screen above the root asks for the tab bar to be hidden.
    bool hidesBottomBar() const;

    // Where a screen's view goes in the container's view.
    gfx::Rect contentFrame() const;

    void loadView() override;
    std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;
    void didMoveToParentViewController(const std::shared_ptr<ViewController>& parent) override;

private:
    void linkStack();
    void popTo(std::size_t index, bool animated);
    void layoutContent();
    void updateBar();
    void updateTabBar();

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> bar_;
    std::shared_ptr<View> content_;
    bool barHidden_ = false;
    Transition transition_;
};

}  // namespace ui
