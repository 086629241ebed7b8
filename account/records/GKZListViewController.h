#pragma once
// One list of the investment-records screen: "进行中" (tableViewTag 0) shows six "进行中" sample
// cards of 180 points, "已结清" (tag 1) five settled sample cards of 137 points, whatever the
// gateway says. When loaded it asks "morve.app.api.payrecord" (plain values) for the logged-in
// user and the configured business id, and ignores the reply; nothing goes out while nobody is
// logged in.

#include "net/GatewayCall.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <cstdint>
#include <memory>

namespace zt {

class GKZListViewController : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    GKZListViewController();
    ~GKZListViewController() override;

    std::int32_t tableViewTag = 0;

    void viewDidLoad() override;
    void viewDidCurrentView();
    // False when nothing was sent (nobody logged in).
    bool getInvestmentRecordQueryWithNetWorkRequest();

    const std::shared_ptr<ui::TableView>& tableViewList() const { return tableViewList_; }

    int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    std::shared_ptr<ui::TableView> tableViewList_;
    GatewayTicket ticket_;
};

}  // namespace zt
