/*
 * Builds a settled-record card with fixed sample texts. The constructor hands the title and twelve
 * caption/value label slots, each paired with its text, to recordcard::layOut at the main screen's
 * width. initCellWithTableView returns a dequeued card as it is, or creates one and runs
 * recordcard::setUp on it once, with its labels and the fixed height.
 */
#include "account/records/newCell.h"

#include "account/records/RecordCardStyle.h"
#include "platform/ui/Screen.h"

namespace zt {

newCell::newCell() : ui::TableViewCell(ui::TableViewCellStyle::defaultStyle, identifier) {
    // The width is the main screen's, not the table's, so the card spans the full screen width
    // even inside a narrower table.
    const double w = ui::Screen::main().size().width;
    recordcard::layOut(*contentView(), w, {&titleLabel, "西湖山居别墅-1期"},
                       {{{&numberLable, "项目编号"},
                         {&numberTwoLabel, "ZT20150801"},
                         {&styleLabel, "收益方式"},
                         {&styleTwoLabel, "到期还本"},
                         {&moneyLabel, "投资金额"},
                         {&allMoneyLabel, "￥5000.00"},
                         {&dayLabel, "投资天数"},
                         {&dayTwoLabel, "365天"},
                         {&profitLabel, "累计收益"},
                         {&profitMoneyLabel, "￥400.00"},
                         {&yieldLabel, "年化收益"},
                         {&yieldNumLabel, "8.00%"}}});
}

std::shared_ptr<newCell> newCell::initCellWithTableView(ui::TableView& table) {
    // A reused card already went through setUp when it was first created, so it comes back
    // untouched and setUp never runs twice on one card.
    if (auto reused = table.dequeueReusableCell<newCell>(identifier)) return reused;
    auto cell = ui::View::create<newCell>();
    recordcard::setUp(*cell, *cell->titleLabel,
                      {cell->numberLable.get(), cell->numberTwoLabel.get(), cell->styleLabel.get(),
                       cell->styleTwoLabel.get(), cell->moneyLabel.get(), cell->allMoneyLabel.get(),
                       cell->dayLabel.get(), cell->dayTwoLabel.get(), cell->profitLabel.get(),
                       cell->profitMoneyLabel.get(), cell->yieldLabel.get(), cell->yieldNumLabel.get()},
                      height);
    return cell;
}

}  // namespace zt
