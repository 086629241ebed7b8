/*
 * Drives the friend picker screen. FriendPicker holds the paged list and the marks, the table
 * reads its rows from it, and every list change comes back through listChanged to update the
 * table. viewDidLoad wires the picker's change callback before initView builds the table. Each
 * viewWillAppear syncs "发送" with any pending invitation and pulls down to page 1. Rows report
 * their toggles through friendSupport, and sendClick sends one invite call for all marked ids,
 * whose three outcomes each end in invitationEnded.
 */
#include "friends/invite/ZhuliFriendViewController.h"

#include "app/PagedTable.h"
#include "common/KQActionManager.h"
#include "friends/FriendScreens.h"
#include "friends/invite/ZhuliFriendCell.h"
#include "platform/foundation/WeakCall.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"

namespace zt {

ZhuliFriendViewController::ZhuliFriendViewController() : picker_(friendscreens::loggedInUserId) {}

ZhuliFriendViewController::~ZhuliFriendViewController() = default;

void ZhuliFriendViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    // The callback is bound through a weak pointer, so the picker does not keep the screen alive.
    std::weak_ptr<ZhuliFriendViewController> weak = sharedAs<ZhuliFriendViewController>();
    picker_.setOnChange(fnd::weakCall(weak, &ZhuliFriendViewController::listChanged));
    initView();
}

void ZhuliFriendViewController::initView() {
    setTitle(pageTitle);
    view()->setBackgroundColor(gfx::Color::white());
    const gfx::Size screen = ui::Screen::main().size();
    // The table spans the screen width and the screen height less 64, e.g. 568 gives 504.
    tableView_ = ui::View::create<ui::TableView>(gfx::Rect{0, 0, screen.width, screen.height - 64},
                                                 ui::TableViewStyle::plain);
    tableView_->setDataSource(sharedAs<ZhuliFriendViewController>());
    tableView_->setDelegate(sharedAs<ZhuliFriendViewController>());
    view()->addSubview(tableView_);
}

void ZhuliFriendViewController::viewWillAppear(bool animated) {
    ZQViewController::viewWillAppear(animated);
    // The item is built only once, but its enabled state is set on every showing because an
    // invitation may still be pending from an earlier one.
    if (!sendItem_) {
        std::weak_ptr<ZhuliFriendViewController> weak = sharedAs<ZhuliFriendViewController>();
        sendItem_ = ui::BarButtonItem::withTitle(sendTitle, ui::BarButtonItemStyle::plain,
                                                 fnd::weakCall(weak, &ZhuliFriendViewController::sendClick));
    }
    sendItem_->setEnabled(!sending());
    navigationItem()->setRightBarButtonItem(sendItem_);
    setupRefresh();
}

void ZhuliFriendViewController::setupRefresh() {
    // Every showing starts again from page 1.
    pagedtable::attachAndPullDown(*tableView_, std::weak_ptr<ZhuliFriendViewController>(sharedAs<ZhuliFriendViewController>()));
}

void ZhuliFriendViewController::headerRereshing() { picker_.reload(); }

void ZhuliFriendViewController::footerRereshing() { picker_.loadMore(); }

void ZhuliFriendViewController::listChanged(const FriendPicker::List::Change& change) {
    if (!tableView_) return;
    pagedtable::show(*tableView_, change, *this, pagedtable::FailedPage::toast(networkFailureMessage), true);
}

void ZhuliFriendViewController::friendSupport(const FriendModel& model) {
    // A friend who is no longer listed keeps nothing: the rows show the list as it is.
    if (!picker_.setPicked(model, picker_.isPicked(model)) && tableView_) tableView_->reloadData();
}

void ZhuliFriendViewController::sendClick() {
    // Repeats the pending check so a press that reaches here while the item is still enabled
    // cannot start a second invitation.
    if (sending()) return;
    const auto ids = picker_.pickedIds();
    // With nobody marked, only the toast shows: no progress box appears and no request is sent.
    if (ids.empty()) {
        toast(nobodyChosenMessage);
        return;
    }
    showHUDWithViewTitle(view(), sendingTitle);
    if (sendItem_) sendItem_->setEnabled(false);
    // The project id is empty when no project was handed in or it has no id.
    const std::string projectId = crowdInfomodel ? crowdInfomodel->projectId.value_or("") : std::string();
    // Each reply handler holds a strong pointer to the screen, so the screen lives until the
    // invitation ends.
    auto self = sharedAs<ZhuliFriendViewController>();
    invitation_ = FriendPicker::inviteCall(friendscreens::loggedInUserId(), FriendPicker::joinIds(ids), projectId)
                      .send(
                          &FriendListReply::fromReply,
                          [self](const FriendListReply&) { self->invitationEnded(sentMessage); },
                          [self](const FriendListReply&, const std::string& message) {
                              self->invitationEnded(message);
                          },
                          [self](const GatewayError&) { self->invitationEnded(networkFailureMessage); });
}

// All three outcomes end here: the progress box goes, "发送" is active again and the message is
// shown. The marks are left as they are.
void ZhuliFriendViewController::invitationEnded(const std::string& message) {
    dismissHUDView();
    if (sendItem_) sendItem_->setEnabled(true);
    toast(message);
}

int ZhuliFriendViewController::tableViewNumberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(picker_.datalist().size());
}

std::shared_ptr<ui::TableViewCell> ZhuliFriendViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCell<ZhuliFriendCell>(reuseIdentifier);
    if (!cell) cell = std::make_shared<ZhuliFriendCell>(ui::TableViewCellStyle::defaultStyle, reuseIdentifier);
    // The delegate is set on every call because a reused cell may come from another table.
    cell->delegate = sharedAs<ZhuliFriendViewController>();
    const auto& rows = picker_.datalist();
    // An index outside the picker's list gets the cell without new data.
    if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < rows.size()) {
        const auto row = static_cast<std::size_t>(indexPath.row);
        // The row's position is stored in the picker before the record is shown.
        picker_.setIndexPath(row, indexPath.section);
        cell->updateDataWithModel(rows[row]);
    }
    return cell;
}

double ZhuliFriendViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // Rows are a quarter of the screen width high, e.g. 80 on a 320-wide screen, which fits the
    // cell's 50-point picture below its 15-point top margin.
    return ui::Screen::main().size().width / 4;
}

}  // namespace zt
