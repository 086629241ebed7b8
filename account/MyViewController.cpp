/*
 * Runs the "我的" tab from the static menu table. initView() builds the header and one grouped table
 * once, and initHeader() refills the header from Session::user(). Row taps go through
 * tableViewDidSelectRowAtIndexPath(), which either stops a gated row, pushes a screen through
 * open(), or raises the log-out alert. The alert's answer comes back in clickedButtonAtIndex().
 */
#include "account/MyViewController.h"

#include "account/mine/MineLayout.h"
#include "account/settings/SettingViewController.h"
#include "account/trades/MyTradeViewController.h"
#include "account/wallet/MyUserAccountViewController.h"
#include "app/AppDelegate.h"
#include "app/Gates.h"
#include "app/Routes.h"
#include "common/KQActionManager.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"

namespace zt {

MyViewController::MyViewController() = default;

MyViewController::~MyViewController() = default;

void MyViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    initView();
}

void MyViewController::viewWillAppear(bool animated) {
    ZQViewController::viewWillAppear(animated);
    initHeader();
}

void MyViewController::initView() {
    // The views are built once, so a repeated initView() adds nothing.
    if (tableView_) return;
    setTitle("我的");
    const auto s = minelayout::scale();
    // The header spans the full screen width and is 86 design points tall, scaled by the layout's
    // y factor.
    headerView_ = ui::View::create<MyHeaderView>(gfx::Rect{0, 0, minelayout::screen().width, 86 * s.y});
    headerView_->myViewCtr = sharedAs<MyViewController>();
    headerView_->buildChildren();

    // The container keeps the view clear of the bars, so the menu fills it on every screen size.
    tableView_ = ui::View::create<ui::TableView>(view()->bounds(), ui::TableViewStyle::grouped);
    tableView_->setAutoresizingMask(ui::AutoresizingMask::flexibleSize);
    tableView_->setScrollEnabled(true);
    // The tag lets the select handler ignore any other table that reports to this controller.
    tableView_->setTag(menuTag);
    tableView_->setDataSource(sharedAs<MyViewController>());
    tableView_->setDelegate(sharedAs<MyViewController>());
    tableView_->setTableHeaderView(headerView_);
    view()->addSubview(tableView_);
}

void MyViewController::initHeader() {
    if (!headerView_) return;
    const LoginModel user = Session::user();
    // A user without a picture URL asks for an empty URL, with the "people" asset as the
    // placeholder.
    headerView_->headerImageView()->setImageWithURL(user.picurl.value_or(""), gfx::Assets::named(placeholderPicture));
    std::string title = MyHeaderView::loginTitle;
    if (Gates::isLoggedIn()) {
        // Logged in, the button shows the user name, or the phone when the name is missing or
        // empty, or an empty title when both are missing. Logged out, it keeps
        // MyHeaderView::loginTitle.
        title = user.username && !user.username->empty() ? *user.username : user.phone.value_or("");
    }
    headerView_->loginOrEnd()->setTitle(title, ui::ControlState::normal);
}

void MyViewController::loginClick() {
    // The button does nothing for a user who is already logged in.
    if (Gates::isLoggedIn()) return;
    // The header is refilled when the closing login screen uncovers the tab.
    Gates::requireLogin(sharedAs<MyViewController>(), {});
}

int MyViewController::numberOfSectionsInTableView(ui::TableView&) { return 1; }

int MyViewController::tableViewNumberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(menu.size()); }

std::shared_ptr<ui::TableViewCell> MyViewController::tableViewCellForRowAtIndexPath(ui::TableView&,
                                                                                    const ui::IndexPath& indexPath) {
    // Cells are not reused: each row gets a fresh cell.
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::defaultStyle, std::nullopt);
    // A row outside the menu comes back as an empty cell.
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= menu.size()) return cell;
    const MenuRow& row = menu[static_cast<std::size_t>(indexPath.row)];
    cell->textLabel()->setText(std::string(row.text));
    cell->textLabel()->setTextColor(gfx::Color::rgb(0, 93, 93));
    cell->imageView()->setPicture(gfx::Assets::named(row.image));
    cell->setAccessoryType(ui::TableViewCellAccessoryType::disclosureIndicator);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    return cell;
}

double MyViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // Rows are 44 design points tall, scaled like the header.
    return 44 * minelayout::scale().y;
}

double MyViewController::tableViewHeightForHeaderInSection(ui::TableView&, int) { return 10 * minelayout::scale().y; }

void MyViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    if (tableView.tag() != menuTag) return;
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= menu.size()) return;
    const MenuRow& row = menu[static_cast<std::size_t>(indexPath.row)];
    if (row.needsUser && !Gates::isLoggedIn()) {
        // For example, a logged-out tap on "我的好友" toasts loginFirstMessage, while a tap on "退出登陆"
        // returns silently.
        if (row.row != Row::logOut) toast(loginFirstMessage);
        return;
    }
    switch (row.row) {
        case Row::friends: open(routes::MyFriendViewController.make(), true); break;
        case Row::account: open(std::make_shared<MyUserAccountViewController>(), true); break;
        case Row::trades: open(std::make_shared<MyTradeViewController>(), true); break;
        case Row::userCenter: open(routes::UserCenterViewController.make(), true); break;
        case Row::launch: open(routes::CrowdListViewController.make(), true); break;
        case Row::password: open(routes::AlterPasswordViewController.make(), true); break;
        case Row::settings: open(std::make_shared<SettingViewController>(), false); break;
        case Row::logOut: {
            auto alert = std::make_shared<ui::AlertView>(
                logOutTitle, logOutMessage, std::static_pointer_cast<ui::AlertViewDelegate>(sharedAs<MyViewController>()),
                "确定", std::vector<std::string>{"取消"});
            // The alert is kept weakly, so logOutAlert() returns null once the alert is released.
            alert_ = alert;
            alert->show();
            break;
        }
    }
}

void MyViewController::clickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
    // Only index 0, "确定", logs out.
    if (buttonIndex != 0) return;
    if (auto app = AppDelegate::shared()) app->logOut();
    // The header is refilled here instead of waiting for the tab's next appearance.
    initHeader();
}

void MyViewController::open(const std::shared_ptr<ui::ViewController>& screen, bool hideTabBar) {
    auto navigation = navigationController();
    // A null screen, or this controller sitting outside a navigation controller, opens nothing.
    if (!screen || !navigation) return;
    screen->hidesBottomBarWhenPushed = hideTabBar;
    navigation->pushViewController(screen, true);
}

}  // namespace zt
