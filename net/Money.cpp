/*
 * Parses amounts from typed input, gateway text and JSON values into whole cents in a signed
 * 64-bit count, and formats them back with two decimals. Every parse gathers digits and a
 * power-of-ten shift, and scaled() turns them into cents, rounding halves away from zero and
 * refusing anything past the 64-bit range. The arithmetic returns nothing on overflow, except
 * minusFloored, which clamps.
 */
#include "net/Money.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace zt {

namespace {

constexpr std::int64_t kMaxCents = std::numeric_limits<std::int64_t>::max();

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The digits as a whole number, when it fits.
std::optional<std::int64_t> wholeNumber(std::string_view digits) {
    std::int64_t value = 0;
    for (const char c : digits) {
        // Multiply and add are each checked, so "9223372036854775808" gives nothing instead of a
        // wrapped value.
        if (__builtin_mul_overflow(value, 10, &value) || __builtin_add_overflow(value, c - '0', &value))
            return std::nullopt;
    }
    return value;
}

// digits x 10^shift, rounded to a whole number with halves away from zero; none when too large.
std::optional<std::int64_t> scaled(std::string_view digits, std::int64_t shift) {
    // Leading zeros are dropped first so they do not count toward the 19-digit limit; all zeros,
    // or no digits at all, give 0.
    const auto first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) return 0;
    digits.remove_prefix(first);
    const auto length = static_cast<std::int64_t>(digits.size());
    if (shift >= 0) {
        // More than 19 digits never fits; checked before the zeros are made.
        if (length + shift > 19) return std::nullopt;
        auto value = wholeNumber(digits);
        for (std::int64_t i = 0; value && i < shift; ++i) {
            if (__builtin_mul_overflow(*value, 10, &*value)) return std::nullopt;
        }
        return value;
    }
    // A negative shift drops digits and rounds on the first dropped one: "1005" with shift -1
    // keeps "100" and rounds up on the "5" to 101.
    const std::int64_t kept = length + shift;  // digits before the point of the result
    if (kept < 0) return 0;                    // below a tenth of the last place: rounds to zero
    auto value = wholeNumber(digits.substr(0, static_cast<std::size_t>(kept)));
    if (!value) return std::nullopt;
    if (digits[static_cast<std::size_t>(kept)] >= '5' && __builtin_add_overflow(*value, 1, &*value))
        return std::nullopt;
    return value;
}

}  // namespace

// Accepts only typed input: digits, then optionally a point with one or two digits, with no sign,
// blanks or exponent. "12.5" becomes digits "125" with shift 1, giving 1250 cents; "12.", ".5" and
// "1.234" give nothing.
std::optional<Money> Money::parseTyped(std::string_view text) {
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    auto allDigits = [](std::string_view s) {
        for (const char c : s)
            if (!isDigit(c)) return false;
        return true;
    };
    if (whole.empty() || !allDigits(whole)) return std::nullopt;
    if (point != std::string_view::npos && (fraction.empty() || fraction.size() > 2 || !allDigits(fraction)))
        return std::nullopt;
    std::string digits(whole);
    digits += fraction;
    const auto cents = scaled(digits, 2 - static_cast<std::int64_t>(fraction.size()));
    if (!cents) return std::nullopt;
    return Money(*cents);
}

// Trims trailing blanks here; parseNumber trims leading ones and, with wholeText, refuses anything
// left after the number.
std::optional<Money> Money::parseGateway(std::string_view text) {
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return parseNumber(text, true);
}

// Reads the number at the start and ignores what follows, so "12.5abc" gives 1250 cents and "12ex"
// gives 1200.
std::optional<Money> Money::parseLeading(std::string_view text) { return parseNumber(text, false); }

