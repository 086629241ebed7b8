/*
 * A table-backed list whose row count, cell kind and row height depend only on tableViewTag, which
 * the parent sets when handing the list out. viewDidLoad builds the table, makes this controller
 * its data source and delegate, then sends the records request.
 */
#include "account/records/GKZListViewController.h"

#include "account/records/didFinishCell.h"
#include "account/records/newCell.h"
#include "app/Session.h"
#include "net/Services.h"
#include "platform/foundation/Log.h"

namespace zt {

GKZListViewController::GKZListViewController() = default;
GKZListViewController::~GKZListViewController() = default;

void GKZListViewController::viewDidLoad() {
    // Calls the ui::ViewController base directly.
    ui::ViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(gfx::Color::white());
    tableViewList_ = ui::View::create<ui::TableView>(root->bounds());
    tableViewList_->setAutoresizingMask(ui::AutoresizingMask::flexibleSize);
    tableViewList_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::none);
    tableViewList_->setDataSource(sharedAs<GKZListViewController>());
    tableViewList_->setDelegate(sharedAs<GKZListViewController>());
    root->addSubview(tableViewList_);
    getInvestmentRecordQueryWithNetWorkRequest();
}

void GKZListViewController::viewDidCurrentView() { fnd::log("加载为当前视图 = {}", title()); }

bool GKZListViewController::getInvestmentRecordQueryWithNetWorkRequest() {
    const std::string userId = Session::userId();
    // Needs both a logged-in session and a non-empty user id.
    if (!Session::loggedIn() || userId.empty()) return false;
    // The reply is parsed to 0 and dropped; only the ticket is kept.
    ticket_ = GatewayCall(services::payrecord)
                  .value("user_id", userId)
                  .send([](const nlohmann::json&) { return 0; }, [](const int&) {}, {}, {});
    return true;
}

// Tag 0 gives 6 rows, any other tag gives 5.
int GKZListViewController::tableViewNumberOfRowsInSection(ui::TableView&, int) { return tableViewTag == 0 ? 6 : 5; }

std::shared_ptr<ui::TableViewCell> GKZListViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                        const ui::IndexPath&) {
    // Any tag other than 0 gets a newCell.
    if (tableViewTag == 0) return didFinishCell::initCellWithTable(tableView);
    return newCell::initCellWithTableView(tableView);
}

double GKZListViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return tableViewTag == 0 ? didFinishCell::height : newCell::height;
}

}  // namespace zt
