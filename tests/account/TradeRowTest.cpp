// What a row of the trades list shows of an order, without a window.
#include "account/trades/TradeRow.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using zt::TradeRow;

// Only the leading whole number counts. "02" and "2a" both read as 2 and show "成功". "a2" has no
// leading digits and shows nothing, as do the unknown codes 0, −1 and 7, an empty code and a
// missing one.
TEST(TradeRowTest, TheStatusCodeReadsAsItsLeadingWholeNumberAndUnknownCodesShowNothing) {
    const struct {
        std::optional<std::string> code;
        const char* text;
    } cases[] = {
        {"1", "初始化"}, {"2", "成功"}, {"3", "失败"},  {"4", "处理中"}, {"5", "取消"}, {"02", "成功"},     {"7", ""},
        {"0", ""},       {"-1", ""},    {"2a", "成功"}, {"a2", ""},      {"", ""},      {std::nullopt, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TradeRow::statusText(c.code), c.text) << c.code.value_or("(none)");
}

TEST(TradeRowTest, MoneyShowsPriceAndCreditWithZeroForWhatIsMissingAndTheTypeIsFixed) {
    zt::MyTradeModel order;
    order.productname = "桐乡花园3号楼-1期";
    order.price = "1000.00";
    order.credit_amt = "200.00";
    order.paydate = "2026-12-01 10:00:00";
    order.type = "9";
    order.status = "4";
    // Type "9" still shows "认筹", so the type text does not depend on the code.
    const TradeRow row = TradeRow::from(order);
    EXPECT_EQ(row.name, "桐乡花园3号楼-1期");
    EXPECT_EQ(row.money, "1000.00/200.00");
    EXPECT_EQ(row.time, "2026-12-01 10:00:00");
    EXPECT_EQ(row.type, "认筹");
    EXPECT_EQ(row.status, "处理中");

    // An empty price and a missing credit amount both show as "0", giving "0/0".
    order.price = "";
    order.credit_amt.reset();
    EXPECT_EQ(TradeRow::from(order).money, "0/0");
}

}  // namespace
