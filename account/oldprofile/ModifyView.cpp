/*
 * Builds a grouped table filling this view, with a UserHeadView header and a footer holding the
 * rounded submit button. The view is its own delegate and data source and reports zero rows.
 */
#include "account/oldprofile/ModifyView.h"

#include "app/Session.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"

namespace zt {

ModifyView::ModifyView(const gfx::Rect& frame) : ui::View(frame) {}

ModifyView::~ModifyView() = default;

void ModifyView::initView() {
    // Design sizes are multiplied by the session's layout scale, x for horizontal measures and y
    // for vertical ones.
    const auto s = Session::layoutScale();
    const double width = ui::Screen::main().size().width;
    headerView_ = ui::View::create<UserHeadView>(gfx::Rect{0, 0, width, 133 * s.y});
    headerView_->initView();

    footView_ = ui::View::create(gfx::Rect{0, 0, width, 100 * s.y});
    uploadBtn_ = ui::View::create<ui::Button>(ui::ButtonType::custom);
    uploadBtn_->setFrame({65 * s.x, 53 * s.y, 255 * s.x, 39 * s.y});
    uploadBtn_->setBackgroundColor(uploadColor());
    // Half the button's 39-point height, which rounds its ends fully.
    uploadBtn_->setCornerRadius(19.5 * s.y);
    uploadBtn_->setClipsToBounds(true);
    uploadBtn_->setTitle("提交");
    uploadBtn_->setTitleColor(gfx::Color::black());
    uploadBtn_->setTitleColor(gfx::Color::black(), ui::ControlState::highlighted);
    footView_->addSubview(uploadBtn_);

    tableView_ = ui::View::create<ui::TableView>(bounds(), ui::TableViewStyle::grouped);
    // sharedAs needs this view to be held by a shared_ptr already, which is why this setup runs
    // after construction.
    auto self = sharedAs<ModifyView>();
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setTableHeaderView(headerView_);
    tableView_->setTableFooterView(footView_);
    addSubview(tableView_);
}

// With zero rows in every section, the table asks for no cells.
int ModifyView::tableViewNumberOfRowsInSection(ui::TableView&, int) { return 0; }

std::shared_ptr<ui::TableViewCell> ModifyView::tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return std::make_shared<ui::TableViewCell>();
}

}  // namespace zt
