#pragma once
// The "我的" tab: the header (head picture, and "登录/注册" or the user's name) over a menu of
// eight rows: the friends list, the account summary, the trades, the user centre, launching a
// project, password change, settings and log-out. The tab bar titles it.
//
// - Rows that need a user toast "请先登录" while nobody is logged in and open nothing; "发起众筹"
//   and "设置" open for everybody; "退出登陆" does nothing then.
// - Screens of other folders open through their routes, those of this folder directly; every
//   pushed screen but settings hides the tab bar.
// - Log-out asks first ("确定" on the left logs out, "取消" keeps the user) and goes through
//   AppDelegate::logOut(), which also forgets the stored credentials; it sends nothing.
// - The header follows the login state at every appearance and right after log-out.

#include "account/mine/MyHeaderView.h"
#include "app/LoginDelegate.h"
#include "app/ZQViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"

#include <array>
#include <memory>
#include <string_view>

namespace zt {

class MyViewController : public ZQViewController,
                         public ui::TableViewDataSource,
                         public ui::TableViewDelegate,
                         public ui::AlertViewDelegate,
                         public LoginDelegate {
public:
    static constexpr int menuTag = 4;
    static constexpr const char* loginFirstMessage = "请先登录";
    static constexpr const char* logOutTitle = "温馨提示";
    static constexpr const char* logOutMessage = "确定退出？";
    static constexpr const char* placeholderPicture = "people";

    enum class Row { friends, account, trades, userCenter, launch, password, settings, logOut };
    struct MenuRow {
        Row row;
        std::string_view text;
        std::string_view image;
        bool needsUser;
    };
    static constexpr std::array<MenuRow, 8> menu = {{
        {Row::friends, "我的好友", "我的好友", true},
        {Row::account, "我的账户", "我的账户", true},
        {Row::trades, "我的交易", "iconfont-wodejiaoyi", true},
        {Row::userCenter, "用户中心", "iconfont-gerenzhongxin", true},
        {Row::launch, "发起众筹", "发起众筹黑", false},
        {Row::password, "修改密码", "iconfont-xiugaimima", true},
        {Row::settings, "设置", "设置", false},
        {Row::logOut, "退出登陆", "iconfont-tuichu", true},
    }};

    MyViewController();
    ~MyViewController() override;

    const std::shared_ptr<MyHeaderView>& headerView() const { return headerView_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    // The log-out question while it is up.
    std::shared_ptr<ui::AlertView> logOutAlert() const { return alert_.lock(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void initView();
    void initHeader();
    // The header's button: the login screen, for nobody logged in.
    void loginClick();

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double tableViewHeightForHeaderInSection(ui::TableView& tableView, int section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

private:
    void open(const std::shared_ptr<ui::ViewController>& screen, bool hideTabBar);

    std::shared_ptr<MyHeaderView> headerView_;
    std::shared_ptr<ui::TableView> tableView_;
    std::weak_ptr<ui::AlertView> alert_;
};

}  // namespace zt
