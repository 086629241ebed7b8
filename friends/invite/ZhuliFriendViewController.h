#pragma once
// The friend picker "我的好友": the user's friends, page by page, each with a toggle that marks him
// to be asked for support on the project, and "发送", which sends one invitation
// ("morve.app.api.invitecredit") for every marked friend.
//
// - Every showing pulls the list down (page 1); pull-up asks for the next page (FriendPicker).
// - "发送" with nobody marked says "请选择好友！" and sends nothing. While an invitation is under
//   way "发送" is inactive and takes no press; its reply ends the progress box and is told in a
//   toast. The toggles stay as they were either way.

#include "app/ZQViewController.h"
#include "friends/invite/FriendPicker.h"
#include "friends/invite/SupportDelegate.h"
#include "net/CrowdDetailInfoModel.h"
#include "net/GatewayCall.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <string>

namespace zt {

class ZhuliFriendViewController : public ZQViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public SupportDelegate {
public:
    static constexpr const char* pageTitle = "我的好友";
    static constexpr const char* sendTitle = "发送";
    static constexpr const char* reuseIdentifier = "cellIdel";
    static constexpr const char* nobodyChosenMessage = "请选择好友！";
    static constexpr const char* sendingTitle = "正在发送！";
    static constexpr const char* sentMessage = "发送成功！";
    static constexpr const char* networkFailureMessage = "网络连接失败！";

    ZhuliFriendViewController();
    ~ZhuliFriendViewController() override;

    // The project the invitation is for; handed in by the invitation page before the push.
    std::shared_ptr<const CrowdDetailInfoModel> crowdInfomodel;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void initView();
    void setupRefresh();
    void headerRereshing();
    void footerRereshing();
    // The "发送" button's action.
    void sendClick();

    void friendSupport(const FriendModel& model) override;

    int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // What the screen holds, for tests and shots.
    const FriendPicker& picker() const { return picker_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::BarButtonItem>& sendItem() const { return sendItem_; }
    bool sending() const { return invitation_.pending(); }

private:
    void listChanged(const FriendPicker::List::Change& change);
    void invitationEnded(const std::string& message);

    FriendPicker picker_;
    GatewayTicket invitation_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::BarButtonItem> sendItem_;
};

}  // namespace zt
