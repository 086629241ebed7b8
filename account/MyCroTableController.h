#pragma once
// The "我的众筹" tab: the shares a user holds, a card per holding (MyCroTableViewCell), 30 to a page
// from "morve.app.api.q7mychips". The tab bar titles it.
//
// - Login gate at every appearance: logged out, the login screen is put up and nothing else
//   happens; its success needs no answer (the closing login screen makes the tab appear again,
//   which loads), its cancel switches to the "首页" tab, which the closing login screen then
//   uncovers, so the gate does not come back by itself.
// - Logged in, every appearance starts a pull-down (page 1); a pull-up asks for the next page.
//   Paging follows HoldingsList: an empty page 1 empties the list, a refusal toasts its message
//   and a transport failure "网络连接失败！", both keeping the rows.
// - The rows belong to one user: a log-out or another user's login (AppDelegate's notification)
//   drops them, and a reply meant for the earlier user is never shown.
// - "赎回" on a card opens the redeem pop-up over the dimmed window, its count bounded by the
//   holding's shares. One pop-up at a time: the screen holds it and takes it away when the tab
//   disappears. No gateway service redeems or consigns, so the pop-ups report nothing back.

#include "account/holdings/ConsignmentView.h"
#include "account/holdings/HoldingsList.h"
#include "account/holdings/MyChipCellDelegate.h"
#include "account/holdings/RedemptionView.h"
#include "app/LoginDelegate.h"
#include "app/ZQViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zt {

class MyCroTableController : public ZQViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate,
                             public MyChipCellDelegate,
                             public RedemptionDelegate,
                             public ConsignmentDelegate,
                             public LoginDelegate {
public:
    static constexpr const char* cellIdentifier = "cellIdel";
    static constexpr const char* networkFailureMessage = "网络连接失败！";
    static constexpr std::size_t homeTabIndex = 0;

    MyCroTableController();
    ~MyCroTableController() override;

    // The holdings shown, in the order the pages brought them.
    const std::vector<MyChipsModel>& datalist() const { return holdings_.rows(); }
    // The page a pull-up asks for next.
    int pageIndex() const { return holdings_.pageIndex(); }
    // A page has been asked for and not answered yet.
    bool loading() const { return holdings_.loading(); }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    // The pop-up open now (redeem or consign); none once it has closed.
    std::shared_ptr<SharesPopupView> popup() const { return popup_.lock(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void initView();
    // Attaches the pull-down and load-more controls (once) and starts a pull-down.
    void setupRefresh();
    void headerRereshing();
    void footerRereshing();

    // LoginDelegate: the user gave up logging in; the home tab is shown instead.
    void loginCancel() override;

    // MyChipCellDelegate: the pop-ups, for the holding's shares.
    void redemWithModel(const MyChipsModel& model) override;
    void consignWithModel(const MyChipsModel& model) override;

    int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    // The logged-in user's id; none while logged out.
    static std::optional<std::string> currentUser();
    // Binds the rows to the present user; another user's rows leave the table.
    void followUser();
    void loginUserDidChange(const fnd::Notification& note);
    void holdingsChanged(const HoldingsList::Change& change);
    void showPopup(const std::shared_ptr<SharesPopupView>& popup);
    void closePopup();

    HoldingsList holdings_;
    std::shared_ptr<ui::TableView> tableView_;
    std::weak_ptr<SharesPopupView> popup_;
};

}  // namespace zt
