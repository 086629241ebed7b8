/*
 * Shows the product catalogue as a table fed by one paged list. The constructor tells the list how
 * to ask the gateway and how to turn a reply into rows. initView hangs the table and a change
 * handler on the list, and each appearance starts a pull-down through setupRefresh. Pull-down and
 * pull-up call reload and loadMore, and the list reports each change, which pagedtable::show
 * applies to the table with failed pages kept silent. Rows are read from dataList, and a tap opens
 * the product held by the tapped card.
 */
#include "projects/catalogue/CrowdListViewController.h"

#include "app/PagedTable.h"
#include "net/Services.h"
#include "net/URLDeal.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "projects/catalogue/CrowdDetailViewController.h"
#include "projects/catalogue/CrowdListTableViewCell.h"

namespace zt {

CrowdListViewController::CrowdListViewController() {
    // Three callbacks: a fresh call to the product list service for each request, the parser of
    // its reply, and the step that turns the reply's result into product records.
    list_.fetchFromGateway(
        [] { return GatewayCall(services::productlist); },
        &URLDeal::getCrowdListWithJsonInfo,
        [](const CrowdListModel& reply) { return recordsFromList<CrowdBeganListModel>(reply.result); });
}

CrowdListViewController::~CrowdListViewController() = default;

void CrowdListViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    initView();
}

void CrowdListViewController::viewWillAppear(bool animated) {
    ZQViewController::viewWillAppear(animated);
    setupRefresh();
}

void CrowdListViewController::initView() {
    setTitle("商品列表");
    // Weak, because list_ is owned by this controller and keeps its change handler: a strong
    // capture would keep the controller alive through its own member.
    std::weak_ptr<CrowdListViewController> weak = sharedAs<CrowdListViewController>();
    list_.setOnChange([weak](const PagedList<CrowdBeganListModel>::Change& change) {
        auto self = weak.lock();
        // A change that arrives after the controller is gone is dropped.
        if (!self) return;
        pagedtable::show(*self->tableView_, change, *self, pagedtable::FailedPage::silent());
    });
    const gfx::Size screen = ui::Screen::main().size();
    // Screen width and 64 less than the screen height: a 375 by 667 screen gives a 375 by 603
    // table.
    tableView_ = ui::View::create<ui::TableView>(gfx::Rect{0, 0, screen.width, screen.height - 64},
                                                 ui::TableViewStyle::plain);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::none);
    tableView_->setDataSource(sharedAs<CrowdListViewController>());
    tableView_->setDelegate(sharedAs<CrowdListViewController>());
    view()->addSubview(tableView_);
}

void CrowdListViewController::setupRefresh() {
    // Runs on every viewWillAppear, so each return to the list starts a new pull-down from page 1.
    pagedtable::attachAndPullDown(*tableView_, std::weak_ptr<CrowdListViewController>(sharedAs<CrowdListViewController>()));
}

// Pull-down: the list starts again from page 1.
void CrowdListViewController::headerRereshing() { list_.reload(); }

// Pull-up: asks for the page that page() reports.
void CrowdListViewController::footerRereshing() { list_.loadMore(); }

int CrowdListViewController::tableViewNumberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(dataList().size());
}

std::shared_ptr<ui::TableViewCell> CrowdListViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    // A reused cell of another type casts to null, and a new card is made in its place.
    auto cell = std::dynamic_pointer_cast<CrowdListTableViewCell>(tableView.dequeueReusableCellWithIdentifier(cellIdentifier));
    if (!cell) {
        cell = std::make_shared<CrowdListTableViewCell>(ui::TableViewCellStyle::defaultStyle, cellIdentifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    }
    const auto& rows = dataList();
    // A row outside the list leaves the card showing what it showed before.
    if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < rows.size()) {
        cell->updateDataWithModel(rows[static_cast<std::size_t>(indexPath.row)]);
    }
    return cell;
}

double CrowdListViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // Every row is the card's fixed 300.
    return CrowdListTableViewCell::rowHeight;
}

void CrowdListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                               const ui::IndexPath& indexPath) {
    // The product the card on screen shows, so a reload meanwhile cannot open another one.
    if (auto cell = std::dynamic_pointer_cast<CrowdListTableViewCell>(tableView.cellForRowAtIndexPath(indexPath))) {
        // A card that was never filled holds no model, and the tap opens nothing.
        if (cell->model()) openProduct(*cell->model());
    }
}

void CrowdListViewController::openProduct(const CrowdBeganListModel& product) {
    // A second tap while the detail slides in would push a second one.
    if (!isOnTop()) return;
    auto detail = std::make_shared<CrowdDetailViewController>(product);
    // The bottom bar stays hidden while the detail is on screen.
    detail->hidesBottomBarWhenPushed = true;
    pushFromTop(detail);
}

}  // namespace zt
