/*
 * Implements the screen object: a view built on first use, weak links to a parent and strong links
 * to children, an appearance state machine, and full-screen modal presentation. Present and
 * dismiss work on the caller's top-most ancestor: they attach or detach the presented view in the
 * window, begin the appearance halves on both screens, and hand the closing work to one shared
 * Transition. That closing work runs when the slide animation completes, or at the next pass when
 * there is no slide. Each present or dismiss first finishes the transition still running.
 * endAppearanceTransition only acts on a screen left appearing or disappearing by
 * beginAppearanceTransition.
 */
#include "platform/ui/ViewController.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/Transition.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {
namespace {

// Only one present or dismiss runs at a time, whoever started it.
Transition& modalTransition() {
    // Function-local static built on the first call; every view controller shares this one
    // instance.
    static Transition transition;
    return transition;
}

}  // namespace

ViewController::ViewController() = default;

ViewController::~ViewController() {
    // Clears each child's back link so a child that is still held elsewhere reports no parent.
    for (auto& child : children_) child->parent_.reset();
}

std::shared_ptr<View> ViewController::view() {
    // loadingView_ stops a view() call made from inside loadView from loading again; that call
    // gets the view as set so far. It is cleared before viewDidLoad, so viewDidLoad sees the
    // finished view.
    if (!view_ && !loadingView_) {
        loadingView_ = true;
        loadView();
        // An override of loadView that sets no view gets a plain view the size of the main screen,
        // without the white background the base loadView adds.
        if (!view_) setView(View::create(Screen::main().bounds()));
        loadingView_ = false;
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
    // Setting the same view again returns early, so its owner link is not cleared and set again.
    if (view_ == view) return;
    if (view_) view_->setOwningResponder({});
    view_ = std::move(view);
    // weak_from_this is empty when this controller is not held by a std::shared_ptr, and then the
    // view has no owning responder.
    if (view_) view_->setOwningResponder(weak_from_this());
}

void ViewController::loadView() {
    auto v = View::create(Screen::main().bounds());
    v->setBackgroundColor(gfx::Color::white());
    setView(std::move(v));
}

void ViewController::setTitle(std::string title) {
    title_ = std::move(title);
    // navigationItem() and tabBarItem() create their items on demand, so setting a title makes
    // both exist.
    navigationItem()->setTitle(title_);
    tabBarItem()->setTitle(title_);
}

std::shared_ptr<NavigationItem> ViewController::navigationItem() {
    if (!navigationItem_) navigationItem_ = std::make_shared<NavigationItem>(title_);
    return navigationItem_;
}

std::shared_ptr<TabBarItem> ViewController::tabBarItem() {
    if (!tabBarItem_) {
        tabBarItem_ = std::make_shared<TabBarItem>();
        tabBarItem_->setTitle(title_);
    }
    return tabBarItem_;
}

void ViewController::setTabBarItem(std::shared_ptr<TabBarItem> item) {
    tabBarItem_ = std::move(item);
    // The nearest tab bar ancestor, if any, is told so it can show the new item.
    if (auto tabs = tabBarController()) tabs->tabItemsChanged();
}

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
    if (!child || child.get() == this) return;
    // Re-adding an existing child is a no-op and keeps its place in children_.
    if (child->parent_.lock().get() == this) return;
    child->removeFromParentViewController();
    children_.push_back(child);
    auto self = sharedAs<ViewController>();
    child->parent_ = self;
    child->didMoveToParentViewController(self);
}

void ViewController::removeFromParentViewController() {
    auto parent = parent_.lock();
    parent_.reset();
    if (!parent) return;
    // The parent's entry may be the last owner of this controller; keep holds it alive until
    // erase_if returns.
    auto keep = sharedAs<ViewController>();
    std::erase_if(parent->children_, [this](const auto& c) { return c.get() == this; });
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    // The nearest container wins: for a navigation controller inside another one, the inner one is
    // returned.
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) {
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(p)) return nav;
    }
    return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) {
        if (auto tabs = std::dynamic_pointer_cast<TabBarController>(p)) return tabs;
    }
    return nullptr;
}

