#pragma once
// The consignment list: shares that holders offer for resale, as cards. No service offers them yet,
// so the list always shows the same 20 sample cards. The tab bar keeps one but shows it nowhere.

#include "app/ZQViewController.h"
#include "platform/ui/TableView.h"

#include <memory>

namespace zt {

class SellingViewController : public ZQViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
public:
    static constexpr int sampleCards = 20;
    // A row: the card's height and its top margin.
    static double rowHeight(double screenWidth) { return screenWidth * 596 / 640 + 8; }

    SellingViewController();
    ~SellingViewController() override;

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    void viewDidLoad() override;
    void initView();

    int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    std::shared_ptr<ui::TableView> tableView_;
};

}  // namespace zt
