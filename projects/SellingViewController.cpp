/*
 * Shows the consignment list as a plain table filling the screen less 64 points, with this
 * controller as both its data source and its delegate. The table is built once, when the view
 * loads. Every row gets a new SellingCell filled with the same fixed picture and texts.
 */
#include "projects/SellingViewController.h"

#include "platform/gfx/Assets.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "projects/SellingCell.h"

namespace zt {

SellingViewController::SellingViewController() = default;

SellingViewController::~SellingViewController() = default;

void SellingViewController::viewDidLoad() {
    ZQViewController::viewDidLoad();
    initView();
}

void SellingViewController::initView() {
    // A second call finds the table already made and does nothing.
    if (tableView_) return;
    const auto screen = ui::Screen::main().size();
    tableView_ = ui::View::create<ui::TableView>(gfx::Rect{0, 0, screen.width, screen.height - 64},
                                                 ui::TableViewStyle::plain);
    // The cards keep their own 8-point gaps, so no separator lines are drawn.
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::none);
    view()->addSubview(tableView_);
    tableView_->setDataSource(sharedAs<SellingViewController>());
    tableView_->setDelegate(sharedAs<SellingViewController>());
    tableView_->reloadData();
}

// The section is ignored: any section reports sampleCards rows.
int SellingViewController::tableViewNumberOfRowsInSection(ui::TableView&, int) { return sampleCards; }

std::shared_ptr<ui::TableViewCell> SellingViewController::tableViewCellForRowAtIndexPath(ui::TableView&,
                                                                                       const ui::IndexPath&) {
    // A new cell for every row; the texts below are the same for all rows.
    auto cell = std::make_shared<SellingCell>(ui::TableViewCellStyle::defaultStyle, std::nullopt);
    cell->headerImageView()->setPicture(gfx::Assets::named("xiangmu-1"));
    cell->photoImageView()->setPicture(gfx::Assets::named("people"));
    cell->nameLabel()->setText("@**@121");
    cell->projectLabel()->setText("项目名称:西瓜地第二期");
    cell->priceLabel()->setText("价格:2100元/份");
    cell->additionalCopiesLabel()->setText("售卖份数:10份");
    cell->earningsLabel()->setText("年化收益:3%");
    return cell;
}

double SellingViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // At W = 320 this is 320 x 596 / 640 + 8 = 306: the 298-high card plus its 8-point top inset.
    return rowHeight(ui::Screen::main().size().width);
}

}  // namespace zt
