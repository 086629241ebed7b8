#pragma once
// An amount of money, exact to the cent: a whole number of cents. Money is never carried in a
// float or a double, so sums, credits and share prices come out to the cent every time.
//
// - parseTyped: what a user types into an amount field, strictly: digits, optionally a point and
//   one or two more digits ("12", "12.5", "12.50"); anything else is no amount.
// - parseGateway / fromJson: what the gateway sends, leniently: blanks around the text, a sign, a
//   fraction of any length, an exponent ("1e3"), a JSON number (12.5); rounded to the nearest cent,
//   halves away from zero ("12.345" is 12.35). NaN, infinities and anything else are no amount.
// - parseLeading: a gateway text whose number is followed by other text ("1000元"): the leading
//   number as parseGateway reads it; a text that does not start with one is no amount.
// - Arithmetic that could overflow answers no amount instead of a wrong one; minusFloored() is the
//   form for a credit taken off a price: never below zero.
// - format(): two decimals as "%.2f" writes them ("99999.99", "0.50", "-3.00").

#include <nlohmann/json.hpp>

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zt {

class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromCents(std::int64_t cents) { return Money(cents); }
    static constexpr Money zero() { return Money(0); }

    static std::optional<Money> parseTyped(std::string_view text);
    static std::optional<Money> parseGateway(std::string_view text);
    static std::optional<Money> parseLeading(std::string_view text);
    // A JSON number or a text as parseGateway reads it; anything else is no amount.
    static std::optional<Money> fromJson(const nlohmann::json& value);

    constexpr std::int64_t cents() const { return cents_; }

    std::optional<Money> plus(Money other) const;
    std::optional<Money> minus(Money other) const;
    // The price of `count` shares at this price each.
    std::optional<Money> times(std::int64_t count) const;
    // This amount less `credit`, but never less than zero (nor more than the largest amount).
    Money minusFloored(Money credit) const;

    std::string format() const;

    friend constexpr auto operator<=>(Money, Money) = default;
    friend constexpr bool operator==(Money, Money) = default;

private:
    static std::optional<Money> parseNumber(std::string_view text, bool wholeText);
    constexpr explicit Money(std::int64_t cents) : cents_(cents) {}
    std::int64_t cents_ = 0;
};

}  // namespace zt
