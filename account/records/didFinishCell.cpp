/*
 * Builds the in-progress record card. The constructor lays out the sample labels through
 * recordcard::layOut and adds two buttons side by side. initCellWithTable returns a queued card as
 * it is, or makes a new one and styles it. Styling is applied only to new cards.
 */
#include "account/records/didFinishCell.h"

#include "account/records/RecordCardStyle.h"
#include "platform/ui/Screen.h"

namespace zt {

didFinishCell::didFinishCell() : ui::TableViewCell(ui::TableViewCellStyle::defaultStyle, identifier) {
    const double w = ui::Screen::main().size().width;
    auto& c = *contentView();
    // On a 375 screen half is 172.5.
    const double half = (w - 30) / 2;
    recordcard::layOut(c, w, {&titleLabel, "桐乡花园3号楼-1期"},
                       {{{&numberLabel, "项目编号"},
                         {&numberTwoLabel, "ZT20160301"},
                         {&stylelabel, "收益方式"},
                         {&styleTwoLabel, "按月付息"},
                         {&moneyLabel, "投资金额"},
                         {&allMoneyLabel, "￥10000.00"},
                         {&dayLabel, "剩余天数"},
                         {&dayTwoLabel, "128天"},
                         {&monthLabel, "投资期限"},
                         {&monthTwoLabel, "12个月"},
                         {&getMoneyLabel, "已获收益"},
                         {&getMoneyTwoLabel, "￥300.00"}}});
    getMoneyBtn = ui::View::create<ui::Button>(ui::ButtonType::custom);
    // The buttons sit at y 126, below the last label row (which ends at 110). On a 375 screen they
    // span 15–177.5 and 197.5–360, each half − 10 wide.
    getMoneyBtn->setFrame({15, 126, half - 10, 36});
    getMoneyBtn->setTitle("提取收益");
    changeStyleBtn = ui::View::create<ui::Button>(ui::ButtonType::custom);
    changeStyleBtn->setFrame({25 + half, 126, half - 10, 36});
    changeStyleBtn->setTitle("变更方式");
    c.addSubview(getMoneyBtn);
    c.addSubview(changeStyleBtn);
}

std::shared_ptr<didFinishCell> didFinishCell::initCellWithTable(ui::TableView& table) {
    // A reused card is returned without setUp or button styling.
    if (auto reused = table.dequeueReusableCell<didFinishCell>(identifier)) return reused;
    auto cell = ui::View::create<didFinishCell>();
    // monthTwoLabel is the one label that takes 15 points instead of 16 on a 480-high screen.
    recordcard::setUp(*cell, *cell->titleLabel,
                      {cell->numberLabel.get(), cell->numberTwoLabel.get(), cell->stylelabel.get(),
                       cell->styleTwoLabel.get(), cell->moneyLabel.get(), cell->allMoneyLabel.get(),
                       cell->dayLabel.get(), cell->dayTwoLabel.get(), cell->monthLabel.get(),
                       cell->monthTwoLabel.get(), cell->getMoneyLabel.get(), cell->getMoneyTwoLabel.get()},
                      height, cell->monthTwoLabel.get());
    for (ui::Button* b : {cell->getMoneyBtn.get(), cell->changeStyleBtn.get()}) {
        b->setBackgroundColor(recordcard::tint);
        b->setCornerRadius(4);
        b->setClipsToBounds(true);
    }
    return cell;
}

}  // namespace zt
