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
    const FriendModel* record = screen->lists().at(kind_, indexPath.row);
    if (!record) return;
    screen->act(kind_, *record, deletingTitle,
                GatewayCall(services::delmyfriend)
                    .value("userid", friendscreens::loggedInUserId())
                    .value("friend_userid", record->friend_userid),
                &FriendLists::friendDeleted);
}

std::shared_ptr<ui::TableViewCell> FriendLeftView::tableViewCellForRowAtIndexPath(ui::TableView&,
                                                                                  const ui::IndexPath& indexPath) {
    auto cell = std::make_shared<myFriendViewCell>(ui::TableViewCellStyle::defaultStyle, std::nullopt);
    if (auto screen = friendCtr.lock()) {
        screen->lists().setIndexPath(kind_, indexPath.row);
        if (const FriendModel* record = screen->lists().at(kind_, indexPath.row)) cell->updataWithModel(*record);
    }
    return cell;
}

}  // namespace zt
