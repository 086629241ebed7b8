#pragma once
// A plain screen around the older home views, so that a route can show them: a banner header
// (HomeHeaderView) holding one picture cell (HomeHeaderViewCell), over a list of HomeCell rows. No
// screen of the program creates these views.

#include "app/ZQViewController.h"
#include "platform/ui/TableView.h"

#include <memory>

namespace zt {

class HomeHeaderView;
class HomeHeaderViewCell;

class OlderHomeScreen : public ZQViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr int rows = 3;

    OlderHomeScreen();
    ~OlderHomeScreen() override;

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<HomeHeaderViewCell>& pictureCell() const { return pictureCell_; }

    void viewDidLoad() override;
    int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<HomeHeaderView> header_;
    std::shared_ptr<HomeHeaderViewCell> pictureCell_;
};

}  // namespace zt
