#pragma once
// A paged list's table with its pull-down and pull-up controls: attaching the two controls once,
// and ending them as a reply of the list says (see net/PagedList.h), the same way on every screen.

#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"

#include <functional>
#include <memory>
#include <utility>

namespace zt::pagedtable {

// Attaches the controls the table does not have yet; answers its pull-down control.
inline std::shared_ptr<ui::RefreshHeader> attachRefreshControls(ui::TableView& table, std::function<void()> pullDown,
                                                                std::function<void()> pullUp) {
    auto header = ui::RefreshHeader::attachedTo(table);
    if (!header) header = ui::RefreshHeader::attach(table, std::move(pullDown));
    if (!ui::RefreshFooter::attachedTo(table)) ui::RefreshFooter::attach(table, std::move(pullUp));
    return header;
}

// Ends the refreshing that the reply answered; the pull-up control says "no more data" while the
// list has no more.
template <class Change>
void endRefreshing(ui::TableView& table, const Change& change) {
    if (change.endHeader) {
        if (auto header = ui::RefreshHeader::attachedTo(table)) header->endRefreshing();
    }
    if (auto footer = ui::RefreshFooter::attachedTo(table)) {
        if (change.noMoreData) {
            footer->endRefreshingWithNoMoreData();
        } else {
            if (change.endFooter) footer->endRefreshing();
            footer->resetNoMoreData();
        }
    }
}

}  // namespace zt::pagedtable
