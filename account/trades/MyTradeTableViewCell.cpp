/*
 * Builds a trades row from five label columns that are created lazily. Each getter forces the one
 * before it, so the columns join the content view left to right. column places label i after the
 * scaled widths of columns 0 to i-1. A new cell creates all five columns through
 * setUpAllChildView, and initData writes the TradeRow texts of model into them, both from the
 * controller and on every layout pass.
 */
#include "account/trades/MyTradeTableViewCell.h"

#include "account/mine/MineLayout.h"
#include "account/trades/TradeRow.h"

namespace zt {

MyTradeTableViewCell::~MyTradeTableViewCell() = default;

std::shared_ptr<MyTradeTableViewCell> MyTradeTableViewCell::cellWithTableView(ui::TableView& tableView) {
    auto cell = tableView.dequeueReusableCell<MyTradeTableViewCell>(reuseIdentifier);
    if (!cell) {
        cell = std::make_shared<MyTradeTableViewCell>(ui::TableViewCellStyle::defaultStyle, reuseIdentifier);
        // Tapping a row shows no highlight.
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
        cell->setUpAllChildView();
    }
    return cell;
}

// index must be 0 to 4. At scale 1, column 2 starts at 94 + 70 = 164 and is 70 wide.
std::shared_ptr<ui::Label> MyTradeTableViewCell::column(int index) {
    const auto s = minelayout::scale();
    double x = 0;
    for (int i = 0; i < index; ++i) x += columnWidths[i] * s.x;
    auto label = ui::View::create<ui::Label>(gfx::Rect{x, 0, columnWidths[index] * s.x, 40 * s.y});
    label->setTextAlignment(gfx::TextAlignment::center);
    label->setFont(gfx::Font::system(13));
    // A time or an amount longer than its column takes a second line rather than an ellipsis.
    label->setNumberOfLines(2);
    contentView()->addSubview(label);
    return label;
}

const std::shared_ptr<ui::Label>& MyTradeTableViewCell::nameLabel() {
    if (!nameLabel_) nameLabel_ = column(0);
    return nameLabel_;
}

const std::shared_ptr<ui::Label>& MyTradeTableViewCell::moneyLabel() {
    if (!moneyLabel_) {
        // Positions depend only on the index, so this chain matters for creation order. It is also
        // what lets setUpAllChildView build all five columns by calling statusLabel alone.
        nameLabel();
        moneyLabel_ = column(1);
    }
    return moneyLabel_;
}

const std::shared_ptr<ui::Label>& MyTradeTableViewCell::timeLabel() {
    if (!timeLabel_) {
        moneyLabel();
        timeLabel_ = column(2);
    }
    return timeLabel_;
}

const std::shared_ptr<ui::Label>& MyTradeTableViewCell::typeLabel() {
    if (!typeLabel_) {
        timeLabel();
        typeLabel_ = column(3);
    }
    return typeLabel_;
}

const std::shared_ptr<ui::Label>& MyTradeTableViewCell::statusLabel() {
    if (!statusLabel_) {
        typeLabel();
        statusLabel_ = column(4);
    }
    return statusLabel_;
}

void MyTradeTableViewCell::setUpAllChildView() { statusLabel(); }

void MyTradeTableViewCell::initData() {
    const TradeRow row = TradeRow::from(model);
    nameLabel()->setText(row.name);
    moneyLabel()->setText(row.money);
    timeLabel()->setText(row.time);
    typeLabel()->setText(row.type);
    statusLabel()->setText(row.status);
}

void MyTradeTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // Refilling on every layout keeps the labels in step with model even if model changes after
    // the cell was handed out. The cost is a TradeRow rebuilt on each pass.
    initData();
}

}  // namespace zt
