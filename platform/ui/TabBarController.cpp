/*
 * Keeps its children in order, with selected_ naming the one shown, and mirrors them as items on a
 * TabBar that loadView places along the bottom of a screen-sized container. Before the view loads,
 * selection changes only record an index. Once the view is loaded, select installs the chosen
 * child's view under the bar, sizes it to the space above the bar, and removes the old view. It
 * also drives appearance transitions when the controller is on screen. Taps arrive from the bar
 * through tapped, which consults the delegate, and container layout comes back through
 * layoutContent.
 */
#include "platform/ui/TabBarController.h"

#include "platform/ui/ContainerView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarItem.h"

namespace ui {

TabBarController::TabBarController() = default;

TabBarController::~TabBarController() = default;

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers) {
    auto old = selectedViewController();
    // The old index is kept only if the new list is long enough: with index 3 selected and two new
    // children, the selection falls back to 0.
    const std::size_t keepIndex = selected_;
    if (old && old->isViewLoaded() && isViewLoaded() && old->view()->superviewPtr() == view().get()) {
        old->view()->removeFromSuperview();
        // The outgoing view leaves without an appearance transition.
        old->leaveScreenAtOnce();
    }
    while (!childViewControllers().empty()) childViewControllers().back()->removeFromParentViewController();
    selected_ = noSelection;
    // The base class's add is used so that this class's own add does not refresh the bar or select
    // once for each child.
    for (auto& c : controllers) ViewController::addChildViewController(c);
    if (!childViewControllers().empty()) {
        const std::size_t index = keepIndex < childViewControllers().size() ? keepIndex : 0;
        if (isViewLoaded()) {
            tabItemsChanged();
            select(index);
        } else {
            selected_ = index;
        }
    } else if (isViewLoaded()) {
        // An empty list still clears the bar's items.
        tabItemsChanged();
    }
}

void TabBarController::addChildViewController(const std::shared_ptr<ViewController>& child) {
    const std::size_t before = childViewControllers().size();
    ViewController::addChildViewController(child);
    // If the base class did not add the child, the count does not grow and nothing else changes.
    if (childViewControllers().size() == before) return;
    if (!isViewLoaded()) {
        // Before the view loads, the first child added becomes the pending selection.
        if (selected_ == noSelection) selected_ = 0;
        return;
    }
    tabItemsChanged();
    if (selected_ == noSelection) select(0);
}

std::size_t TabBarController::selectedIndex() const {
    return selected_ < childViewControllers().size() ? selected_ : noSelection;
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
    const auto& kids = childViewControllers();
    return selected_ < kids.size() ? kids[selected_] : nullptr;
}

void TabBarController::setSelectedIndex(std::size_t index) {
    if (index >= childViewControllers().size()) return;
    select(index);
}

void TabBarController::setSelectedViewController(const std::shared_ptr<ViewController>& controller) {
    const auto& kids = childViewControllers();
    for (std::size_t i = 0; i < kids.size(); ++i) {
        if (kids[i] == controller) {
            select(i);
            return;
        }
    }
}

std::shared_ptr<TabBar> TabBarController::tabBar() {
    // Loads the view if needed, so tabBar_ exists before it is returned.
    view();
    return tabBar_;
}

void TabBarController::loadView() {
    auto container = std::make_shared<ContainerView>(Screen::main().bounds());
    tabBar_ = std::make_shared<TabBar>();
    tabBar_->setFrame({0, container->height() - Screen::tabBarHeight, container->width(), Screen::tabBarHeight});
    container->addSubview(tabBar_);
    std::weak_ptr<TabBarController> weak = sharedAs<TabBarController>();
    tabBar_->onTap = [weak](std::size_t index) {
        if (auto self = weak.lock()) self->tapped(index);
    };
    container->onLayout = [weak] {
        if (auto self = weak.lock()) self->layoutContent();
    };
    setView(container);
    tabItemsChanged();
    // A selection recorded before loading is cleared and chosen again so that its view is
    // installed in the new container.
    if (selected_ != noSelection) {
        const std::size_t index = selected_;
        selected_ = noSelection;
        select(index);
    }
}

void TabBarController::tabItemsChanged() {
    if (!tabBar_) return;
    std::vector<std::shared_ptr<TabBarItem>> items;
    for (const auto& c : childViewControllers()) items.push_back(c->tabBarItem());
    tabBar_->setItems(std::move(items));
    // The bar shows a selection only when the stored index names a current child.
    tabBar_->setSelectedIndex(selectedIndex() == noSelection ? std::nullopt : std::optional<std::size_t>(selected_));
}

