#pragma once
// "商品列表": the firm's products on which a project can be launched, 15 a page from
// "morve.app.api.productlist", each as a card (CrowdListTableViewCell). Asks for no login. Every
// appearance reloads page 1; a pull-up asks for the next page (page 1 again after a pull-down
// that failed, whose rows then replace the list). The list follows the one paged list
// (net/PagedList.h); a refusal or a transport failure keeps the rows and shows nothing. A row
// opens the product's detail (CrowdDetailViewController), once per tap.

#include "app/ZQViewController.h"
#include "net/CrowdBeganListModel.h"
#include "net/PagedList.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <vector>

namespace zt {

class CrowdListViewController : public ZQViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
public:
    static constexpr int pageSize = 15;
    static constexpr const char* cellIdentifier = "cellIdel";

    CrowdListViewController();
    ~CrowdListViewController() override;

    const std::vector<CrowdBeganListModel>& dataList() const { return list_.rows(); }
    // The page the next pull-up asks for: 1 from the start of a pull-down.
    int page() const { return list_.nextPage(); }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void initView();
    // Attaches the pull-down and load-more controls (once) and starts a pull-down.
    void setupRefresh();
    void headerRereshing();
    void footerRereshing();

    int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // Pushes the product's detail, unless a screen already went on top of this one.
    void openProduct(const CrowdBeganListModel& product);

private:
    PagedList<CrowdBeganListModel> list_{pageSize};
    std::shared_ptr<ui::TableView> tableView_;
};

}  // namespace zt
