#include "account/oldaccount/EarningsCalculator.h"

#include <optional>

namespace zt {
namespace {

__extension__ typedef __int128 Wide;

// The leading number of `text` in units of 10^-`decimals`; none when it has more decimals than
// that or exceeds `limit` (in the same units). No leading number reads as 0.
std::optional<std::int64_t> leadingFixed(std::string_view text, int decimals, std::int64_t limit) {
    std::size_t i = 0;
    Wide value = 0;
    bool digits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        digits = true;
        value = value * 10 + (text[i] - '0');
        if (value > limit) return std::nullopt;  // also keeps the loop far from overflow
    }
    int fraction = 0;
    if (i < text.size() && text[i] == '.' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            digits = true;
            if (fraction == decimals) {
                if (text[i] != '0') return std::nullopt;  // trailing zeros change nothing
                continue;
            }
            value = value * 10 + (text[i] - '0');
            ++fraction;
        }
    }
    if (!digits) return 0;
    for (; fraction < decimals; ++fraction) value *= 10;
    if (value > limit) return std::nullopt;
    return static_cast<std::int64_t>(value);
}

Wide roundedQuotient(Wide numerator, Wide denominator) { return (numerator + denominator / 2) / denominator; }

}  // namespace

EarningsCalculator::Outcome EarningsCalculator::calculate(std::string_view amount, std::string_view months,
                                                          std::string_view yieldPercent) {
    constexpr std::int64_t tenThousand = 10'000;
    const auto cents = leadingFixed(amount, 2, maxAmountCents);
    if (!cents) return std::string(amountUnusable);
    const auto months4 = leadingFixed(months, 4, maxMonths * tenThousand);
    if (!months4) return std::string(monthsUnusable);
    const auto yield4 = leadingFixed(yieldPercent, 4, maxYieldPercent * tenThousand);
    if (!yield4) return std::string(yieldUnusable);

    // monthly = cents × (yield4 / 10^4) / 100 / 12
    const Wide monthlyDenominator = Wide(tenThousand) * 100 * 12;
    const Wide monthly = roundedQuotient(Wide(*cents) * *yield4, monthlyDenominator);
    // total = cents + (months4 / 10^4) × the exact monthly income
    const Wide earned = roundedQuotient(Wide(*cents) * *yield4 * *months4, monthlyDenominator * tenThousand);
    return Result{Money::fromCents(static_cast<std::int64_t>(monthly)),
                  Money::fromCents(static_cast<std::int64_t>(*cents + earned))};
}

std::string EarningsCalculator::shown(Money money) { return "￥" + money.format(); }

}  // namespace zt
