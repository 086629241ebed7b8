#pragma once
// Screens side by side behind a bar of tabs at the bottom; one is shown at a time. The first tab is
// selected at the start. Tapping a tab asks the delegate, switches, then tells the delegate;
// setting the selected tab from code switches without asking or telling. A switch sends the
// appearance calls at once (old.viewWillDisappear, new.viewWillAppear, old.viewDidDisappear,
// new.viewDidAppear) while the container is on screen, nothing while it is covered.
//
// Each tab's item is its screen's tabBarItem() (for a navigation stack, its root screen's). A
// selected screen's view fills the container above the tab bar, or the whole container while the
// tab bar is hidden (a navigation stack with a screen that hides the bottom bar).

#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

namespace ui {

class TabBar;
class TabBarController;

class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    // A tap on a tab that is not selected asks first; false keeps the present tab.
    virtual bool shouldSelectViewController(TabBarController& tabs, ViewController& controller) {
        (void)tabs;
        (void)controller;
        return true;
    }
    virtual void didSelectViewController(TabBarController& tabs, ViewController& controller) {
        (void)tabs;
        (void)controller;
    }
};

class TabBarController : public ViewController {
public:
    static constexpr std::size_t noSelection = static_cast<std::size_t>(-1);

    TabBarController();
    ~TabBarController() override;

    // Replaces the tabs; the selection stays on the same index when it still exists, else the first.
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers);
    // Adds a tab at the end.
    void addChildViewController(const std::shared_ptr<ViewController>& child) override;
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return childViewControllers(); }

    // noSelection while there are no tabs.
    std::size_t selectedIndex() const;
    // An index past the tabs is ignored.
    void setSelectedIndex(std::size_t index);
    std::shared_ptr<ViewController> selectedViewController() const;
    void setSelectedViewController(const std::shared_ptr<ViewController>& controller);

    // The bar (loads the view).
    std::shared_ptr<TabBar> tabBar();

    void setDelegate(std::weak_ptr<TabBarControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<TabBarControllerDelegate> delegate() const { return delegate_.lock(); }

    // Rebuilds the tabs from the screens' items (when a screen replaced its item).
    void tabItemsChanged();
    // Shows or hides the tab bar for the selected tab and lays out the content again.
    void updateTabBarVisibility();
    // Where the selected screen's view goes.
    gfx::Rect contentFrame() const;

    void loadView() override;
    std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;

private:
    void select(std::size_t index);
    void tapped(std::size_t index);
    void layoutContent();

    std::size_t selected_ = noSelection;
    std::shared_ptr<TabBar> tabBar_;
    std::weak_ptr<TabBarControllerDelegate> delegate_;
};

}  // namespace ui
