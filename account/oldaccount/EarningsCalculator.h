#pragma once
// The earnings calculator of the older account screen: an amount, a term in months and an annual
// yield in per cent give the monthly income (amount × yield / 100 / 12) and the total at the end of
// the term (amount + months × monthly income).
//
// Computed exactly: the amount in cents, the term and the yield as decimals, each result rounded to
// the cent once (halves up), so the total is not thrown off by a rounded monthly income. A field
// reads by its leading number (digits, optionally a point and more digits: "12元" is 12; an empty
// field or one with no leading number is 0). What the calculator cannot use is named in a message
// instead of a result: more decimals than it keeps, or a value above its bound.

#include "net/Money.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace zt {

class EarningsCalculator {
public:
    // Bounds: the amount to the cent, the term and the yield to 1/10000.
    static constexpr std::int64_t maxAmountCents = 9'999'999'999;  // 99999999.99 yuan
    static constexpr std::int64_t maxMonths = 1200;
    static constexpr std::int64_t maxYieldPercent = 100;

    static constexpr const char* amountUnusable = "请输入正确的金额（不超过99999999.99元，最多两位小数）";
    static constexpr const char* monthsUnusable = "请输入正确的期限（不超过1200个月，最多四位小数）";
    static constexpr const char* yieldUnusable = "请输入正确的年化收益率（不超过100%，最多四位小数）";

    struct Result {
        Money monthly;
        Money total;
    };
    // A result, or the message that names the field it cannot use.
    using Outcome = std::variant<Result, std::string>;

    static Outcome calculate(std::string_view amount, std::string_view months, std::string_view yieldPercent);

    // "￥" (full-width) and two decimals.
    static std::string shown(Money money);
};

}  // namespace zt
