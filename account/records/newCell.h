#pragma once
// A card of the "已结清" records list (the layout of "newcell", built in code): the project's title,
// number, kind, amount, days, profit and yield. The card shows its sample texts; nothing fills it
// from data.

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

namespace zt {

class newCell : public ui::TableViewCell {
public:
    static constexpr const char* identifier = "newCell";
    static constexpr double height = 137;

    newCell();

    // A reused card of the table, or a new one set up once.
    static std::shared_ptr<newCell> initCellWithTableView(ui::TableView& table);

    std::shared_ptr<ui::Label> titleLabel, numberLable, numberTwoLabel, styleLabel, styleTwoLabel, moneyLabel,
        allMoneyLabel, dayLabel, dayTwoLabel, profitLabel, profitMoneyLabel, yieldLabel, yieldNumLabel;
};

}  // namespace zt
