/*
 * Drives the three-segment friend-help screen. viewDidLoad routes HelpLists changes to listChanged
 * and observes login changes, then builds the views and attaches refresh controls. tables_ has to
 * exist before setupRefresh runs. A table's pull-down or pull-up calls lists_.reload or loadMore
 * for its own segment. HelpLists answers through listChanged, which hands the change to
 * pagedtable::show for that segment's table. Table callbacks map a table back to its segment with
 * segmentOf. A confirmation passes through the real-name gate with the tapped record kept in
 * tempModel_, and its call ticket is kept in confirmations_ by guarantee id.
 */
#include "friends/FriendViewController.h"

#include "app/AppDelegate.h"
#include "app/Gates.h"
#include "app/PagedTable.h"
#include "app/Session.h"
#include "common/KQActionManager.h"
#include "friends/help/FriendTableViewCell.h"
#include "friends/help/RecordTableViewCell.h"
#include "net/Services.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/WeakCall.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"

#include <cmath>

namespace zt {

namespace {

// This guards every index into tables_ and the lists. The -1 that segmentOf returns for a foreign
// table fails it.
bool validSegment(int segment) { return segment >= 0 && segment < HelpLists::segmentCount; }

}  // namespace

// HelpLists gets a function that reads the session user each time it is called, not a fixed id.
FriendViewController::FriendViewController()
    : lists_([] { return Session::userId(); }) {}

FriendViewController::~FriendViewController() = default;

const std::shared_ptr<ui::TableView>& FriendViewController::table(int segment) const {
    // A static empty pointer lets an invalid segment still return a reference.
    static const std::shared_ptr<ui::TableView> none;
    return validSegment(segment) ? tables_[static_cast<std::size_t>(segment)] : none;
}

std::string FriendViewController::currentUserId() const {
    return Session::userId();
}

void FriendViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::white());
    std::weak_ptr<FriendViewController> weak = sharedAs<FriendViewController>();
    lists_.setOnChange(fnd::weakCall(weak, &FriendViewController::listChanged));
    fnd::NotificationCenter::defaultCenter().addObserver(sharedAs<FriendViewController>(),
                                                         AppDelegate::loginUserDidChangeNotification, nullptr,
                                                         &FriendViewController::loginUserDidChange);
    // listsUser_ is recorded before any loading, so loginUserDidChange can tell a different user
    // from the same user being edited.
    listsUser_ = currentUserId();
    // initView creates tables_, and setupRefresh attaches controls to them, so this order is
    // required.
    initView();
    setupRefresh();
}

void FriendViewController::viewWillAppear(bool animated) {
    ZQViewController::viewWillAppear(animated);
    if (!Gates::isLoggedIn()) {
        // Logging in closes the login screen, and this tab appears again and loads.
        Gates::requireLogin(sharedAs<FriendViewController>(), {}, &FriendViewController::loginCancel);
        return;
    }
    // Only the selected segment's table is refreshed on appearance; the other tables keep their
    // rows.
    if (auto header = ui::RefreshHeader::attachedTo(*table(segmentedControl_->selectedSegmentIndex()))) {
        header->beginRefreshing();
    }
}

void FriendViewController::initView() {
    const gfx::Size screen = ui::Screen::main().size();
    const double W = screen.width;
    const double H = screen.height;

    // The band is W/4 tall. The control sits W/16 down and is W/8 tall, which centres it. Its
    // corner radius of W/16 is half its height, giving a pill shape. For example, W = 320 gives a
    // band of 80 and a control at y 20 with height 40.
    band_ = ui::View::create(gfx::Rect{0, 0, W, W / 4});
    band_->setBackgroundColor(gfx::Color::white());
    view()->addSubview(band_);

    segmentedControl_ = ui::View::create<ui::SegmentedControl>(gfx::Rect{20, W / 16, W - 40, W / 8});
    segmentedControl_->setCornerRadius(W / 16);
    segmentedControl_->setClipsToBounds(true);
    segmentedControl_->setBorderWidth(1);
    segmentedControl_->setBorderColor(gfx::Color::rgb(177, 177, 177));
    segmentedControl_->setTintColor(gfx::Color::rgb(253, 212, 14));
    segmentedControl_->setTitleTextAttributes({gfx::Color::black(), gfx::Font::named("AppleGothic", 17)},
                                              ui::ControlState::normal);
    segmentedControl_->setTitleTextAttributes({gfx::Color::white(), gfx::Font::named("AppleGothic", 17)},
                                              ui::ControlState::highlighted);
    for (int i = 0; i < 3; ++i) segmentedControl_->insertSegmentWithTitle(segmentTitles[std::size_t(i)], i, false);
    segmentedControl_->setSelectedSegmentIndex(0);
    std::weak_ptr<FriendViewController> weak = sharedAs<FriendViewController>();
    segmentedControl_->addAction(ui::ControlEvent::valueChanged,
                                 fnd::weakCall(weak, &FriendViewController::selectFriendOrRecord));
    band_->addSubview(segmentedControl_);

    auto gap = ui::View::create(gfx::Rect{0, W / 4, W, 8});
    gap->setBackgroundColor(gfx::Color::rgb(240, 238, 243));
    view()->addSubview(gap);

    // The pager fills the screen below the band and the 8-point gap, less a further 110. For
    // example, W = 375 and H = 667 give 667 - 101.75 - 110 = 455.25.
    const double pagerHeight = H - (W / 4 + 8) - 110;
    scrollerView_ = ui::View::create<ui::ScrollView>(gfx::Rect{0, W / 4 + 8, W, pagerHeight});
    scrollerView_->setScrollEnabled(true);
    scrollerView_->setDelegate(sharedAs<FriendViewController>());
    scrollerView_->setTag(pagerTag);
    // The content is three pages wide, and its height of 0 keeps the pager from scrolling
    // vertically. Table i sits at x = i·W.
    scrollerView_->setContentSize({3 * W, 0});
    scrollerView_->setPagingEnabled(true);
    view()->addSubview(scrollerView_);

    for (int i = 0; i < 3; ++i) {
        auto table = ui::View::create<ui::TableView>(gfx::Rect{i * W, 0, W, pagerHeight}, ui::TableViewStyle::plain);
        table->setDataSource(sharedAs<FriendViewController>());
        table->setDelegate(sharedAs<FriendViewController>());
        table->setTag(firstTableTag + i);
        table->setShowsVerticalScrollIndicator(false);
        scrollerView_->addSubview(table);
        tables_[static_cast<std::size_t>(i)] = table;
    }
}