std::shared_ptr<ViewController> ViewController::rootAncestor() {
    auto top = sharedAs<ViewController>();
    // For a screen in a navigation stack in a tab bar, the loop climbs twice and returns the tab
    // bar.
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) top = p;
    return top;
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const {
    auto self = const_cast<ViewController*>(this)->rootAncestor();
    // Modal links live on the top-most ancestor, so every screen inside a container reports the
    // same presented screen.
    return self ? self->presented_ : presented_;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
    auto self = const_cast<ViewController*>(this)->rootAncestor();
    return self ? self->presenting_.lock() : presenting_.lock();
}

std::shared_ptr<Responder> ViewController::nextResponder() const {
    // Without a view or a superview the responder chain ends here.
    if (view_) {
        if (auto sv = view_->superview()) return sv;
    }
    return nullptr;
}

Window* ViewController::responderWindow() const { return view_ ? view_->windowPtr() : nullptr; }

// --- Appearance ---

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    // The hooks may drop the last owner of this controller; the lock keeps it alive while the
    // children are visited.
    auto keep = weak_from_this().lock();
    if (appearing) {
        // A repeated request returns before the loop, so the children are not told again either.
        if (appearance_ == AppearanceState::appeared || appearance_ == AppearanceState::appearing) return;
        appearance_ = AppearanceState::appearing;
        appearanceAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearance_ == AppearanceState::disappeared || appearance_ == AppearanceState::disappearing) return;
        appearance_ = AppearanceState::disappearing;
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
    }
    for (auto& child : childrenForAppearance()) child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
    auto keep = weak_from_this().lock();
    const bool animated = appearanceAnimated_;
    if (appearance_ == AppearanceState::appearing) {
        appearance_ = AppearanceState::appeared;
        viewDidAppear(animated);
        for (auto& child : childrenForAppearance()) {
            // A child that became visible after the begin call was never told viewWillAppear. It
            // gets beginAppearanceTransition and then endAppearanceTransition; a child already
            // begun only gets the end.
            if (child->appearance_ == AppearanceState::appeared) continue;
            if (child->appearance_ != AppearanceState::appearing) child->beginAppearanceTransition(true, animated);
            child->endAppearanceTransition();
        }
    } else if (appearance_ == AppearanceState::disappearing) {
        appearance_ = AppearanceState::disappeared;
        viewDidDisappear(animated);
        for (auto& child : childrenForAppearance()) {
            if (child->appearance_ == AppearanceState::disappeared) continue;
            if (child->appearance_ != AppearanceState::disappearing) child->beginAppearanceTransition(false, animated);
            child->endAppearanceTransition();
        }
    }
}

void ViewController::leaveScreenAtOnce() {
    // From appearing, begin switches to disappearing and sends viewWillDisappear, then end sends
    // viewDidDisappear. From disappearing, begin returns early and end sends only the missing
    // viewDidDisappear.
    if (appearance_ == AppearanceState::disappeared) return;
    beginAppearanceTransition(false, false);
    endAppearanceTransition();
}

std::vector<std::shared_ptr<ViewController>> ViewController::childrenForAppearance() const {
    std::vector<std::shared_ptr<ViewController>> visible;
    if (!view_) return visible;
    for (const auto& child : children_) {
        // isDescendantOfView is also true for the view itself, so a child sharing this view is
        // excluded.
        if (child->view_ && child->view_.get() != view_.get() && child->view_->isDescendantOfView(view_.get()))
            visible.push_back(child);
    }
    return visible;
}

// --- Modal presentation ---

void ViewController::finishModalTransitions() { modalTransition().finish(); }

