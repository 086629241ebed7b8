/*
 * Builds the detail screen on its first load and feeds the comment table from dataList. initView
 * makes the header once for the post, and the header reports each height change through
 * refreshDetailHead, which hands the same header back to the table. Every viewWillAppear restyles
 * the bar and appends a batch of sample comments before reloading, so the list grows on each
 * return to the screen. Row heights come from each comment's own data, so they are known before
 * any cell exists.
 */
#include "community/detail/YouthDetailViewController.h"

#include "community/core/YouthLayout.h"
#include "community/core/YouthMetrics.h"
#include "community/core/YouthSampleData.h"
#include "community/detail/YouthCommentViewCell.h"
#include "net/ToolOperationUi.h"
#include "platform/gfx/Assets.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"

namespace zt {

YouthDetailViewController::YouthDetailViewController() = default;

YouthDetailViewController::~YouthDetailViewController() = default;

void YouthDetailViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    // Starting empty means only the batches appended by appearances are listed.
    dataList.clear();
    initView();
}

void YouthDetailViewController::viewWillAppear(bool animated) {
    ZQViewController::viewWillAppear(animated);
    styleNavigationBar();
    initData();
}

void YouthDetailViewController::styleNavigationBar() {
    auto navigation = navigationController();
    if (!navigation) return;
    auto bar = navigation->navigationBar();
    // The same image serves as background and shadow.
    bar->setBackgroundImage(gfx::Assets::named(barImage));
    bar->setShadowImage(gfx::Assets::named(barImage));
    // Only a real change of translucency asks the navigation view for a new layout.
    if (!bar->isTranslucent()) {
        bar->setTranslucent(true);
        // The screen's view now runs under the bar, from the top edge.
        navigation->view()->setNeedsLayout();
    }
}

void YouthDetailViewController::initView() {
    const YouthMetrics m = YouthMetrics::current();
    auto self = sharedAs<YouthDetailViewController>();
    // A plain view first, so that the table is not the screen's first view.
    view()->addSubview(ui::View::create(gfx::Rect{0, 0, m.W, 64}));

    if (!tableView_) {
        // The table spans the whole screen from y 0, so under the translucent bar it starts at the
        // top edge.
        tableView_ = ui::View::create<ui::TableView>(gfx::Rect{0, 0, m.W, m.H}, ui::TableViewStyle::plain);
        tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::none);
        tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
        tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    }

    // The header starts as a W-sized square. updateDataWithModel gives it its real height before
    // the table takes it.
    headerView_ = YouthDetailHeaderView::initWithFrame({0, 0, m.W, m.W});
    headerView_->setDelegate(std::static_pointer_cast<refreshDetailDelegate>(self));
    // model_ must already be set. A later setModel does not reach this header.
    headerView_->model = model_;
    headerView_->updateDataWithModel();
    tableView_->setTableHeaderView(headerView_);
    view()->addSubview(tableView_);
}

void YouthDetailViewController::initData() {
    auto batch = YouthSampleData::comments(YouthSampleData::pictureHost());
    dataList.insert(dataList.end(), batch.begin(), batch.end());
    if (tableView_) tableView_->reloadData();
}

void YouthDetailViewController::refreshDetailHead(YouthDetailHeaderView& header) {
    // Installing the same header again makes the table read its new height.
    if (tableView_) tableView_->setTableHeaderView(header.sharedAs<YouthDetailHeaderView>());
}

int YouthDetailViewController::tableViewNumberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(dataList.size());
}

std::shared_ptr<ui::TableViewCell> YouthDetailViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    // A reused row is refilled in its next layout pass from the model set here, hence
    // setNeedsLayout after the model.
    auto cell = tableView.dequeueReusableCell<YouthCommentViewCell>(cellIdentifier);
    if (!cell) cell = std::make_shared<YouthCommentViewCell>(cellIdentifier);
    cell->indexPath = indexPath;
    cell->setDelegate(std::static_pointer_cast<refreshCellDelegate>(sharedAs<YouthDetailViewController>()));
    // at() throws rather than reading past the list for a row out of range.
    cell->model = dataList.at(static_cast<std::size_t>(indexPath.row));
    cell->setNeedsLayout();
    return cell;
}

double YouthDetailViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const YouthMetrics m = YouthMetrics::current();
    const auto& comment = dataList.at(static_cast<std::size_t>(indexPath.row));
    const double w = YouthLayout::commentTextWidth(m.W, m.sx);
    // The text is measured at size 12 over the width it wraps to in the row.
    const double t = ToolOperationUi::getSizeWithStrWidthFont(comment.commentContent.value_or(""), w, 12).height;
    // The pictures' heights come from the sizes the comment carries, so the height does not depend
    // on any load.
    return YouthLayout::commentRowHeight(comment, t, w, m.sy);
}

}  // namespace zt
