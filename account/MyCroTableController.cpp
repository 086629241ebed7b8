/*
 * Drives the holdings tab around one HoldingsList. initView() wires the list's change callback and
 * the login-user notification. followUser() rebinds the list to Session's user before each
 * appearance. The refresh controls turn pulls into reload() and loadMore(), and holdingsChanged()
 * has pagedtable::show redraw the table. Cells report their buttons through MyChipCellDelegate,
 * which opens a shares pop-up on the window.
 */
#include "account/MyCroTableController.h"

#include "account/holdings/HoldingCard.h"
#include "account/holdings/MyCroTableViewCell.h"
#include "app/AppDelegate.h"
#include "app/Gates.h"
#include "app/PagedTable.h"
#include "app/Session.h"
#include "common/KQActionManager.h"
#include "platform/foundation/WeakCall.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

namespace zt {

MyCroTableController::MyCroTableController() = default;

// The pop-up sits on the window rather than in this view, so without this call it could stay up
// after the controller it reports to is gone.
MyCroTableController::~MyCroTableController() { closePopup(); }

void MyCroTableController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::white());
    initView();
}

void MyCroTableController::initView() {
    // Makes a second call harmless; without this check the callback, the observer and a second
    // table would all be added again.
    if (tableView_) return;
    // The list is a member of this controller, so the callback reaches the controller only through
    // this weak pointer. sharedAs needs the controller to be owned by a shared_ptr already.
    std::weak_ptr<MyCroTableController> weak = sharedAs<MyCroTableController>();
    holdings_.setOnChange(fnd::weakCall(weak, &MyCroTableController::holdingsChanged));
    fnd::NotificationCenter::defaultCenter().addObserver(sharedAs<MyCroTableController>(),
                                                         AppDelegate::loginUserDidChangeNotification, nullptr,
                                                         &MyCroTableController::loginUserDidChange);

    // The container puts the view below the navigation bar and above the tab bar: the list fills it.
    tableView_ = ui::View::create<ui::TableView>(view()->bounds(), ui::TableViewStyle::plain);
    tableView_->setAutoresizingMask(ui::AutoresizingMask::flexibleSize);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::none);
    tableView_->setDataSource(sharedAs<MyCroTableController>());
    tableView_->setDelegate(sharedAs<MyCroTableController>());
    view()->addSubview(tableView_);
    tableView_->reloadData();
}

void MyCroTableController::viewWillAppear(bool animated) {
    ZQViewController::viewWillAppear(animated);
    // This runs before the login check, so a log-out while the tab was hidden drops the old user's
    // rows even when the login screen goes up next.
    followUser();
    if (!Gates::isLoggedIn()) {
        // A login screen already up is this gate's: never a second one above it.
        if (presentedViewController()) return;
        Gates::requireLogin(sharedAs<MyCroTableController>(), {}, &MyCroTableController::loginCancel);
        return;
    }
    // This is reached on every appearance while logged in, so each appearance starts a fresh page
    // 1.
    setupRefresh();
}

void MyCroTableController::viewWillDisappear(bool animated) {
    closePopup();
    ZQViewController::viewWillDisappear(animated);
}

void MyCroTableController::setupRefresh() {
    std::weak_ptr<MyCroTableController> weak = sharedAs<MyCroTableController>();
    auto header =
        pagedtable::attachRefreshControls(*tableView_, fnd::weakCall(weak, &MyCroTableController::headerRereshing),
                                          fnd::weakCall(weak, &MyCroTableController::footerRereshing));
    // Nothing when a pull-down is under way already.
    header->beginRefreshing();
}

void MyCroTableController::headerRereshing() { holdings_.reload(); }

void MyCroTableController::footerRereshing() { holdings_.loadMore(); }

void MyCroTableController::loginCancel() {
    if (auto tabs = tabBarController()) tabs->setSelectedIndex(homeTabIndex);
}

std::optional<std::string> MyCroTableController::currentUser() {
    if (!Session::loggedIn()) return std::nullopt;
    return Session::userId();
}

