/*
 * Turns an order model into the five texts of a trades row. Name and pay date default to empty,
 * money joins price and credit through orZero, type is the fixed typeText, and status maps the
 * code through statusText.
 */
#include "account/trades/TradeRow.h"

#include <array>
#include <charconv>

namespace zt {

namespace {

// An absent or empty text becomes "0", so an empty price with a credit of "12" gives "0/12".
std::string orZero(const Text& text) { return text && !text->empty() ? *text : std::string("0"); }

}  // namespace

std::string TradeRow::statusText(const Text& status) {
    static constexpr std::array<const char*, 5> texts = {"初始化", "成功", "失败", "处理中", "取消"};
    // No status gives an empty text.
    if (!status) return {};
    int code = 0;
    // from_chars rejects a leading blank or plus sign, and an out-of-range number fails too. Both
    // cases give an empty text.
    const auto [end, error] = std::from_chars(status->data(), status->data() + status->size(), code);
    // The leading number, as the gateway's other number texts are read ("2a" is 2).
    if (error != std::errc() || end == status->data() || code < 1 || code > static_cast<int>(texts.size())) {
        return {};
    }
    // Codes 1 to 5 index the array at code - 1, so "4" gives "处理中".
    return texts[static_cast<std::size_t>(code - 1)];
}

TradeRow TradeRow::from(const MyTradeModel& model) {
    return {model.productname.value_or(""), orZero(model.price) + "/" + orZero(model.credit_amt),
            model.paydate.value_or(""), typeText, statusText(model.status)};
}

}  // namespace zt
