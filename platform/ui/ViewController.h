#pragma once
// A screen: it owns a view that is built on first use and is told when that view comes onto the
// screen and leaves it. Containers (navigation, tab bar) and modal presentation are built on it.
//
// Ownership. View controllers are held by std::shared_ptr (create with std::make_shared). A parent
// owns its children, a presenting screen owns the screen it presents, a screen owns its view; the
// way back (parent, presenting screen, the view's owner) is weak.
//
// Appearance. Each screen goes disappeared -> appearing (viewWillAppear) -> appeared (viewDidAppear)
// -> disappearing (viewWillDisappear) -> disappeared (viewDidDisappear); a call that would repeat the
// state it is in is not sent. A container passes its own appearance on to the children that are
// visible in it (the top of a navigation stack, the selected tab), parent first, and a child that
// became visible while its container was appearing gets both calls when the container has appeared.
// Changes inside a container that is not on screen (a push or a tab switch while a full-screen
// modal covers it) send nothing; the screen that is visible when the container comes back is the
// one told.
//
// The orders sent, old = the screen that leaves, new = the one that comes:
//   push, pop, pop to a screen, tab switch:  old.viewWillDisappear, new.viewWillAppear, then
//                                            old.viewDidDisappear, new.viewDidAppear
//   present:                                 presenter.viewWillDisappear, presented.viewWillAppear,
//                                            then presented.viewDidAppear, presenter.viewDidDisappear
//   dismiss:                                 presented.viewWillDisappear, presenter.viewWillAppear,
//                                            then presenter.viewDidAppear, presented.viewDidDisappear
// The "did" half comes when the transition ends: an animated push or pop after 0.35 s on the clock,
// an animated present or dismiss after 0.3 s; without animation at the next pass of the main run
// loop. While a modal screen slides the window takes no touches. A tab switch and a window's root
// change are sent at once. A new transition in the same
// container (or a new present or dismiss) first ends the one still running.
//
// Modal presentation is full screen. The screen that presents is the top-most ancestor of the
// caller (so a screen in a navigation stack in a tab bar presents from the tab bar, as the phone
// platform does); its view is hidden while the modal covers it. A screen that already presents
// cannot present another one: the request is refused and logged, and its completion never runs.
// Dismissing from the presented screen (or any screen inside it) closes it; dismissing from a
// screen that presents closes everything it presents, the top-most one sliding away. With nothing
// to close, the completion still runs, at the next pass of the main loop.

#include "platform/gfx/Geometry.h"
#include "platform/ui/Responder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class View;
class Window;
class NavigationItem;
class NavigationController;
class TabBarItem;
class TabBarController;

enum class AppearanceState { disappeared, appearing, appeared, disappearing };

class ViewController : public Responder {
public:
    // Seconds of the modal slide up and down.
    static constexpr double modalTransitionDuration = 0.3;

    ViewController();
    // Derived screens may log their own end here ("页面销毁了" and the like).
    ~ViewController() override;

    // --- The view ---
    // Loads the view on first use: loadView(), then viewDidLoad() once.
    std::shared_ptr<View> view();
    bool isViewLoaded() const { return view_ != nullptr; }
    // Replaces the view (for loadView overrides, or to drop it).
    void setView(std::shared_ptr<View> view);
    // Builds the view; the base makes a plain white view the size of the main screen.
    virtual void loadView();
    virtual void viewDidLoad() {}

    // --- Appearance (see the top of this file) ---
    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated) { (void)animated; }
    AppearanceState appearanceState() const { return appearance_; }
    // Sent by Application::simulateMemoryWarning to every screen that is shown or kept.
    virtual void didReceiveMemoryWarning() {}

    // --- Title and items ---
    const std::string& title() const { return title_; }
    // Also the navigation item's title and the tab item's title, so a tab follows its screen's title.
    virtual void setTitle(std::string title);
    // Made on first use, with the screen's title.
    std::shared_ptr<NavigationItem> navigationItem();
    virtual std::shared_ptr<TabBarItem> tabBarItem();
    void setTabBarItem(std::shared_ptr<TabBarItem> item);
    // The tab bar stays hidden while a screen that asks for it is pushed above a tab's root.
    bool hidesBottomBarWhenPushed = false;

    // --- Family ---
    std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    // Containers call these; a child that has another parent leaves it first.
    virtual void addChildViewController(const std::shared_ptr<ViewController>& child);
    void removeFromParentViewController();
    // Told after addChildViewController made this screen a child of `parent`.
    virtual void didMoveToParentViewController(const std::shared_ptr<ViewController>& parent) { (void)parent; }
    // The nearest container of that kind among the ancestors.
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<TabBarController> tabBarController() const;

    // --- Modal presentation ---
    void presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                               std::function<void()> completion = {});
    void dismissViewController(bool animated, std::function<void()> completion = {});
    // What this screen (through its top-most ancestor) presents, and who presents it.
    std::shared_ptr<ViewController> presentedViewController() const;
    std::shared_ptr<ViewController> presentingViewController() const;

    // Touches the view does not handle go to the view's superview.
    std::shared_ptr<Responder> nextResponder() const override;

    // --- For containers and the application ---
    // Moves the appearance state and sends the call, then passes it on to childrenForAppearance().
    void beginAppearanceTransition(bool appearing, bool animated);
    // Completes the half begun; children that became visible meanwhile get both calls.
    void endAppearanceTransition();
    // Brings a screen that leaves without a transition to the disappeared state, sending what is
    // missing.
    void leaveScreenAtOnce();
    // The children whose views are visible in this screen's view; the base answers every child
    // whose view lies in this view.
    virtual std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const;
    // The top-most ancestor (this screen when it has no parent).
    std::shared_ptr<ViewController> rootAncestor();
    // Ends any present or dismiss still running (its callbacks and completion run now).
    static void finishModalTransitions();

protected:
    Window* responderWindow() const override;
    bool hasOwnTabBarItem() const { return tabBarItem_ != nullptr; }

private:
    void dismissPresentedFrom(bool animated, std::function<void()> completion);

    std::shared_ptr<View> view_;
    bool loadingView_ = false;
    std::string title_;
    std::shared_ptr<NavigationItem> navigationItem_;
    std::shared_ptr<TabBarItem> tabBarItem_;
    std::weak_ptr<ViewController> parent_;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    AppearanceState appearance_ = AppearanceState::disappeared;
    bool appearanceAnimated_ = false;
};

}  // namespace ui
