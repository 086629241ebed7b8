#pragma once
// The first page of the friends screen: the friends (myFriendViewCell rows) and swipe to delete a
// friend ("morve.app.api.delmyfriend"). A delete acts on the friend it was started for, found by
// "friend_userid"; while it is under way that friend takes no second delete. Once the gateway has
// deleted him, his row fades out of the table wherever it is by then (nothing when a reload has
// taken him out meanwhile); the other rows keep their cells.

#include "friends/list/FriendListPage.h"

namespace zt {

class FriendLeftView : public FriendListPage {
public:
    static constexpr const char* deletingTitle = "正在删除好友！";

    FriendLeftView(const gfx::Rect& frame, std::weak_ptr<MyFriendViewController> friendCtr);

    void deleteFriendNetWork(const ui::IndexPath& indexPath, ui::TableView& table) override;
    // The gateway deleted the friend: out of the screen's list, and his row out of the table.
    void friendDeleted(const FriendModel& friendRecord);
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;
};

}  // namespace zt
