#pragma once
// "添加好友": finds users by name or phone ("morve.app.api.fuzzyqueryuser", 15 a page, under the
// search bar FindFriendView) and sends friend requests from the result rows
// ("morve.app.api.friendrequest").
//
// - An empty search text: the toast "请先输入搜索内容！", nothing is sent. Before the first search a
//   pull-down only ends its refreshing.
// - A refused search shows the reply's "message"; a search not answered "网络连接失败！"; the rows
//   stay.
// - A request acts on its user (FriendSearch, by "friend_userid"): on "SUCCESS" his row shows
//   "已发送"; a refusal shows the reply's "message", a request not answered "网络连接失败，请重试！"
//   on the key window. Asking oneself is refused with "不能添加自己为好友！".

#include "app/ZQViewController.h"
#include "friends/add/FriendSearch.h"
#include "friends/add/addFriendDelegate.h"
#include "net/GatewayCall.h"
#include "platform/ui/TableView.h"

#include <map>
#include <memory>
#include <string>

namespace zt {

class FindFriendView;

class AddFriendViewController : public ZQViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public addFriendDelegate {
public:
    static constexpr const char* screenTitle = "添加好友";
    static constexpr double designRowHeight = 69;
    static constexpr double designBarHeight = 73;
    static constexpr const char* emptySearchMessage = "请先输入搜索内容！";
    static constexpr const char* selfMessage = "不能添加自己为好友！";
    static constexpr const char* sendingTitle = "正在发送请求！";
    static constexpr const char* searchFailureMessage = "网络连接失败！";
    static constexpr const char* requestFailureMessage = "网络连接失败，请重试！";

    AddFriendViewController();
    ~AddFriendViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void initView();
    void setupRefresh();
    void headerRereshing();
    void footerRereshing();
    // The search bar's text, from its button or the keyboard's search key.
    void findFriendList(const std::string& text);
    void addFriendWithMode(const FriendModel& model) override;
    void sendFriendNetWork(const FriendModel& model);
    void endEditWithSelfView();

    const FriendSearch& search() const { return search_; }
    const std::vector<FriendModel>& datalist() const { return search_.rows(); }
    const std::string& searchStr() const { return search_.searchStr(); }
    int pageIndex() const { return search_.pageIndex(); }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<FindFriendView>& findFriendView() const { return findFriendView_; }

    int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    void listChanged(const FriendSearch::List::Change& change);

    FriendSearch search_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<FindFriendView> findFriendView_;
    std::map<std::string, GatewayTicket> requests_;  // by "friend_userid"
};

}  // namespace zt