std::optional<Money> Money::parseNumber(std::string_view text, bool wholeText) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);

    std::size_t at = 0;
    bool negative = false;
    // One optional sign; the magnitude is scaled unsigned and negated at the end, so "-0.5" gives
    // -50.
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';

    std::string digits;
    std::int64_t fractionDigits = 0;
    while (at < text.size() && isDigit(text[at])) digits += text[at++];
    // A point may start or end the mantissa, so ".5" and "5." both parse here, unlike in
    // parseTyped.
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && isDigit(text[at])) {
            digits += text[at++];
            ++fractionDigits;
        }
    }
    if (digits.empty()) return std::nullopt;

    std::int64_t exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        const std::size_t mantissaEnd = at;
        ++at;
        bool negativeExponent = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) negativeExponent = text[at++] == '-';
        if (at == text.size() || !isDigit(text[at])) {
            if (wholeText) return std::nullopt;
            at = mantissaEnd;  // "12e" followed by text: the number ends before the "e"
            negativeExponent = false;
        }
        // Past a million, more digits change nothing but "too large" or "rounds to zero".
        while (at < text.size() && isDigit(text[at])) {
            if (exponent < 1'000'000) exponent = exponent * 10 + (text[at] - '0');
            ++at;
        }
        if (negativeExponent) exponent = -exponent;
    }
    if (wholeText && at != text.size()) return std::nullopt;

    // Shift is the exponent, less the fraction digits, plus two: "1.5e1" has digits "15", one
    // fraction digit and exponent 1, so the shift of 2 gives 1500 cents.
    const auto magnitude = scaled(digits, exponent - fractionDigits + 2);
    if (!magnitude) return std::nullopt;
    return Money(negative ? -*magnitude : *magnitude);
}

std::optional<Money> Money::fromJson(const nlohmann::json& value) {
    switch (value.type()) {
    // An integer counts whole units: 7 becomes 700 cents, and a product past the 64-bit range
    // gives nothing.
    case nlohmann::json::value_t::number_integer: {
        std::int64_t cents = 0;
        if (__builtin_mul_overflow(value.get<std::int64_t>(), 100, &cents)) return std::nullopt;
        return Money(cents);
    }
    // Bounded before the cast, so the value neither turns negative nor overflows when multiplied.
    case nlohmann::json::value_t::number_unsigned: {
        const auto units = value.get<std::uint64_t>();
        if (units > static_cast<std::uint64_t>(kMaxCents / 100)) return std::nullopt;
        return Money(static_cast<std::int64_t>(units) * 100);
    }
    case nlohmann::json::value_t::number_float: {
        const double number = value.get<double>();
        // NaN and infinities have no decimal text to parse.
        if (!std::isfinite(number)) return std::nullopt;
        // The shortest text that reads back as the same double is the text the gateway wrote, so
        // 12.345 rounds as the decimal 12.345, not as the binary fraction just below it.
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
        return parseGateway(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
    }
    // A string follows the gateway rules, so " 12.50 " and "1.2e3" both parse, the latter as
    // 120000 cents.
    case nlohmann::json::value_t::string: return parseGateway(value.get_ref<const std::string&>());
    default: return std::nullopt;
    }
}

// Each arithmetic helper returns nothing when the 64-bit result would overflow, so callers must
// handle the empty case.
std::optional<Money> Money::plus(Money other) const {
    std::int64_t cents = 0;
    if (__builtin_add_overflow(cents_, other.cents_, &cents)) return std::nullopt;
    return Money(cents);
}

std::optional<Money> Money::minus(Money other) const {
    std::int64_t cents = 0;
    if (__builtin_sub_overflow(cents_, other.cents_, &cents)) return std::nullopt;
    return Money(cents);
}

std::optional<Money> Money::times(std::int64_t count) const {
    std::int64_t cents = 0;
    if (__builtin_mul_overflow(cents_, count, &cents)) return std::nullopt;
    return Money(cents);
}

// Subtracts a credit and never returns a negative amount: 500 minus 800 gives 0. An overflowing
// difference goes to the largest amount when the credit is negative, and to zero otherwise.
Money Money::minusFloored(Money credit) const {
    std::int64_t cents = 0;
    if (__builtin_sub_overflow(cents_, credit.cents_, &cents)) return Money(credit.cents_ < 0 ? kMaxCents : 0);
    return Money(cents < 0 ? 0 : cents);
}

// Always prints two decimals: 12345 cents as "123.45", and -5 as "-0.05".
std::string Money::format() const {
    // The magnitude in unsigned arithmetic, so that even the smallest amount has one.
    const std::uint64_t magnitude =
        cents_ < 0 ? 0 - static_cast<std::uint64_t>(cents_) : static_cast<std::uint64_t>(cents_);
    std::string text = cents_ < 0 ? "-" : "";
    text += std::to_string(magnitude / 100);
    text += '.';
    text += static_cast<char>('0' + magnitude % 100 / 10);
    text += static_cast<char>('0' + magnitude % 10);
    return text;
}

}  // namespace zt
