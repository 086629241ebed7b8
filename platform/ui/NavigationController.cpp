/*
 * Keeps a stack of child view controllers and shows the top one in a content view under a
 * NavigationBar. Push and the pop variants change stack_ first, then update the tab bar and the
 * bar, place the incoming view in content_, and wrap appearance callbacks around a transition. The
 * transition is a slide when the change is animated and on screen; otherwise it finishes at the
 * next pass. transition_ is finished before every new push or pop, so only one runs at a time. Its
 * completion removes the outgoing view, ends the appearance transitions and, for pops, detaches
 * the popped children. linkStack makes the parent links lazily, because they need shared ownership
 * of this controller, which the constructor cannot provide.
 */
#include "platform/ui/NavigationController.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ContainerView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"

#include <algorithm>

namespace ui {
namespace {

constexpr double kBarHideDuration = 0.2;

// Skips equal frames, so the layout passes that run on every container layout do not reset
// unchanged views.
void setFrameIfChanged(View& view, const gfx::Rect& frame) {
    if (view.frame() != frame) view.setFrame(frame);
}

}  // namespace

NavigationController::NavigationController() = default;

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    // The parent link needs shared ownership of this container: it is made on first use.
    if (root) stack_.push_back(std::move(root));
}

NavigationController::~NavigationController() = default;

// Controllers already parented here are skipped, so this can run before every stack change.
void NavigationController::linkStack() {
    for (const auto& vc : stack_) {
        if (vc->parentViewController().get() != this) addChildViewController(vc);
    }
}

void NavigationController::didMoveToParentViewController(const std::shared_ptr<ViewController>& parent) {
    ViewController::didMoveToParentViewController(parent);
    linkStack();
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    return stack_.empty() ? nullptr : stack_.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    if (auto presented = presentedViewController()) return presented;
    return topViewController();
}

// Without a tab item of its own, the container uses the root screen's item.
std::shared_ptr<TabBarItem> NavigationController::tabBarItem() {
    if (hasOwnTabBarItem() || stack_.empty()) return ViewController::tabBarItem();
    return stack_.front()->tabBarItem();
}

// Index 0 is skipped because only pushed screens count. Any pushed screen that asks to hide the
// bottom bar hides it for the whole stack.
bool NavigationController::hidesBottomBar() const {
    for (std::size_t i = 1; i < stack_.size(); ++i) {
        if (stack_[i]->hidesBottomBarWhenPushed) return true;
    }
    return false;
}

std::shared_ptr<NavigationBar> NavigationController::navigationBar() {
    // Called for its side effect: loading the view is what creates bar_.
    view();
    return bar_;
}

// Example: a 375×667 content area with a visible opaque bar gives {0, 64, 375, 603}. A hidden or
// translucent bar gives the full bounds, and the content then runs under the bar.
gfx::Rect NavigationController::contentFrame() const {
    const gfx::Rect b = content_ ? content_->bounds() : Screen::main().bounds();
    if (!barHidden_ && bar_ && !bar_->isTranslucent()) {
        return {0, NavigationBar::height, b.width(), std::max(0.0, b.height() - NavigationBar::height)};
    }
    return {0, 0, b.width(), b.height()};
}

void NavigationController::loadView() {
    auto container = std::make_shared<ContainerView>(Screen::main().bounds());
    content_ = View::create(container->bounds());
    content_->setAutoresizingMask(AutoresizingMask::flexibleSize);
    container->addSubview(content_);
    bar_ = std::make_shared<NavigationBar>();
    bar_->setFrame({0, 0, container->width(), NavigationBar::height});
    container->addSubview(bar_);
    std::weak_ptr<NavigationController> weak = sharedAs<NavigationController>();
    // Weak capture, because the controller owns the container and a strong capture would make a
    // cycle.
    container->onLayout = [weak] {
        if (auto self = weak.lock()) self->layoutContent();
    };
    setView(container);

    linkStack();
    if (auto top = topViewController()) {
        auto v = top->view();
        v->setAutoresizingMask(AutoresizingMask::flexibleSize);
        v->setFrame(contentFrame());
        content_->addSubview(v);
    }
    updateBar();
}

