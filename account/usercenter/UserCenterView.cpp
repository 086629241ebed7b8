/*
 * Builds the user centre's table and profile header lazily on first access, and serves as the
 * table's data source and delegate and as the header's tap delegate. Each row is rebuilt from
 * Session::user() when the table asks for it, with text, icon, disclosure and tap action all taken
 * from UserProfile, so the rows follow the record without keeping any copy of it. Taps on the
 * header or on a row are forwarded to the controller through the weak userCtr, and are dropped
 * once the controller is gone.
 */
#include "account/usercenter/UserCenterView.h"

#include "account/mine/MineLayout.h"
#include "account/usercenter/UserCenterViewController.h"
#include "account/usercenter/UserProfile.h"
#include "platform/gfx/Assets.h"
#include "platform/gfx/Font.h"
#include "platform/ui/TableViewCell.h"

namespace zt {

UserCenterView::UserCenterView(const gfx::Rect& frame) : ui::View(frame) {}

UserCenterView::~UserCenterView() = default;

// Calling tableView() here also builds the header, through setTableHeaderView.
void UserCenterView::initView() { addSubview(tableView()); }

const std::shared_ptr<ui::TableView>& UserCenterView::tableView() {
    if (!tableView_) {
        tableView_ = ui::View::create<ui::TableView>(bounds(), ui::TableViewStyle::plain);
        auto self = sharedAs<UserCenterView>();
        // The same shared object is registered under both interfaces by casting it to each.
        tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
        tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
        tableView_->setTableHeaderView(headerView());
    }
    return tableView_;
}

const std::shared_ptr<UserHeadView>& UserCenterView::headerView() {
    if (!headerView_) {
        const auto s = minelayout::scale();
        headerView_ = ui::View::create<UserHeadView>(
            gfx::Rect{0, 0, minelayout::screen().width, headerDesignHeight * s.y});
        headerView_->initView();
        headerView_->delegate = std::static_pointer_cast<HeadTapDelegate>(sharedAs<UserCenterView>());
    }
    return headerView_;
}

void UserCenterView::showStoredPicture() {
    const LoginModel user = Session::user();
    // A record without picurl gives an empty URL, so only the placeholder shows.
    headerView()->headview()->setImageWithURL(user.picurl.value_or(""),
                                              gfx::Assets::named(UserHeadView::placeholderPicture));
}

void UserCenterView::updataHeadView() {
    const LoginModel user = Session::user();
    showStoredPicture();
    headerView()->username()->setText(UserProfile::headerName(user));
    // Without a phone line (an unverified user) the phone label keeps its previous text.
    if (auto phone = UserProfile::headerPhone(user)) headerView()->phonelabel()->setText(*phone);
    // Reloading rebuilds every row from the record that was just updated.
    tableView()->reloadData();
}

void UserCenterView::headerTap() {
    if (auto ctr = userCtr.lock()) ctr->changeHeader();
}

int UserCenterView::tableViewNumberOfRowsInSection(ui::TableView&, int) { return UserProfile::rowCount; }

std::shared_ptr<ui::TableViewCell> UserCenterView::tableViewCellForRowAtIndexPath(ui::TableView&,
                                                                                  const ui::IndexPath& indexPath) {
    const LoginModel user = Session::user();
    const int row = indexPath.row;
    // A new cell is made on every call; none are reused.
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::defaultStyle);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    // 320-wide screens get a 15-point font; every other width gets 17.
    cell->textLabel()->setFont(gfx::Font::system(minelayout::screen().width == 320 ? 15 : 17));
    cell->textLabel()->setText(UserProfile::rowText(row, user));
    cell->imageView()->setPicture(gfx::Assets::named(UserProfile::iconName(row)));
    cell->imageView()->setContentMode(gfx::ContentMode::aspectFit);
    cell->setAccessoryType(UserProfile::hasDisclosure(row, user) ? ui::TableViewCellAccessoryType::disclosureIndicator
                                                                 : ui::TableViewCellAccessoryType::none);
    return cell;
}

double UserCenterView::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) { return rowHeight; }

void UserCenterView::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    auto ctr = userCtr.lock();
    // With the controller gone, a row tap does nothing.
    if (!ctr) return;
    const LoginModel user = Session::user();
    // Verified users' name, ID and card rows map to Action::none, so tapping them does nothing.
    switch (UserProfile::action(indexPath.row, user)) {
        case UserProfile::Action::none: break;
        case UserProfile::Action::realName: ctr->realAuther(); break;
        case UserProfile::Action::editEmail: ctr->alterContentWithTitleTitle(user.email.value_or(""), "邮箱"); break;
    }
}

}  // namespace zt
