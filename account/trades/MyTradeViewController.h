#pragma once
// "我的交易": the user's orders from "morve.app.api.orderlist", 30 to a page under "results", in
// columns (name, paid / help credit, time, type, status). Display only.
//
// Paging is PagedList's: every appearance starts a pull-down (page 1, which replaces the rows,
// also when empty), a pull-up asks for the next page, which advances only when it brings rows
// (after a pull-down that failed, page 1 again, which replaces the rows);
// one request at a time, stale replies dropped. A refusal toasts the reply's "message", a
// transport failure "网络连接失败！"; both keep the rows.

#include "app/ZQViewController.h"
#include "net/MyTradeModel.h"
#include "net/PagedList.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <string>
#include <vector>

namespace zt {

class MyTradeViewController : public ZQViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr int tableTag = 8006;
    static constexpr int pageSize = 30;
    static constexpr const char* networkText = "网络连接失败！";

    MyTradeViewController();
    ~MyTradeViewController() override;

    const std::vector<MyTradeModel>& dataList() const { return list_.rows(); }
    // The page a pull-up asks for.
    int pageIndex() const { return list_.nextPage(); }
    bool loading() const { return list_.loading(); }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void initView();
    void setupRefresh();
    void headerRereshing();
    void footerRereshing();

    int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double tableViewHeightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, int section) override;

private:
    void listChanged(const PagedList<MyTradeModel>::Change& change);

    PagedList<MyTradeModel> list_{pageSize};
    std::shared_ptr<ui::TableView> tableView_;
};

}  // namespace zt