void MyCroTableController::followUser() {
    // When setUser returns false, the same user is still bound, so the table and any pulls under
    // way are left as they are. Before initView runs there is no table to clear.
    if (!holdings_.setUser(currentUser()) || !tableView_) return;
    tableView_->reloadData();
    // A pull-down or pull-up of the earlier user will not be answered.
    if (auto header = ui::RefreshHeader::attachedTo(*tableView_)) header->endRefreshing();
    if (auto footer = ui::RefreshFooter::attachedTo(*tableView_)) {
        footer->endRefreshing();
        // Without this reset, an earlier user's last page would keep the new user from pulling up
        // for more.
        footer->resetNoMoreData();
    }
}

void MyCroTableController::loginUserDidChange(const fnd::Notification&) { followUser(); }

void MyCroTableController::holdingsChanged(const HoldingsList::Change& change) {
    // Every change of the list, page failures included, is drawn here; a transport failure toasts
    // networkFailureMessage.
    pagedtable::show(*tableView_, change, *this, pagedtable::FailedPage::toast(networkFailureMessage));
}

void MyCroTableController::redemWithModel(const MyChipsModel& model) {
    auto popup = ui::View::create<RedemptionView>(SharesPopupView::popupFrame());
    popup->setDelegate(std::static_pointer_cast<RedemptionDelegate>(sharedAs<MyCroTableController>()));
    // The bound comes from HoldingCard::sharesHeld, applied to the model the cell passed back.
    popup->setMaximum(HoldingCard::sharesHeld(model));
    popup->setTag(RedemptionView::redemptionTag);
    showPopup(popup);
}

void MyCroTableController::consignWithModel(const MyChipsModel& model) {
    auto popup = ui::View::create<ConsignmentView>(SharesPopupView::popupFrame());
    popup->setDelegate(std::static_pointer_cast<ConsignmentDelegate>(sharedAs<MyCroTableController>()));
    popup->setMaximum(HoldingCard::sharesHeld(model));
    showPopup(popup);
}

void MyCroTableController::showPopup(const std::shared_ptr<SharesPopupView>& popup) {
    // Closing first keeps at most one pop-up up, whichever kind it is.
    closePopup();
    auto app = AppDelegate::shared();
    // The app's window comes first. Failing that, the view's own window is used, asked for only
    // when the view is loaded so the check never forces a load. With neither window, nothing is
    // shown and popup_ stays empty.
    std::shared_ptr<ui::View> window = app && app->window ? app->window : (isViewLoaded() ? view()->window() : nullptr);
    if (!window) return;
    popup->showInView(*window);
    popup_ = popup;
}

void MyCroTableController::closePopup() {
    if (auto popup = popup_.lock()) popup->dismiss();
    // The pointer is cleared even when the pop-up is already gone.
    popup_.reset();
}

int MyCroTableController::tableViewNumberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(datalist().size());
}

std::shared_ptr<ui::TableViewCell> MyCroTableController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                        const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCell<MyCroTableViewCell>(cellIdentifier);
    if (!cell) cell = std::make_shared<MyCroTableViewCell>(ui::TableViewCellStyle::defaultStyle, cellIdentifier);
    const auto& rows = datalist();
    if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < rows.size()) {
        // The copy carries the row's index path into the cell while datalist() stays untouched. A
        // row outside the list leaves a reused cell showing whatever it showed before.
        MyChipsModel model = rows[static_cast<std::size_t>(indexPath.row)];
        model.indexPath = indexPath;
        cell->upateDataWithModel(model);
    }
    cell->setDelegate(std::static_pointer_cast<MyChipCellDelegate>(sharedAs<MyCroTableController>()));
    return cell;
}

double MyCroTableController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // Every row gets the same height, taken from the screen width alone.
    return MyCroTableViewCell::rowHeightForScreenWidth(ui::Screen::main().size().width);
}

}  // namespace zt
