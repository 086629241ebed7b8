#pragma once
// The second page of the friends screen: the received friend requests (FriendAgreeViewCell rows
// with "同意" and "忽略"/"拒绝") and swipe to delete a request. Agreeing
// ("morve.app.api.confirmaddfriend") puts the sender at the top of the friends and toasts
// "添加成功"; refusing ("morve.app.api.refusefriendreq") marks the request ignored; deleting
// ("morve.app.api.delfriendrequest") takes it out. Each reply acts on the request it was sent for,
// found by "requestid"; a request takes one action at a time, and an ignored one is not refused
// again.

#include "friends/list/FriendAgreeDelegate.h"
#include "friends/list/FriendListPage.h"

namespace zt {

class FriendRightView : public FriendListPage, public FriendAgreeDelegate {
public:
    static constexpr const char* loadingTitle = "正在加载！";
    static constexpr const char* deletingTitle = "正在删除好友申请！";
    static constexpr const char* agreedMessage = "添加成功";

    FriendRightView(const gfx::Rect& frame, std::weak_ptr<MyFriendViewController> friendCtr);

    void deleteFriendNetWork(const ui::IndexPath& indexPath, ui::TableView& table) override;
    void agreeFriend(const FriendModel& model) override;
    void disagreeFriend(const FriendModel& model) override;

    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;
};

}  // namespace zt
