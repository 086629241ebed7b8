#pragma once
// A post of the community feed with its comments: the post header (YouthDetailHeaderView) as the
// table's header, one comment row (YouthCommentViewCell) per sample comment below it. The feed
// hands it the very record it lists. Each appearance appends ten more sample comments. The bar is
// made transparent and the table starts at the screen's top edge, under it. Each comment row has
// the screen as its delegate; the screen leaves the row's report unanswered, since no row re-lays
// its pictures.

#include "app/ZQViewController.h"
#include "community/core/YouthCommentModel.h"
#include "community/core/YouthListModel.h"
#include "community/detail/YouthCommentViewCell.h"
#include "community/detail/YouthDetailHeaderView.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <vector>

namespace zt {

class YouthDetailViewController : public ZQViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public refreshDetailDelegate,
                                  public refreshCellDelegate {
public:
    static constexpr const char* cellIdentifier = "cellIdel";
    static constexpr const char* barImage = "透明栏";

    YouthDetailViewController();
    ~YouthDetailViewController() override;

    // The post to show, set before the screen is shown; the header keeps the post of its first load.
    const std::shared_ptr<YouthListModel>& model() const { return model_; }
    void setModel(std::shared_ptr<YouthListModel> model) { model_ = std::move(model); }

    std::vector<YouthCommentModel> dataList;
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<YouthDetailHeaderView>& headerView() const { return headerView_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void initView();
    // Appends a batch of sample comments and reloads the table.
    void initData();

    // Puts the header back as the table's header, so that the table takes its new height.
    void refreshDetailHead(YouthDetailHeaderView& header) override;

    int tableViewNumberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    void styleNavigationBar();

    std::shared_ptr<YouthListModel> model_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<YouthDetailHeaderView> headerView_;
};

}  // namespace zt
