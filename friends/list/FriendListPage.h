#pragma once
// What the two pages of the friends screen share: a table of one of the screen's lists (73 points
// a row, scaled), its pull-down and pull-up through the screen, and swipe to delete a row whose
// record has no action under way. Each page says what a delete sends.

#include "friends/list/FriendLists.h"
#include "platform/ui/TableView.h"

#include <memory>

namespace zt {

class MyFriendViewController;

class FriendListPage : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr double designRowHeight = 73;

    FriendListPage(const gfx::Rect& frame, std::weak_ptr<MyFriendViewController> friendCtr, FriendLists::Kind kind);

    std::weak_ptr<MyFriendViewController> friendCtr;

    const std::shared_ptr<ui::TableView>& tableView();
    // The page the next pull-up asks for.
    int pageIndex() const;

    // Attaches the refresh controls (once) and starts the pull-down.
    void setupRefresh();
    void headerRereshing();
    void footerRereshing();
    // Ends the refreshing a list reply answered.
    void endRefresh(const FriendLists::List::Change& change);
    // Deletes the record shown at that row.
    virtual void deleteFriendNetWork(const ui::IndexPath& indexPath, ui::TableView& table) = 0;

    int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    bool tableViewCanEditRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                                                      const ui::IndexPath& indexPath) override;

protected:
    FriendLists::Kind kind_;

private:
    std::shared_ptr<ui::TableView> tableView_;
};

}  // namespace zt
