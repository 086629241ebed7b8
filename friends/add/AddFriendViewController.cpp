/*
 * Runs the add-friend search screen. FindFriendView in the table header sends its text to
 * findFriendList. FriendSearch (search_) runs the paged search and reports through listChanged,
 * which is wired in viewDidLoad before initView builds the table. A row's add button reaches
 * addFriendWithMode, which refuses the user's own record and sends a request. The request's ticket
 * is kept in requests_ by friend user id, and the row shows an asking state until the reply
 * arrives.
 */
#include "friends/add/AddFriendViewController.h"

#include "app/PagedTable.h"
#include "common/KQActionManager.h"
#include "friends/FriendScreens.h"
#include "friends/add/FindFriendView.h"
#include "friends/add/FindFriendViewCell.h"
#include "platform/foundation/WeakCall.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace zt {

AddFriendViewController::AddFriendViewController() = default;

AddFriendViewController::~AddFriendViewController() = default;

void AddFriendViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    std::weak_ptr<AddFriendViewController> weak = sharedAs<AddFriendViewController>();
    search_.setOnChange(fnd::weakCall(weak, &AddFriendViewController::listChanged));
    initView();
}

void AddFriendViewController::initView() {
    setTitle(screenTitle);
    const gfx::Size screen = ui::Screen::main().size();
    const auto s = friendscreens::layoutScale();
    // The table is the screen's height less 64.
    tableView_ = ui::View::create<ui::TableView>(gfx::Rect{0, 0, screen.width, screen.height - 64},
                                                 ui::TableViewStyle::grouped);
    view()->addSubview(tableView_);
    findFriendView_ = ui::View::create<FindFriendView>(gfx::Rect{0, 0, screen.width, designBarHeight * s.y},
                                                       sharedAs<AddFriendViewController>());
    // The header view itself is the delegate of its text field.
    findFriendView_->findFriendText()->setDelegate(findFriendView_);
    tableView_->setTableHeaderView(findFriendView_);
    tableView_->setDelegate(sharedAs<AddFriendViewController>());
    tableView_->setDataSource(sharedAs<AddFriendViewController>());

    std::weak_ptr<AddFriendViewController> weak = sharedAs<AddFriendViewController>();
    auto tap = ui::GestureRecognizer::make<ui::TapGestureRecognizer>(
        fnd::weakCall(weak, &AddFriendViewController::endEditWithSelfView));
    // The rows' buttons and the search button still get their taps.
    tap->setCancelsTouchesInView(false);
    view()->setUserInteractionEnabled(true);
    view()->addGestureRecognizer(tap);
}

void AddFriendViewController::viewWillAppear(bool animated) {
    ZQViewController::viewWillAppear(animated);
    // setupRefresh runs at every appearance, not once at load.
    setupRefresh();
}

void AddFriendViewController::setupRefresh() {
    pagedtable::attachAndPullDown(*tableView_, std::weak_ptr<AddFriendViewController>(sharedAs<AddFriendViewController>()));
}

void AddFriendViewController::headerRereshing() {
    // A false from reload means the header's spinner is ended right here.
    if (!search_.reload()) {
        if (auto header = ui::RefreshHeader::attachedTo(*tableView_)) header->endRefreshing();
    }
}

void AddFriendViewController::footerRereshing() {
    if (!search_.loadMore()) {
        if (auto footer = ui::RefreshFooter::attachedTo(*tableView_)) footer->endRefreshing();
    }
}

void AddFriendViewController::endEditWithSelfView() { view()->endEditing(true); }

void AddFriendViewController::findFriendList(const std::string& text) {
    // A false from search shows the empty-search toast.
    if (!search_.search(text)) toast(emptySearchMessage);
}

void AddFriendViewController::listChanged(const FriendSearch::List::Change& change) {
    pagedtable::show(*tableView_, change, *this, pagedtable::FailedPage::toast(searchFailureMessage), true);
}

void AddFriendViewController::addFriendWithMode(const FriendModel& model) {
    // Your own record is refused before anything is marked or sent.
    if (FriendSearch::isSelf(model, friendscreens::loggedInUserId())) {
        toast(selfMessage);
        return;
    }
    sendFriendNetWork(model);
}

void AddFriendViewController::sendFriendNetWork(const FriendModel& model) {
    const std::string userId = friendscreens::loggedInUserId();
    if (!search_.canAsk(model, userId)) return;
    // The row is marked as asking and the table is reloaded before the call goes out, so the row
    // shows the pending state at once.
    search_.requestSent(model);
    tableView_->reloadData();
    showHUDWithViewTitle(view(), sendingTitle);
    auto self = sharedAs<AddFriendViewController>();
    // finish is shared by all three outcomes: it closes the HUD, ends the row's request with its
    // result and reloads the table so the row drops its asking state.
    auto finish = [self, model](bool succeeded) {
        self->dismissHUDView();
        self->search_.requestEnded(model, succeeded);
        self->tableView_->reloadData();
    };
    // The ticket is stored by friend user id. The callbacks hold the screen strongly until the
    // reply.
    requests_[model.friend_userid.value_or("")] = FriendSearch::requestCall(userId, model)
        .send(
            &FriendListReply::fromReply, [finish](const FriendListReply&) { finish(true); },
            [self, finish](const FriendListReply&, const std::string& message) {
                finish(false);
                self->toast(message);
            },
            [finish](const GatewayError&) {
                finish(false);
                toastOnKeyWindow(requestFailureMessage);
            });
}

int AddFriendViewController::tableViewNumberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(search_.rows().size());
}

std::shared_ptr<ui::TableViewCell> AddFriendViewController::tableViewCellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    // A new cell is built for every row and never dequeued. Its delegate is this controller, so
    // the row's button reaches addFriendWithMode.
    auto cell = std::make_shared<FindFriendViewCell>(ui::TableViewCellStyle::defaultStyle, std::nullopt);
    cell->delegate = std::static_pointer_cast<addFriendDelegate>(sharedAs<AddFriendViewController>());
    search_.setIndexPath(indexPath.row);
    // A null from at, for a row past the results, leaves the cell empty.
    if (const FriendModel* record = search_.at(indexPath.row)) {
        cell->updataWithModel(*record, friendscreens::loggedInUserId(), search_.asking(*record));
    }
    return cell;
}

double AddFriendViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // The design row height is scaled by the layout's vertical factor.
    return designRowHeight * friendscreens::layoutScale().y;
}

}  // namespace zt
