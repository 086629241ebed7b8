#pragma once
// The first page of the friends screen: the friends (myFriendViewCell rows) and swipe to delete a
// friend ("morve.app.api.delmyfriend"). A delete acts on the friend it was started for, found by
// "friend_userid"; while it is under way that friend takes no second delete.

#include "friends/list/FriendListPage.h"

namespace zt {

class FriendLeftView : public FriendListPage {
public:
    static constexpr const char* deletingTitle = "正在删除好友！";

    FriendLeftView(const gfx::Rect& frame, std::weak_ptr<MyFriendViewController> friendCtr);

    void deleteFriendNetWork(const ui::IndexPath& indexPath, ui::TableView& table) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;
};

}  // namespace zt
