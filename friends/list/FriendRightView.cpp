#include "friends/list/FriendRightView.h"

#include "friends/FriendScreens.h"
#include "friends/list/FriendAgreeViewCell.h"
#include "friends/list/MyFriendViewController.h"
#include "net/Services.h"

namespace zt {

FriendRightView::FriendRightView(const gfx::Rect& frame, std::weak_ptr<MyFriendViewController> ctr)
    : FriendListPage(frame, std::move(ctr), FriendLists::Kind::requests) {}

void FriendRightView::agreeFriend(const FriendModel& model) {
    if (auto screen = friendCtr.lock()) {
        screen->act(kind_, model, loadingTitle,
                    GatewayCall(services::confirmaddfriend)
                        .value("requestid", model.requestid)
                        .value("userid", friendscreens::loggedInUserId())
                        .value("req_userid", model.friend_userid),
                    &FriendLists::requestAgreed, agreedMessage);
    }
}

void FriendRightView::disagreeFriend(const FriendModel& model) {
    if (model.status == FriendLists::ignoredStatus) return;  // ignored already
    if (auto screen = friendCtr.lock()) {
        screen->act(kind_, model, loadingTitle,
                    GatewayCall(services::refusefriendreq).value("requestid", model.requestid),
                    &FriendLists::requestRefused);
    }
}

void FriendRightView::deleteFriendNetWork(const ui::IndexPath& indexPath, ui::TableView&) {
    auto screen = friendCtr.lock();
    if (!screen) return;
    const FriendModel* record = screen->lists().at(kind_, indexPath.row);
    if (!record) return;
    screen->act(kind_, *record, deletingTitle,
                GatewayCall(services::delfriendrequest).value("requestid", record->requestid),
                &FriendLists::requestDeleted);
}

std::shared_ptr<ui::TableViewCell> FriendRightView::tableViewCellForRowAtIndexPath(ui::TableView&,
                                                                                   const ui::IndexPath& indexPath) {
    auto cell = std::make_shared<FriendAgreeViewCell>(ui::TableViewCellStyle::defaultStyle, std::nullopt);
    cell->delegate = std::static_pointer_cast<FriendAgreeDelegate>(sharedAs<FriendRightView>());
    if (auto screen = friendCtr.lock()) {
        screen->lists().setIndexPath(kind_, indexPath.row);
        if (const FriendModel* record = screen->lists().at(kind_, indexPath.row)) {
            cell->updataWithModel(*record, screen->acting(kind_, *record));
        }
    }
    return cell;
}

}  // namespace zt
