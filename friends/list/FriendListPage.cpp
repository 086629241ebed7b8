/*
 * Provides the shared base for the friends screen's pages. Each page lazily builds a table, serves
 * as its data source and delegate, and reads rows from the screen's FriendLists for kind_ through
 * the weak friendCtr. Pull-down and pull-up call the screen's refresh for that kind with true for
 * the first page or false for the next, and endRefresh stops the refresh controls with the list's
 * change. Once the screen is gone, counts are zero and refreshes do nothing.
 */
#include "friends/list/FriendListPage.h"

#include "app/PagedTable.h"
#include "friends/FriendScreens.h"
#include "friends/list/MyFriendViewController.h"

namespace zt {

FriendListPage::FriendListPage(const gfx::Rect& frame, std::weak_ptr<MyFriendViewController> ctr,
                               FriendLists::Kind kind)
    : ui::View(frame), friendCtr(std::move(ctr)), kind_(kind) {}

const std::shared_ptr<ui::TableView>& FriendListPage::tableView() {
    // The table is built on the first call and fills the page, so any caller of tableView creates
    // it.
    if (!tableView_) {
        tableView_ = ui::View::create<ui::TableView>(gfx::Rect{0, 0, frame().width(), frame().height()},
                                                     ui::TableViewStyle::plain);
        tableView_->setDataSource(sharedAs<FriendListPage>());
        tableView_->setDelegate(sharedAs<FriendListPage>());
        addSubview(tableView_);
    }
    return tableView_;
}

int FriendListPage::pageIndex() const {
    auto screen = friendCtr.lock();
    // Page 1 is reported when the screen is gone.
    return screen ? screen->lists().pageIndex(kind_) : 1;
}

void FriendListPage::setupRefresh() {
    pagedtable::attachAndPullDown(*tableView(), std::weak_ptr<FriendListPage>(sharedAs<FriendListPage>()));
}

void FriendListPage::headerRereshing() {
    auto screen = friendCtr.lock();
    if (!screen) return;
    // true restarts from the first page; footerRereshing passes false to load the next page.
    kind_ == FriendLists::Kind::friends ? screen->getRefreshFriendList(true) : screen->getRefreshFriendSendList(true);
}

void FriendListPage::footerRereshing() {
    auto screen = friendCtr.lock();
    if (!screen) return;
    kind_ == FriendLists::Kind::friends ? screen->getRefreshFriendList(false) : screen->getRefreshFriendSendList(false);
}

void FriendListPage::endRefresh(const FriendLists::List::Change& change) {
    pagedtable::endRefreshing(*tableView(), change);
}

int FriendListPage::tableViewNumberOfRowsInSection(ui::TableView&, int) {
    auto screen = friendCtr.lock();
    return screen ? static_cast<int>(screen->lists().rows(kind_).size()) : 0;
}

double FriendListPage::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // The design row height is scaled by the layout's vertical factor.
    return designRowHeight * friendscreens::layoutScale().y;
}

bool FriendListPage::tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    auto screen = friendCtr.lock();
    const FriendModel* record = screen ? screen->lists().at(kind_, indexPath.row) : nullptr;
    // Only rows with a record and no action under way can be swiped, so a friend whose delete is
    // pending cannot be deleted again.
    return record && !screen->acting(kind_, *record);
}

void FriendListPage::tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView& table,
                                                                  ui::TableViewCellEditingStyle style,
                                                                  const ui::IndexPath& indexPath) {
    // Only the delete style starts a request; any other editing style is ignored.
    if (style == ui::TableViewCellEditingStyle::deleteStyle) deleteFriendNetWork(indexPath, table);
}

}  // namespace zt
