#pragma once
// The user centre's view: a plain table of the five profile rows under the profile header
// (UserHeadView), filled from the logged-in user's record each time a row is made. It answers the
// header's tap by offering a new head picture, and hands row taps to its screen.

#include "account/mine/UserHeadView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include <memory>

namespace zt {

class UserCenterViewController;

class UserCenterView : public ui::View,
                       public ui::TableViewDataSource,
                       public ui::TableViewDelegate,
                       public HeadTapDelegate {
public:
    static constexpr double rowHeight = 44;
    static constexpr double headerDesignHeight = 133;

    explicit UserCenterView(const gfx::Rect& frame);
    ~UserCenterView() override;
    // Adds the table; once the view is owned (the table and the header report to it weakly).
    void initView();

    std::weak_ptr<UserCenterViewController> userCtr;

    const std::shared_ptr<ui::TableView>& tableView();
    const std::shared_ptr<UserHeadView>& headerView();

    // The header's picture, name and phone from the logged-in user, then the rows again.
    void updataHeadView();
    // The header's picture from the logged-in user's address (the placeholder without one).
    void showStoredPicture();

    void headerTap() override;

    int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<UserHeadView> headerView_;
};

}  // namespace zt