gfx::Rect TabBarController::contentFrame() const {
    if (!tabBar_) return Screen::main().bounds();
    const gfx::Rect b = tabBar_->superview() ? tabBar_->superview()->bounds() : Screen::main().bounds();
    if (tabBar_->isHidden()) return {0, 0, b.width(), b.height()};
    // The content takes the container height minus the bar, never going below zero: a 667-point
    // container with a bar height of 49 leaves 618.
    return {0, 0, b.width(), std::max(0.0, b.height() - Screen::tabBarHeight)};
}

void TabBarController::layoutContent() {
    if (!tabBar_) return;
    const gfx::Rect b = view()->bounds();
    const gfx::Rect barFrame(0, b.height() - Screen::tabBarHeight, b.width(), Screen::tabBarHeight);
    // Frames are set only when they differ, which avoids needless relayout of the bar and the
    // content.
    if (tabBar_->frame() != barFrame) tabBar_->setFrame(barFrame);
    auto selected = selectedViewController();
    // Only a selected view that is actually in this container gets resized.
    if (selected && selected->isViewLoaded() && selected->view()->superviewPtr() == view().get()) {
        const gfx::Rect frame = contentFrame();
        if (selected->view()->frame() != frame) selected->view()->setFrame(frame);
    }
}

void TabBarController::updateTabBarVisibility() {
    if (!tabBar_) return;
    auto nav = std::dynamic_pointer_cast<NavigationController>(selectedViewController());
    // The bar hides when the selected child is a navigation controller that asks to hide the
    // bottom bar. The relayout that follows gives the freed space to the content.
    tabBar_->setHidden(nav && nav->hidesBottomBar());
    layoutContent();
}

std::vector<std::shared_ptr<ViewController>> TabBarController::childrenForAppearance() const {
    auto selected = selectedViewController();
    // Only the selected child whose view is in the container receives forwarded appearance calls.
    // view() is non-const, hence the cast.
    if (selected && selected->isViewLoaded() && isViewLoaded() &&
        selected->view()->superviewPtr() == const_cast<TabBarController*>(this)->view().get())
        return {selected};
    return {};
}

void TabBarController::tapped(std::size_t index) {
    const auto& kids = childViewControllers();
    if (index >= kids.size() || index == selected_) return;
    auto target = kids[index];
    // A strong reference keeps this controller alive while the delegate callbacks run.
    auto self = sharedAs<TabBarController>();
    auto delegate = delegate_.lock();
    // The delegate can veto the change. It hears didSelect only after the new view is in place.
    if (delegate && !delegate->shouldSelectViewController(*this, *target)) return;
    select(index);
    if (delegate) delegate->didSelectViewController(*this, *target);
}

void TabBarController::select(std::size_t index) {
    const auto& kids = childViewControllers();
    if (index >= kids.size()) return;
    auto old = selectedViewController();
    auto incoming = kids[index];
    if (!isViewLoaded()) {
        selected_ = index;
        return;
    }
    const bool shown = incoming->isViewLoaded() && incoming->view()->superviewPtr() == view().get();
    // Choosing the tab already shown does nothing, but a selected child whose view is not
    // installed yet still gets installed.
    if (index == selected_ && shown) return;
    selected_ = index;
    tabBar_->setSelectedIndex(index);

    const bool onScreen = appearanceState() == AppearanceState::appeared;
    const bool leaving = old && old != incoming && old->isViewLoaded() && old->view()->superviewPtr() == view().get();
    auto incomingView = incoming->view();
    incomingView->setAutoresizingMask(AutoresizingMask::flexibleSize);
    // Inserted below the bar so the bar stays on top.
    view()->insertSubviewBelow(incomingView, tabBar_.get());
    // Bar visibility is settled before sizing, so contentFrame accounts for a hidden bar.
    updateTabBarVisibility();
    incomingView->setFrame(contentFrame());

    // On screen, both children begin their transitions before the old view is removed and end them
    // afterwards. Off screen, the old child leaves at once and the new one gets no appearance
    // calls.
    if (leaving && onScreen) old->beginAppearanceTransition(false, false);
    if (onScreen) incoming->beginAppearanceTransition(true, false);
    if (leaving) {
        old->view()->removeFromSuperview();
        if (onScreen) {
            old->endAppearanceTransition();
        } else {
            old->leaveScreenAtOnce();
        }
    }
    if (onScreen) incoming->endAppearanceTransition();
}

}  // namespace ui
