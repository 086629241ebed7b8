#pragma once
// A paged list's table with its pull-down and pull-up controls: attaching the two controls once
// (and starting a pull-down), ending them as a reply of the list says (see net/PagedList.h), and
// showing what a failed page shows, the same way on every screen.

#include "app/ZQViewController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"

#include <functional>
#include <memory>
#include <string>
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

// What a list screen does at each appearance: attaches the controls it does not have yet, wired to
// its headerRereshing() and footerRereshing() for as long as it lives, and starts a pull-down
// (nothing when one is under way already).
template <class Screen>
void attachAndPullDown(ui::TableView& table, const std::weak_ptr<Screen>& screen) {
    auto header = attachRefreshControls(
        table,
        [screen] {
            if (auto self = screen.lock()) self->headerRereshing();
        },
        [screen] {
            if (auto self = screen.lock()) self->footerRereshing();
        });
    header->beginRefreshing();
}

// Ends the refreshing that the reply answered. There is no end-of-list marker: after an empty
// page the pull-up control stays ready, and the next pull-up asks the gateway again.
template <class Change>
void endRefreshing(ui::TableView& table, const Change& change) {
    if (change.endHeader) {
        if (auto header = ui::RefreshHeader::attachedTo(table)) header->endRefreshing();
    }
    if (auto footer = ui::RefreshFooter::attachedTo(table)) {
        if (change.endFooter) footer->endRefreshing();
        footer->resetNoMoreData();
    }
}

// What a failed page shows, as each screen's own rules say.
struct FailedPage {
    // Nothing at all: the refreshing ends and the rows stay.
    static FailedPage silent() { return {true, {}}; }
    // A refusal toasts its message (nothing when it has none); a page not answered `unanswered`.
    static FailedPage toast(std::string unanswered) { return {false, std::move(unanswered)}; }

    bool isSilent = false;
    std::string unanswered;
};

// The one way a paged screen shows a reply of its list: the table reloads when the rows changed
// (or at every reply, for lists whose shown rows depend on more than the pages), the refreshing
// ends, and a failed page shows what `failed` says, in the screen's view.
template <class Change>
void show(ui::TableView& table, const Change& change, ZQViewController& screen, const FailedPage& failed,
          bool reloadAlways = false) {
    if (reloadAlways || change.rows != decltype(change.rows)::unchanged) table.reloadData();
    endRefreshing(table, change);
    if (!change.failed || failed.isSilent) return;
    if (change.refusal) {
        if (!change.refusal->empty()) screen.toast(*change.refusal);
    } else if (!failed.unanswered.empty()) {
        screen.toast(failed.unanswered);
    }
}

}  // namespace zt::pagedtable
