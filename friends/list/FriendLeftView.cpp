/*
 * Builds the friends page of the friends screen on FriendListPage with Kind::friends. A swipe
 * delete sends delmyfriend through the screen's act, using the record found at the swiped row. On
 * success, the callback reaches this page again through the screen's leftView, and friendDeleted
 * takes the friend out of the lists and fades out his rows.
 */
#include "friends/list/FriendLeftView.h"

#include "friends/FriendScreens.h"
#include "friends/list/MyFriendViewController.h"
#include "friends/list/myFriendViewCell.h"
#include "net/Services.h"

namespace zt {

FriendLeftView::FriendLeftView(const gfx::Rect& frame, std::weak_ptr<MyFriendViewController> ctr)
    : FriendListPage(frame, std::move(ctr), FriendLists::Kind::friends) {}

void FriendLeftView::deleteFriendNetWork(const ui::IndexPath& indexPath, ui::TableView&) {
    auto screen = friendCtr.lock();
    if (!screen) return;
    // The record is looked up when the swipe is committed; a row with no record starts nothing.
    const FriendModel* record = screen->lists().at(kind_, indexPath.row);
    if (!record) return;
    screen->act(kind_, *record, deletingTitle,
                GatewayCall(services::delmyfriend)
                    .value("userid", friendscreens::loggedInUserId())
                    .value("friend_userid", record->friend_userid),
                MyFriendViewController::Done([](MyFriendViewController& shown, const FriendModel& deleted) {
                    shown.leftView()->friendDeleted(deleted);
                }));
}

void FriendLeftView::friendDeleted(const FriendModel& friendRecord) {
    auto screen = friendCtr.lock();
    if (!screen) return;
    auto& table = *tableView();
    // Rows are matched by key before the list changes, and every row with that key is collected.
    const std::string key = FriendLists::keyOf(kind_, friendRecord);
    const auto& shown = screen->lists().friendList();
    std::vector<ui::IndexPath> rows;
    for (std::size_t row = 0; row < shown.size(); ++row) {
        if (FriendLists::keyOf(kind_, shown[row]) == key) rows.push_back(ui::IndexPath::forRow(int(row), 0));
    }
    // The list shrinks before the rows are deleted, so the table's row count matches the data
    // source when it asks again.
    screen->lists().friendDeleted(friendRecord);
    if (!rows.empty()) table.deleteRowsAtIndexPaths(rows, ui::TableViewRowAnimation::fade);
}

std::shared_ptr<ui::TableViewCell> FriendLeftView::tableViewCellForRowAtIndexPath(ui::TableView&,
                                                                                  const ui::IndexPath& indexPath) {
    // A new cell is made for every row; cells are not reused.
    auto cell = std::make_shared<myFriendViewCell>(ui::TableViewCellStyle::defaultStyle, std::nullopt);
    if (auto screen = friendCtr.lock()) {
        // The row's position is recorded in the lists before its record is read.
        screen->lists().setIndexPath(kind_, indexPath.row);
        if (const FriendModel* record = screen->lists().at(kind_, indexPath.row)) cell->updataWithModel(*record);
    }
    return cell;
}

}  // namespace zt
