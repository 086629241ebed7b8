/*
 * Hosts the older home views in a table. viewDidLoad builds the table and a header half the
 * screen's width high that holds one picture cell, then makes the screen the table's data source
 * and delegate. The table callbacks then give three identical HomeCell rows, each
 * HomeCell::rowHeight high.
 */
#include "projects/olderhome/OlderHomeScreen.h"

#include "app/ScreenLayout.h"
#include "platform/gfx/Assets.h"
#include "projects/olderhome/HomeCell.h"
#include "projects/olderhome/HomeHeaderView.h"
#include "projects/olderhome/HomeHeaderViewCell.h"

namespace zt {

OlderHomeScreen::OlderHomeScreen() = default;

OlderHomeScreen::~OlderHomeScreen() = default;

void OlderHomeScreen::viewDidLoad() {
    ZQViewController::viewDidLoad();
    setTitle("首页");
    const auto screen = screenlayout::screen();
    // The table is 64 points shorter than the screen, so a screen 667 high gives a table 603 high.
    tableView_ = ui::View::create<ui::TableView>(gfx::Rect{0, 0, screen.width, screen.height - 64},
                                                 ui::TableViewStyle::plain);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::none);
    // The header's height is half the screen's width, so 375 wide gives 187.5; the picture cell
    // then fills the header's bounds.
    header_ = ui::View::create<HomeHeaderView>(gfx::Rect{0, 0, screen.width, screen.width * 0.5});
    pictureCell_ = ui::View::create<HomeHeaderViewCell>(header_->bounds());
    pictureCell_->setImage(gfx::Assets::named("xiangmu-1"));
    header_->addSubview(pictureCell_);
    tableView_->setTableHeaderView(header_);
    view()->addSubview(tableView_);
    tableView_->setDataSource(sharedAs<OlderHomeScreen>());
    tableView_->setDelegate(sharedAs<OlderHomeScreen>());
    tableView_->reloadData();
}

int OlderHomeScreen::tableViewNumberOfRowsInSection(ui::TableView&, int) { return rows; }

// The index path is ignored, so every row is the same card.
std::shared_ptr<ui::TableViewCell> OlderHomeScreen::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                 const ui::IndexPath&) {
    return HomeCell::initCellWithTableView(tableView);
}

double OlderHomeScreen::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return HomeCell::rowHeight();
}

}  // namespace zt