void NavigationController::layoutContent() {
    if (!content_) return;
    const double w = view()->bounds().width();
    if (!barHidden_) setFrameIfChanged(*bar_, {0, 0, w, NavigationBar::height});
    // While a transition runs, the top view's frame is left to the animation.
    if (auto top = topViewController(); top && top->isViewLoaded() && !transition_.isRunning()) {
        setFrameIfChanged(*top->view(), contentFrame());
    }
}

std::vector<std::shared_ptr<ViewController>> NavigationController::childrenForAppearance() const {
    auto top = topViewController();
    // Only the top screen gets appearance forwarding, and only while its view is actually inside
    // content_.
    if (top && top->isViewLoaded() && content_ && top->view()->superviewPtr() == content_.get()) return {top};
    return {};
}

void NavigationController::updateBar() {
    if (!bar_) return;
    auto top = topViewController();
    auto below = stack_.size() > 1 ? stack_[stack_.size() - 2] : nullptr;
    std::weak_ptr<NavigationController> weak = sharedAs<NavigationController>();
    // The bar's back action pops with animation. The weak capture keeps the bar from owning this
    // controller.
    bar_->setItems(top ? top->navigationItem() : nullptr, below ? below->navigationItem() : nullptr, [weak] {
        if (auto self = weak.lock()) self->popViewController(true);
    });
}

void NavigationController::updateTabBar() {
    if (auto tabs = tabBarController()) tabs->updateTabBarVisibility();
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller, bool animated) {
    if (!controller) return;
    linkStack();
    // Refuses a controller already in the stack, one with any parent, and this controller itself.
    if (std::find(stack_.begin(), stack_.end(), controller) != stack_.end() || controller->parentViewController() ||
        controller.get() == this) {
        fnd::log("ui: refused to push a screen that is already in a stack");
        return;
    }
    // Any running transition is completed first, so its views are settled before the stack
    // changes.
    transition_.finish();
    auto old = topViewController();
    stack_.push_back(controller);
    addChildViewController(controller);
    // With the view not loaded, only the stack and the child link change. loadView adds the top
    // view later.
    if (!isViewLoaded()) return;

    const bool onScreen = appearanceState() == AppearanceState::appeared;
    // Sliding needs a screen to slide away from, so a push onto an empty stack simply appears.
    const bool slide = animated && onScreen && old;
    // The tab bar goes first: hiding it resizes this container, which must not cut the slide short.
    updateTabBar();
    updateBar();
    const gfx::Rect frame = contentFrame();
    auto newView = controller->view();
    auto oldView = old ? old->view() : nullptr;
    Animation::performWithoutAnimation([&] {
        newView->setAutoresizingMask(AutoresizingMask::flexibleSize);
        // When sliding, the new view starts one full width to the right.
        newView->setFrame(slide ? frame.offset(frame.width(), 0) : frame);
        content_->addSubview(newView);
    });

    // Off screen there are no paired appearance callbacks: the old view is removed and its
    // controller leaves at once.
    if (!onScreen) {
        if (old) {
            oldView->removeFromSuperview();
            old->leaveScreenAtOnce();
        }
        return;
    }
    if (old) old->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    // No second tap lands while the screens slide (a double tap would push twice).
    std::weak_ptr<View> container = view();
    if (slide) view()->setUserInteractionEnabled(false);
    transition_.begin([old, oldView, controller, frame, container] {
        if (auto v = container.lock()) v->setUserInteractionEnabled(true);
        if (old) {
            oldView->removeFromSuperview();
            // The old view's frame is reset without animation, so it returns in the right place if
            // a later pop shows it again.
            Animation::performWithoutAnimation([&] { oldView->setFrame(frame); });
            old->endAppearanceTransition();
        }
        controller->endAppearanceTransition();
    });
    if (slide) {
        View::animate(transitionDuration, [&] {
            newView->setFrame(frame);
            // The old view drifts a third of a width to the left while the new one slides in from
            // the right.
            oldView->setFrame(frame.offset(-frame.width() / 3, 0));
        }, transition_.completion());
    } else {
        transition_.finishAtNextPass();
    }
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    // The root is never popped. With zero or one screens, this returns nullptr.
    if (stack_.size() < 2) return nullptr;
    auto top = stack_.back();
    popTo(stack_.size() - 2, animated);
    return top;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
    if (stack_.size() < 2) return {};
    std::vector<std::shared_ptr<ViewController>> popped(stack_.begin() + 1, stack_.end());
    popTo(0, animated);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const std::shared_ptr<ViewController>& controller, bool animated) {
    auto it = std::find(stack_.begin(), stack_.end(), controller);
    // If the controller is not in the stack, or is already the top, nothing is popped.
    if (it == stack_.end() || it + 1 == stack_.end()) return {};
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack_.end());
    popTo(static_cast<std::size_t>(it - stack_.begin()), animated);
    return popped;
}

