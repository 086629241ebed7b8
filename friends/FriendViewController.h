#pragma once
// The "亲友助力" tab (the tab bar titles it): the guarantees friends asked of the user ("我要支持"),
// those he gave ("我已支持") and those he received ("支持我的"), one table per segment side by
// side in a pager.
//
// - It needs a logged-in user: at every appearance without one the login screen goes up
//   (cancelling it selects the home tab); with one, the selected segment's table pulls down.
// - Each table's pull-down and pull-up load its own segment (HelpLists), and each reply ends the
//   refreshing of its own table only.
// - A tap on a request row confirms that guarantee ("morve.app.api.confirmguarantee") once the
//   user is real-name verified (the real-name gate). The reply acts on the guarantee it answers,
//   found by its id; a row whose confirmation is under way takes no second tap.
// - Choosing an empty segment loads it; swiping the pager only follows with the segments.

#include "app/ZQViewController.h"
#include "friends/help/HelpLists.h"
#include "friends/help/HelpModel.h"
#include "friends/help/supportDelegate.h"
#include "net/GatewayCall.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace zt {

class FriendViewController : public ZQViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate,
                             public supportDelegate {
public:
    static constexpr int pagerTag = 1423;
    static constexpr int firstTableTag = 101;  // 101, 102, 103: one per segment
    static constexpr double rowHeight = 80;
    static constexpr double switchDuration = 0.5;
    static constexpr const char* networkFailureMessage = "网络连接失败！";
    static constexpr const char* confirmedMessage = "支持成功！";
    static constexpr const char* skippedMessage = "只有实名认证之后才能亲友助力！";
    static constexpr const char* loadingTitle = "正在加载";
    static constexpr std::array<const char*, 3> segmentTitles{"我要支持", "我已支持", "支持我的"};
    static constexpr std::array<const char*, 3> reuseIdentifiers{"cellIdel1", "cellIdel2", "cellIdel3"};
    // The row icons of the given and received lists (the request rows show their own image).
    static constexpr std::array<const char*, 3> rowIcons{"", "矢量智能对象", "矢量智能对象-副"};

    FriendViewController();
    ~FriendViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void initView();
    void setupRefresh();
    // The pull-down and pull-up of a segment's table (the segment's own lists).
    void headerRereshing(int segment);
    void footerRereshing(int segment);
    // The value-changed action of the segmented control.
    void selectFriendOrRecord();
    // Confirms the guarantee as it is now; the reply acts on this record.
    void friendHelpNetWork(const HelpModel& record);

    // Gate outcomes.
    void loginCancel();
    void closeRealAuthen();
    void commitRealAuten();

    // Not wired: the request rows send nothing.
    void supportClick(const HelpModel&) override {}

    int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    // What the screen holds, for tests and shots.
    const HelpLists& lists() const { return lists_; }
    const std::shared_ptr<ui::SegmentedControl>& segmentedControl() const { return segmentedControl_; }
    const std::shared_ptr<ui::ScrollView>& scrollerView() const { return scrollerView_; }
    const std::shared_ptr<ui::TableView>& table(int segment) const;
    const std::optional<HelpModel>& tempModel() const { return tempModel_; }
    bool confirming(const HelpModel& record) const;

private:
    // -1 for a view that is none of the three tables.
    int segmentOf(const ui::TableView& tableView) const;
    void listChanged(int segment, const HelpLists::List::Change& change);
    void loginUserDidChange(const fnd::Notification& note);
    std::string currentUserId() const;

    HelpLists lists_;
    std::string listsUser_;  // the user whose lists are shown
    std::optional<HelpModel> tempModel_;
    std::map<std::string, GatewayTicket> confirmations_;  // by guarantee id
    std::shared_ptr<ui::View> band_;
    std::shared_ptr<ui::SegmentedControl> segmentedControl_;
    std::shared_ptr<ui::ScrollView> scrollerView_;
    std::array<std::shared_ptr<ui::TableView>, 3> tables_;
};

}  // namespace zt
