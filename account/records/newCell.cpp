#include "account/records/newCell.h"

#include "account/records/RecordCardStyle.h"
#include "platform/ui/Screen.h"

namespace zt {

newCell::newCell() : ui::TableViewCell(ui::TableViewCellStyle::defaultStyle, identifier) {
    using recordcard::label;
    const double w = ui::Screen::main().size().width;
    auto& c = *contentView();
    const double half = (w - 30) / 2;
    titleLabel = label(c, {15, 10, w - 30, 22}, "西湖山居别墅-1期", 16);
    numberLable = label(c, {15, 38, 70, 20}, "项目编号");
    numberTwoLabel = label(c, {85, 38, half - 70, 20}, "ZT20150801");
    styleLabel = label(c, {15 + half, 38, 70, 20}, "收益方式");
    styleTwoLabel = label(c, {85 + half, 38, half - 70, 20}, "到期还本");
    moneyLabel = label(c, {15, 64, 70, 20}, "投资金额");
    allMoneyLabel = label(c, {85, 64, half - 70, 20}, "￥5000.00");
    dayLabel = label(c, {15 + half, 64, 70, 20}, "投资天数");
    dayTwoLabel = label(c, {85 + half, 64, half - 70, 20}, "365天");
    profitLabel = label(c, {15, 90, 70, 20}, "累计收益");
    profitMoneyLabel = label(c, {85, 90, half - 70, 20}, "￥400.00");
    yieldLabel = label(c, {15 + half, 90, 70, 20}, "年化收益");
    yieldNumLabel = label(c, {85 + half, 90, half - 70, 20}, "8.00%");
}

std::shared_ptr<newCell> newCell::initCellWithTableView(ui::TableView& table) {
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
