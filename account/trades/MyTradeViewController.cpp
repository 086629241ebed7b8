/*
 * Runs the trades list screen. viewDidLoad sets up a PagedList that fetches orderlist pages for
 * the session user and reads rows from "results". The list's changes reach listChanged through a
 * weak call, and listChanged passes them to pagedtable::show, which toasts networkText for a
 * failed page. Each appearance attaches pull-to-refresh through pagedtable, whose header and
 * footer actions map to reload and loadMore. Rows come from dataList, striped white and grouped
 * background, under an orange five-column header whose widths match the cell's columns.
 */
#include "account/trades/MyTradeViewController.h"

#include "account/mine/MineLayout.h"
#include "account/trades/MyTradeTableViewCell.h"
#include "app/PagedTable.h"
#include "common/KQActionManager.h"
#include "net/Services.h"
#include "platform/foundation/WeakCall.h"
#include "platform/ui/Label.h"

namespace zt {

MyTradeViewController::MyTradeViewController() = default;

MyTradeViewController::~MyTradeViewController() = default;

void MyTradeViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    // The list's callback holds only a weak reference, so the list does not keep the controller
    // alive.
    std::weak_ptr<MyTradeViewController> weak = sharedAs<MyTradeViewController>();
    list_.fetchFromGateway(
        [] {
            // The request is built anew for each fetch, so it carries the user id current at that
            // moment.
            return GatewayCall(services::orderlist)
                .value("userid", Session::user().user_id)
                .refusal(Refusal::messageThenDesc);
        },
        zt::rawReply,
        [](const nlohmann::json& r) {
            // A reply that is not an object, or that has no "results", passes a null JSON value to
            // recordsFromList instead of indexing into the reply.
            return recordsFromList<MyTradeModel>(r.is_object() && r.contains("results") ? r["results"] : nlohmann::json());
        });
    list_.setOnChange(fnd::weakCall(weak, &MyTradeViewController::listChanged));
    initView();
}

void MyTradeViewController::initView() {
    setTitle("我的交易");
    view()->setBackgroundColor(minelayout::groupedBackground);
    const auto screen = minelayout::screen();
    // The table is 44 + 20 points shorter than the screen.
    tableView_ = ui::View::create<ui::TableView>(gfx::Rect{0, 0, screen.width, screen.height - 44 - 20},
                                                 ui::TableViewStyle::plain);
    tableView_->setBackgroundColor(minelayout::groupedBackground);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::none);
    tableView_->setTag(tableTag);
    tableView_->setDataSource(sharedAs<MyTradeViewController>());
    tableView_->setDelegate(sharedAs<MyTradeViewController>());
    view()->addSubview(tableView_);
}

void MyTradeViewController::viewWillAppear(bool animated) {
    ZQViewController::viewWillAppear(animated);
    setupRefresh();
}

void MyTradeViewController::setupRefresh() {
    pagedtable::attachAndPullDown(*tableView_, std::weak_ptr<MyTradeViewController>(sharedAs<MyTradeViewController>()));
}

void MyTradeViewController::headerRereshing() { list_.reload(); }

void MyTradeViewController::footerRereshing() { list_.loadMore(); }

void MyTradeViewController::listChanged(const PagedList<MyTradeModel>::Change& change) {
    pagedtable::show(*tableView_, change, *this, pagedtable::FailedPage::toast(networkText));
}

int MyTradeViewController::tableViewNumberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(dataList().size());
}

std::shared_ptr<ui::TableViewCell> MyTradeViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                         const ui::IndexPath& indexPath) {
    auto cell = MyTradeTableViewCell::cellWithTableView(tableView);
    const auto& rows = dataList();
    // An index outside dataList leaves the cell's previous model in place, so a reused cell keeps
    // showing its old order.
    if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < rows.size()) {
        cell->model = rows[static_cast<std::size_t>(indexPath.row)];
    }
    // Even rows are white and odd rows use the grouped background, so row 3 is grey.
    cell->contentView()->setBackgroundColor(indexPath.row % 2 == 0 ? gfx::Color::white() : minelayout::groupedBackground);
    // Filling the labels here sets their texts before the cell's first layout pass.
    cell->initData();
    return cell;
}

double MyTradeViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return 40 * minelayout::scale().y;
}

double MyTradeViewController::tableViewHeightForHeaderInSection(ui::TableView&, int) {
    return 35 * minelayout::scale().y;
}

std::shared_ptr<ui::View> MyTradeViewController::tableViewViewForHeaderInSection(ui::TableView&, int) {
    const auto s = minelayout::scale();
    auto header = ui::View::create(gfx::Rect{0, 0, minelayout::screen().width, 35 * s.y});
    struct Column {
        const char* title;
        double fontSize;
    };
    static constexpr Column columns[] = {{"名称", 15}, {"实付金额/助力", 12}, {"时间", 15}, {"类型", 15}, {"状态", 15}};
    double x = 0;
    for (int i = 0; i < 5; ++i) {
        // Using the cell's columnWidths lines the titles up with the row columns, which add up to
        // 320 at scale 1.
        const double width = MyTradeTableViewCell::columnWidths[i] * s.x;
        auto title = ui::View::create<ui::Label>(gfx::Rect{x, 1, width, 34 * s.y});
        title->setText(columns[i].title);
        title->setFont(gfx::Font::system(columns[i].fontSize));
        title->setNumberOfLines(columns[i].fontSize < 15 ? 0 : 1);
        title->setTextAlignment(gfx::TextAlignment::center);
        title->setTextColor(gfx::Color::white());
        title->setBackgroundColor(gfx::Color::rgb(250, 173, 8));
        header->addSubview(title);
        x += width;
    }
    return header;
}

}  // namespace zt
