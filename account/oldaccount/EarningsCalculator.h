#pragma once
// The earnings calculator of the older account screen: an amount, a term in months and an annual
// yield in per cent give the monthly income (amount × yield / 100 / 12) and the total at the end of
// the term (amount + months × monthly income).
//
// Each field reads by its leading number, as the platform reads a number at the start of a text
// (white space, a sign, digits, a point and more digits, an exponent: "12元" is 12, "1e4" is
// 10000); an empty field or one without a leading number is 0. Nothing is refused: the results are
// computed exactly, with no bound on the digits, and each is rounded to the cent once (halves away
// from zero), so that the total is not thrown off by a rounded monthly income. A result beyond what
// an amount of money holds (Money) is no result.

#include "net/Money.h"

#include <optional>
#include <string>
#include <string_view>

namespace zt {

class EarningsCalculator {
public:
    struct Result {
        Money monthly;
        Money total;
        // The total with six decimals, as "%f" writes it, for the log.
        std::string totalLogged;
    };

    // None when the monthly income or the total lies beyond what Money holds.
    static std::optional<Result> calculate(std::string_view amount, std::string_view months,
                                           std::string_view yieldPercent);

    // "￥" (full-width) and two decimals.
    static std::string shown(Money money);
};

}  // namespace zt
