#pragma once
// The older home row: a card with the project's name and fixed sample figures (price, target,
// yield, a bar at 60 %, percentage, shares sold, days left). initCellWithTableView gives back a
// reusable "homeCell" as it is, or builds a new one with its figures.

#include "platform/ui/TableViewCell.h"

#include <memory>

namespace ui {
class Label;
class ProgressView;
class TableView;
}  // namespace ui

namespace zt {

class HomeCell : public ui::TableViewCell {
public:
    static constexpr const char* cellIdentifier = "homeCell";

    HomeCell();
    ~HomeCell() override;

    static std::shared_ptr<HomeCell> initCellWithTableView(ui::TableView& tableView);

    // Outlets of the cell's layout.
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::View> backView;

    std::shared_ptr<ui::Label> moneyLabel;
    std::shared_ptr<ui::Label> allLabel;
    std::shared_ptr<ui::Label> earningsLabel;
    std::shared_ptr<ui::ProgressView> progressSlider;
    std::shared_ptr<ui::Label> alreadyLabel;
    std::shared_ptr<ui::Label> AdditionalLabel;
    std::shared_ptr<ui::Label> remainingDaysLabel;

    // The card's height, for a table that shows the cell.
    static double rowHeight();

private:
    void loadLayout();
    void buildSampleFigures();
};

}  // namespace zt