void ViewController::presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                                           std::function<void()> completion) {
    if (!controller) return;
    // Ending a running present or dismiss first makes presented_ and presenting_ current before
    // the checks below.
    modalTransition().finish();
    auto host = rootAncestor();
    if (host->presented_) {
        fnd::log("ui: refused to present a screen from a screen that already presents one");
        return;
    }
    // A screen that has a parent, is already presented, or is the host itself cannot be presented.
    if (controller->parent_.lock() || controller->presenting_.lock() || controller.get() == host.get()) {
        fnd::log("ui: refused to present a screen that is already shown elsewhere");
        return;
    }
    std::shared_ptr<Window> window = host->view_ ? host->view_->window() : nullptr;
    if (!window) {
        fnd::log("ui: refused to present from a screen whose view is not in a window");
        return;
    }

    // Links are set before view() loads, so the presented screen's viewDidLoad can already see its
    // presenter.
    host->presented_ = controller;
    controller->presenting_ = host;
    auto view = controller->view();
    const gfx::Rect bounds = window->bounds();
    // Placement jumps without animation. An animated present starts one window height below the
    // window, e.g. bounds 0,0,320,568 start at y 568.
    Animation::performWithoutAnimation([&] {
        view->setFrame(animated ? bounds.offset(0, bounds.height()) : bounds);
        view->setAutoresizingMask(AutoresizingMask::flexibleSize);
        window->addSubview(view);
    });

    // Presenter's viewWillDisappear comes before the presented screen's viewWillAppear; the
    // completion below sends the did calls in the reverse order.
    host->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);

    // Touches wait until the slide is over.
    std::weak_ptr<Window> weakWindow = window;
    // Touches are turned off only for a slide, but the completion always turns them back on.
    if (animated) window->setUserInteractionEnabled(false);
    auto& transition = modalTransition();
    transition.begin([host, controller, weakWindow, completion = std::move(completion)] {
        if (auto w = weakWindow.lock()) w->setUserInteractionEnabled(true);
        controller->endAppearanceTransition();
        host->endAppearanceTransition();
        // Nothing of the covered screen shows or takes touches while the modal is up.
        if (host->presented_ == controller && host->view_) host->view_->setHidden(true);
        if (completion) completion();
    });
    if (animated) {
        View::animate(modalTransitionDuration, AnimationOptions{0, AnimationCurve::easeOut},
                      [&] { view->setFrame(bounds); }, transition.completion());
    } else {
        // Without animation both "did" calls and the completion wait for the next run loop pass.
        transition.finishAtNextPass();
    }
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    modalTransition().finish();
    auto host = rootAncestor();
    // A host that presents closes everything above it; a host that is itself presented asks its
    // presenter to close it.
    if (host->presented_) {
        host->dismissPresentedFrom(animated, std::move(completion));
    } else if (auto presenting = host->presenting_.lock()) {
        presenting->dismissPresentedFrom(animated, std::move(completion));
    } else if (completion) {
        // Nothing to close: the caller still hears that nothing is up any more.
        fnd::RunLoop::main().post(std::move(completion));
    }
}

void ViewController::dismissPresentedFrom(bool animated, std::function<void()> completion) {
    auto self = sharedAs<ViewController>();
    std::vector<std::shared_ptr<ViewController>> chain;
    // Example: A presents B, B presents C. Called on A, chain is [B, C] and top is C.
    for (auto p = presented_; p; p = p->presented_) chain.push_back(p);
    if (chain.empty()) return;
    auto top = chain.back();

    // The presenter's view is shown again before the slide, so it is visible beneath the top
    // screen.
    if (view_) view_->setHidden(false);
    // The screens between this one and the top one are covered already: they go at once.
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        // In the example, B sends any missing disappear calls and its view leaves the window at
        // once.
        chain[i]->leaveScreenAtOnce();
        if (chain[i]->view_) chain[i]->view_->removeFromSuperview();
    }

    top->beginAppearanceTransition(false, animated);
    beginAppearanceTransition(true, animated);

    auto topView = top->view_;
    // Without a superview there is nothing to slide, so the dismissal completes at the next pass.
    const bool slide = animated && topView && topView->superview();
    std::weak_ptr<Window> weakWindow = topView ? topView->window() : nullptr;
    if (auto w = weakWindow.lock(); w && slide) w->setUserInteractionEnabled(false);
    auto& transition = modalTransition();
    // The lambda's copy of chain keeps every closed screen alive until the completion has run.
    transition.begin([self, chain, top, weakWindow, completion = std::move(completion)] {
        if (auto w = weakWindow.lock()) w->setUserInteractionEnabled(true);
        if (top->view_) top->view_->removeFromSuperview();
        self->endAppearanceTransition();
        top->endAppearanceTransition();
        // Every screen in the chain loses both its modal links, and then this screen's presented_
        // is cleared as well.
        for (auto& c : chain) {
            c->presenting_.reset();
            c->presented_.reset();
        }
        self->presented_.reset();
        if (completion) completion();
    });
    if (slide) {
        // The top view slides down by its superview's height, ending just below it.
        const gfx::Rect bounds = topView->superview()->bounds();
        View::animate(modalTransitionDuration, AnimationOptions{0, AnimationCurve::easeIn},
                      [&] { topView->setFrame(bounds.offset(0, bounds.height())); }, transition.completion());
    } else {
        transition.finishAtNextPass();
    }
}

}  // namespace ui
