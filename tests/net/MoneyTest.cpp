// Amounts in exact cents: what a user types, what the gateway sends, arithmetic and its limits,
// and the text shown.
#include "net/Money.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

using zt::Money;

// The largest cent count, which format writes as 92233720368547758.07; it is the upper edge for
// the parsing cases below.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Reduces an optional Money to its optional cent count, so EXPECT_EQ can compare it with the
// expected cents and print both on failure.
std::optional<std::int64_t> cents(const std::optional<Money>& money) {
    return money ? std::optional<std::int64_t>(money->cents()) : std::nullopt;
}

TEST(Money, TypedAmountsAreReadStrictly) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> cents;
    };
    // parseTyped takes only ASCII digits with at most two decimals and a digit on each side of any
    // point; signs, exponents, spaces, grouping commas and full-width digits are refused, and so
    // is any amount one cent past kMax.
    const Case cases[] = {
        {"12", 1200},      {"12.5", 1250},   {"12.50", 1250}, {"0.01", 1},   {"007", 700},
        {"0", 0},          {"12.", std::nullopt}, {".5", std::nullopt},  {"12.345", std::nullopt},
        {"", std::nullopt}, {" 12", std::nullopt}, {"12 ", std::nullopt}, {"-1", std::nullopt},
        {"+1", std::nullopt}, {"1e3", std::nullopt}, {"1,000", std::nullopt}, {"１２", std::nullopt},
        {"12.5.0", std::nullopt}, {"92233720368547758.07", kMax}, {"92233720368547758.08", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(cents(Money::parseTyped(c.text)), c.cents) << '"' << c.text << '"';
}

TEST(Money, GatewayTextsAreReadLenientlyAndRoundedToTheCentHalfUp) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> cents;
    };
    // parseGateway trims surrounding whitespace and accepts a sign, an exponent and a bare leading
    // or trailing point; it then rounds to the cent, e.g. 12.345 is 1234.5 cents and becomes 1235.
    // Non-numbers, infinities and any text left after the number are refused.
    const Case cases[] = {
        {"12", 1200},
        {" 7 ", 700},
        {"\t12.5\n", 1250},
        {"12.345", 1235},
        {"12.344999", 1234},
        {"0.005", 1},
        {"0.004", 0},
        {"-12.345", -1235},  // halves away from zero
        {"+3", 300},
        {"1e3", 100000},
        {"1.5E-2", 2},
        {"2.5e-3", 0},
        {"1e-999999999", 0},
        {".5", 50},
        {"5.", 500},
        {"00012.30", 1230},
        {"33333.33", 3333333},
        {"1e999999999", std::nullopt},
        {"92233720368547758.07", kMax},
        {"92233720368547758.075", std::nullopt},  // rounds past the largest amount
        {"NaN", std::nullopt},
        {"inf", std::nullopt},
        {"-Infinity", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"12abc", std::nullopt},
        {"0x10", std::nullopt},
        {"1 2", std::nullopt},
        {"1,000.00", std::nullopt},
        {"(null)", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(cents(Money::parseGateway(c.text)), c.cents) << '"' << c.text << '"';
}

TEST(Money, AGatewayTextWithWordsAfterItsNumberReadsTheNumber) {
    const struct {
        const char* text;
        std::optional<std::int64_t> cents;
    } cases[] = {
        {"1000元", 100000}, {" 12.5 元", 1250}, {"12abc", 1200},          {"1e3份", 100000},  {"12e元", 1200},
        {"1 2", 100},       {"1000", 100000},   {"元1000", std::nullopt}, {"", std::nullopt}, {"inf", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(cents(Money::parseLeading(c.text)), c.cents) << '"' << c.text << '"';
}

TEST(Money, GatewayValuesOfEveryJsonKind) {
    using nlohmann::json;
    struct Case {
        json value;
        std::optional<std::int64_t> cents;
    };
    // fromJson takes every numeric JSON kind as well as numeric strings. Null, booleans, arrays,
    // objects and non-finite doubles give none. The largest int64 also gives none: it is read as
    // whole units, so times 100 it passes kMax cents.
    const Case cases[] = {
        {json(12.5), 1250},
        {json(12.345), 1235},  // as written, not as the binary fraction just below it
        {json(0.1), 10},
        {json(1e3), 100000},
        {json(99999.99), 9999999},
        {json(7), 700},
        {json(-7), -700},
        {json(7u), 700},
        {json("12.50"), 1250},
        {json(std::numeric_limits<double>::quiet_NaN()), std::nullopt},
        {json(std::numeric_limits<double>::infinity()), std::nullopt},
        {json(1e300), std::nullopt},
        {json(std::numeric_limits<std::int64_t>::max()), std::nullopt},
        {json(std::numeric_limits<std::uint64_t>::max()), std::nullopt},
        {json(nullptr), std::nullopt},
        {json(true), std::nullopt},
        {json::array({1}), std::nullopt},
        {json::object(), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(cents(Money::fromJson(c.value)), c.cents) << c.value.dump();
}

TEST(Money, ArithmeticIsExactAndRefusesToOverflow) {
    // plus, minus and times each return an optional, which is empty when the exact result would
    // not fit in int64 cents.
    const Money share = Money::fromCents(3333333);  // 33333.33
    EXPECT_EQ(share.times(3), Money::fromCents(9999999));
    EXPECT_EQ(share.times(3)->format(), "99999.99");
    EXPECT_EQ(Money::fromCents(10).plus(Money::fromCents(20)), Money::fromCents(30));  // 0.1 + 0.2 is 0.30
    EXPECT_EQ(Money::fromCents(10).minus(Money::fromCents(30)), Money::fromCents(-20));

    EXPECT_EQ(Money::fromCents(kMax).plus(Money::fromCents(1)), std::nullopt);
    EXPECT_EQ(Money::fromCents(-kMax - 1).minus(Money::fromCents(1)), std::nullopt);
    // kMax / 2 + 1 doubled is kMax + 1, one cent past the range.
    EXPECT_EQ(Money::fromCents(kMax / 2 + 1).times(2), std::nullopt);
    // -1 times the smallest int64 would be kMax + 1, the one product of -1 that cannot be
    // represented.
    EXPECT_EQ(Money::fromCents(-1).times(std::numeric_limits<std::int64_t>::min()), std::nullopt);

    EXPECT_LT(Money::fromCents(999), Money::fromCents(1000));
    EXPECT_GT(Money::fromCents(0), Money::fromCents(-1));
}

TEST(Money, ACreditTakenOffNeverLeavesLessThanZero) {
    struct Case {
        std::int64_t amount;
        std::int64_t credit;
        std::int64_t left;
    };
    // minusFloored never fails: a negative result becomes 0, as in -500 minus 100, and a negative
    // credit adds but stops at kMax, as in 5 minus the smallest int64.
    const Case cases[] = {
        {10000, 2500, 7500},  {10000, 10000, 0},      {10000, 10001, 0}, {0, 1, 0},
        {-500, 100, 0},       {-kMax - 1, kMax, 0},   {kMax, -1, kMax},  {5, -kMax - 1, kMax},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Money::fromCents(c.amount).minusFloored(Money::fromCents(c.credit)).cents(), c.left)
            << c.amount << " - " << c.credit;
    }
}

TEST(Money, FormatsWithTwoDecimalsAsPercentTwoF) {
    struct Case {
        std::int64_t cents;
        const char* text;
    };
    // format always writes two decimals and keeps the minus sign when the whole part is zero, as
    // in -0.05; the last two cases cover both ends of the int64 range.
    const Case cases[] = {
        {9999999, "99999.99"}, {50, "0.50"},   {0, "0.00"},     {5, "0.05"},
        {-300, "-3.00"},       {-5, "-0.05"},  {123456789, "1234567.89"},
        {kMax, "92233720368547758.07"},        {-kMax - 1, "-92233720368547758.08"},
    };
    for (const auto& c : cases) EXPECT_EQ(Money::fromCents(c.cents).format(), c.text) << c.cents;
}

}  // namespace