void FriendViewController::setupRefresh() {
    std::weak_ptr<FriendViewController> weak = sharedAs<FriendViewController>();
    // Each closure captures its own i, so a table's pull-down and pull-up load only its own
    // segment. The weak pointer keeps the tables from holding the screen alive.
    for (int i = 0; i < 3; ++i) {
        auto& table = *tables_[static_cast<std::size_t>(i)];
        pagedtable::attachRefreshControls(
            table,
            [weak, i] {
                if (auto self = weak.lock()) self->headerRereshing(i);
            },
            [weak, i] {
                if (auto self = weak.lock()) self->footerRereshing(i);
            });
    }
}

void FriendViewController::headerRereshing(int segment) { lists_.reload(segment); }

void FriendViewController::footerRereshing(int segment) { lists_.loadMore(segment); }

void FriendViewController::listChanged(int segment, const HelpLists::List::Change& change) {
    auto& table = tables_[static_cast<std::size_t>(segment)];
    // A change that arrives before initView has built the tables is dropped.
    if (!table) return;
    pagedtable::show(*table, change, *this, pagedtable::FailedPage::toast(networkFailureMessage), true);
}

void FriendViewController::selectFriendOrRecord() {
    const int segment = segmentedControl_->selectedSegmentIndex();
    if (!validSegment(segment)) return;
    const double W = ui::Screen::main().size().width;
    std::weak_ptr<FriendViewController> weak = sharedAs<FriendViewController>();
    // The pager moves to segment·W inside the animation, for example segment 2 with W = 375 goes
    // to 750.
    ui::View::animate(switchDuration, [weak, segment, W] {
        if (auto self = weak.lock()) self->scrollerView_->setContentOffset({segment * W, 0});
    });
    // A segment that already has rows keeps them until it is pulled; only an empty one loads on
    // selection.
    if (lists_.rows(segment).empty()) {
        // The table's own header, so that its spinner shows and its reply ends it.
        if (auto header = ui::RefreshHeader::attachedTo(*table(segment))) header->beginRefreshing();
    }
}

void FriendViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    if (scrollView.tag() != pagerTag) return;
    const double W = ui::Screen::main().size().width;
    const double x = scrollView.contentOffset().x;
    for (int i = 0; i < 3; ++i) {
        // Only an exact page offset changes the selection. For example, with W = 375 an x of 750
        // selects segment 2, and any x between pages leaves the selection as it was.
        if (x == i * W) {
            segmentedControl_->setSelectedSegmentIndex(i);
            return;
        }
    }
}

int FriendViewController::segmentOf(const ui::TableView& tableView) const {
    for (int i = 0; i < 3; ++i) {
        if (tables_[static_cast<std::size_t>(i)].get() == &tableView) return i;
    }
    return -1;
}

int FriendViewController::tableViewNumberOfRowsInSection(ui::TableView& tableView, int) {
    const int segment = segmentOf(tableView);
    return validSegment(segment) ? static_cast<int>(lists_.rows(segment).size()) : 0;
}