void NavigationController::popTo(std::size_t index, bool animated) {
    transition_.finish();
    linkStack();
    // Checked again after linking and finishing the transition, so the index is still valid.
    if (index + 1 >= stack_.size()) return;
    auto old = stack_.back();
    auto target = stack_[index];
    std::vector<std::shared_ptr<ViewController>> popped(stack_.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                                                        stack_.end());
    // The stack is cut before the bar update, so updateBar sees the target as the top.
    stack_.resize(index + 1);
    auto detach = [](const std::vector<std::shared_ptr<ViewController>>& list) {
        for (const auto& vc : list) vc->removeFromParentViewController();
    };
    if (!isViewLoaded()) {
        detach(popped);
        return;
    }

    const bool onScreen = appearanceState() == AppearanceState::appeared;
    const bool slide = animated && onScreen;
    updateTabBar();
    updateBar();
    const gfx::Rect frame = contentFrame();
    auto oldView = old->view();
    auto targetView = target->view();
    Animation::performWithoutAnimation([&] {
        targetView->setAutoresizingMask(AutoresizingMask::flexibleSize);
        targetView->setFrame(slide ? frame.offset(-frame.width() / 3, 0) : frame);
        // The target goes below the old top, so the old top slides off over it.
        content_->insertSubviewBelow(targetView, oldView.get());
    });
    // Screens between the target and the top were covered: they go at once.
    for (std::size_t i = 0; i + 1 < popped.size(); ++i) {
        popped[i]->leaveScreenAtOnce();
        if (popped[i]->isViewLoaded()) popped[i]->view()->removeFromSuperview();
    }

    if (!onScreen) {
        oldView->removeFromSuperview();
        old->leaveScreenAtOnce();
        detach(popped);
        return;
    }
    old->beginAppearanceTransition(false, animated);
    target->beginAppearanceTransition(true, animated);
    std::weak_ptr<View> container = view();
    if (slide) view()->setUserInteractionEnabled(false);
    // The popped controllers are detached only at completion, so they stay children until the
    // slide ends.
    transition_.begin([old, oldView, target, popped, detach, container] {
        if (auto v = container.lock()) v->setUserInteractionEnabled(true);
        oldView->removeFromSuperview();
        old->endAppearanceTransition();
        target->endAppearanceTransition();
        detach(popped);
    });
    if (slide) {
        View::animate(transitionDuration, [&] {
            targetView->setFrame(frame);
            oldView->setFrame(frame.offset(frame.width(), 0));
        }, transition_.completion());
    } else {
        transition_.finishAtNextPass();
    }
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    // Only the flag is recorded while bar_ does not exist yet.
    if (hidden == barHidden_) return;
    barHidden_ = hidden;
    if (!bar_) return;
    const double w = view()->bounds().width();
    // The bar is unhidden before it moves, so it can be seen sliding in. It is hidden only in
    // done, after it has slid out to y = -64.
    if (!hidden) bar_->setHidden(false);
    auto top = topViewController();
    auto change = [&] {
        bar_->setFrame({0, hidden ? -NavigationBar::height : 0, w, NavigationBar::height});
        if (top && top->isViewLoaded() && !transition_.isRunning()) top->view()->setFrame(contentFrame());
    };
    std::weak_ptr<NavigationController> weak = sharedAs<NavigationController>();
    auto done = [weak](bool) {
        // Uses the current flag rather than the captured one, so a toggle made during the
        // animation leaves the later state.
        if (auto self = weak.lock()) self->bar_->setHidden(self->barHidden_);
    };
    if (animated) {
        View::animate(kBarHideDuration, change, done);
    } else {
        Animation::performWithoutAnimation(change);
        done(true);
    }
}

}  // namespace ui
