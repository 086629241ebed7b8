/*
 * The pull-to-refresh header over the shared refresh logic: attach and attachedTo wrap install and
 * attached for the top edge, and textForState supplies its texts.
 */
#include "platform/ui/RefreshHeader.h"

#include "platform/ui/ScrollView.h"

namespace ui {

RefreshHeader::RefreshHeader(Action action) : RefreshControl(defaultHeight, std::move(action)) {
    // The derived constructor can reach this class's textForState, so the label starts with the
    // idle text.
    setState(RefreshState::idle);
}

std::shared_ptr<RefreshHeader> RefreshHeader::attach(ScrollView& scrollView, Action action) {
    auto header = std::make_shared<RefreshHeader>(std::move(action));
    install(scrollView, header);
    return header;
}

std::shared_ptr<RefreshHeader> RefreshHeader::attachedTo(const ScrollView& scrollView) {
    return std::dynamic_pointer_cast<RefreshHeader>(attached(scrollView, true));
}

std::string RefreshHeader::textForState(RefreshState state) const {
    switch (state) {
        case RefreshState::pulling:
            return "松开即可刷新";
        case RefreshState::refreshing:
            return "正在刷新…";
        // Covers idle, and noMoreData, which a header never enters.
        default:
            return "下拉刷新";
    }
}

}  // namespace ui