std::shared_ptr<ui::TableViewCell> FriendViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    const int segment = segmentOf(tableView);
    // A table that is not one of the three gets a plain empty cell instead of nothing.
    if (!validSegment(segment)) return std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::defaultStyle, std::nullopt);
    const std::string identifier = reuseIdentifiers[static_cast<std::size_t>(segment)];
    const auto& rows = lists_.rows(segment);
    // A row past the end of the list still gets a cell. The request cell then keeps its old
    // content, and a record cell is given nullptr.
    const bool hasRecord = indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < rows.size();
    if (hasRecord) lists_.setIndexPath(segment, indexPath);
    const HelpModel* record = hasRecord ? &rows[static_cast<std::size_t>(indexPath.row)] : nullptr;

    // Segment 0 shows request cells. The other two show record cells with their rowIcons entry, so
    // entry 0 is never read.
    if (segment == 0) {
        auto cell = tableView.dequeueReusableCell<FriendTableViewCell>(identifier);
        if (!cell) {
            cell = std::make_shared<FriendTableViewCell>(ui::TableViewCellStyle::defaultStyle, identifier);
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
        }
        if (record) cell->updataWithModel(*record);
        return cell;
    }
    auto cell = tableView.dequeueReusableCell<RecordTableViewCell>(identifier);
    if (!cell) {
        cell = std::make_shared<RecordTableViewCell>(ui::TableViewCellStyle::defaultStyle, identifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    }
    cell->supportImageView()->setPicture(gfx::Assets::named(rowIcons[static_cast<std::size_t>(segment)]));
    cell->updataWithModel(record);
    return cell;
}

double FriendViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return rowHeight;
}

void FriendViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    if (segmentOf(tableView) != 0) return;
    const auto& rows = lists_.rows(0);
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= rows.size()) return;
    // The record is copied, since the list can change before the real-name gate returns.
    const HelpModel record = rows[static_cast<std::size_t>(indexPath.row)];
    if (!lists_.canConfirm(record)) return;
    // tempModel_ carries the tapped record to commitRealAuten, which runs only if the gate passes.
    tempModel_ = record;
    Gates::requireRealName(sharedAs<FriendViewController>(), &FriendViewController::commitRealAuten,
                           &FriendViewController::closeRealAuthen);
}

void FriendViewController::closeRealAuthen() {
    fnd::log("实名认证跳过");
    toast(skippedMessage);
}

void FriendViewController::commitRealAuten() {
    // After a user change has cleared tempModel_, nothing is sent.
    if (tempModel_) friendHelpNetWork(*tempModel_);
}

bool FriendViewController::confirming(const HelpModel& record) const {
    auto it = confirmations_.find(record.id.value_or(""));
    return it != confirmations_.end() && it->second.pending();
}

void FriendViewController::friendHelpNetWork(const HelpModel& record) {
    // canConfirm is checked again, because the list may have changed while the gate was open.
    // confirmationSent then marks the record, so a second tap on it is refused.
    if (!lists_.canConfirm(record)) return;
    lists_.confirmationSent(record);
    showHUDWithViewTitle(view(), loadingTitle);
    // The callbacks hold the screen strongly until the reply arrives. A new call for the same id
    // replaces the stored ticket that confirming() reads.
    auto self = sharedAs<FriendViewController>();
    const std::string id = record.id.value_or("");
    confirmations_[id] =
        GatewayCall(services::confirmguarantee)
            .value("id", id)
            .refusal(Refusal::messageThenDesc)
            .send(
                &HelpListReply::fromReply,
                [self, record](const HelpListReply&) {
                    self->dismissHUDView();
                    // The list is updated first and the request and given tables are reloaded
                    // after it, so they show the confirmed guarantee.
                    self->lists_.confirmed(record);
                    self->tables_[0]->reloadData();
                    self->tables_[1]->reloadData();
                    self->toast(confirmedMessage);
                },
                [self, record](const HelpListReply&, const std::string& message) {
                    self->dismissHUDView();
                    // confirmationEnded frees the row, so the user can tap it again after a
                    // refusal or a network failure.
                    self->lists_.confirmationEnded(record);
                    self->toast(message);
                },
                [self, record](const GatewayError&) {
                    self->dismissHUDView();
                    self->lists_.confirmationEnded(record);
                    self->toast(networkFailureMessage);
                });
}

void FriendViewController::loginCancel() {
    auto navigation = navigationController();
    // Inside a navigation controller, the tab bar is reached through that controller. Index 0 is
    // the home tab.
    auto tabs = navigation ? navigation->tabBarController() : tabBarController();
    if (tabs) tabs->setSelectedIndex(0);
}

void FriendViewController::loginUserDidChange(const fnd::Notification&) {
    const std::string user = currentUserId();
    if (user == listsUser_) return;  // the same user edited in place (verification, profile)
    listsUser_ = user;
    // Everything tied to the old user is dropped. The lists are reset before each table reloads,
    // so the tables come back empty, and any running header or footer spinner is stopped.
    confirmations_.clear();
    tempModel_.reset();
    dismissHUDView();
    lists_.reset();
    for (auto& table : tables_) {
        if (!table) continue;
        table->reloadData();
        if (auto header = ui::RefreshHeader::attachedTo(*table)) header->endRefreshing();
        if (auto footer = ui::RefreshFooter::attachedTo(*table)) footer->endRefreshing();
    }
}

}  // namespace zt
