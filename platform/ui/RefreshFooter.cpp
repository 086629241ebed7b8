/*
 * Adds the load-more footer to the shared refresh logic: attach, attachedTo and remove wrap the
 * base's install, attached and removeFromScrollView for the bottom edge. Setting noMoreData after
 * ending makes dragged and released ignore pulls until resetNoMoreData puts it back to idle.
 */
#include "platform/ui/RefreshFooter.h"

#include "platform/ui/ScrollView.h"

namespace ui {

RefreshFooter::RefreshFooter(Action action) : RefreshControl(defaultHeight, std::move(action)) {
    // Here the virtual textForState already resolves to the footer's, which the base constructor
    // could not call, so the label gets its idle text.
    setState(RefreshState::idle);
}

std::shared_ptr<RefreshFooter> RefreshFooter::attach(ScrollView& scrollView, Action action) {
    auto footer = std::make_shared<RefreshFooter>(std::move(action));
    install(scrollView, footer);
    return footer;
}

std::shared_ptr<RefreshFooter> RefreshFooter::attachedTo(const ScrollView& scrollView) {
    return std::dynamic_pointer_cast<RefreshFooter>(attached(scrollView, false));
}

void RefreshFooter::remove(ScrollView& scrollView) {
    if (auto footer = attachedTo(scrollView)) footer->removeFromScrollView();
}

void RefreshFooter::endRefreshingWithNoMoreData() {
    // Also works when not refreshing: endRefreshing then does nothing and the state still becomes
    // noMoreData.
    endRefreshing();
    setState(RefreshState::noMoreData);
}

void RefreshFooter::resetNoMoreData() {
    // Only noMoreData is reset, so a footer that is refreshing is left as it is.
    if (state() == RefreshState::noMoreData) setState(RefreshState::idle);
}

std::string RefreshFooter::textForState(RefreshState state) const {
    switch (state) {
        case RefreshState::pulling:
            return "松开即可加载更多";
        case RefreshState::refreshing:
            return "正在加载…";
        case RefreshState::noMoreData:
            return "没有更多了";
        default:
            return "上拉加载更多";
    }
}

}  // namespace ui
