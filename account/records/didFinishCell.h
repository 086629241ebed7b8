#pragma once
// A card of the "进行中" records list (the layout of "didFinishCell", built in code): the project's
// title, its number, kind, amount, days, term and earnings, with the withdraw and change buttons.
// The card shows its sample texts; nothing fills it from data.

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

namespace zt {

class didFinishCell : public ui::TableViewCell {
public:
    static constexpr const char* identifier = "finishCell";
    static constexpr double height = 180;

    didFinishCell();

    // A reused card of the table, or a new one set up once.
    static std::shared_ptr<didFinishCell> initCellWithTable(ui::TableView& table);

    std::shared_ptr<ui::Label> titleLabel, numberLabel, numberTwoLabel, stylelabel, styleTwoLabel, moneyLabel,
        allMoneyLabel, dayLabel, dayTwoLabel, monthLabel, monthTwoLabel, getMoneyLabel, getMoneyTwoLabel;
    std::shared_ptr<ui::Button> getMoneyBtn, changeStyleBtn;
};

}  // namespace zt
