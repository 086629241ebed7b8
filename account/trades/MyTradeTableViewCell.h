#pragma once
// A row of the trades list: name, money paid / help credit, time, type and status side by side,
// in columns that line up with the list's header. Filled from its order at every layout pass.

#include "net/MyTradeModel.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

namespace zt {

class MyTradeTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "Cell";
    // The column widths of the 320-point design, left to right.
    static constexpr double columnWidths[5] = {94, 70, 70, 43, 43};

    using ui::TableViewCell::TableViewCell;
    ~MyTradeTableViewCell() override;

    // A reused cell of the table, or a new one.
    static std::shared_ptr<MyTradeTableViewCell> cellWithTableView(ui::TableView& tableView);

    MyTradeModel model;

    const std::shared_ptr<ui::Label>& nameLabel();
    const std::shared_ptr<ui::Label>& moneyLabel();
    const std::shared_ptr<ui::Label>& timeLabel();
    const std::shared_ptr<ui::Label>& typeLabel();
    const std::shared_ptr<ui::Label>& statusLabel();

    void setUpAllChildView();
    void initData();
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> column(int index);

    std::shared_ptr<ui::Label> nameLabel_, moneyLabel_, timeLabel_, typeLabel_, statusLabel_;
};

}  // namespace zt
