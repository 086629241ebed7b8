#include "account/oldaccount/EarningsCalculator.h"

#include "platform/foundation/Text.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace zt {
namespace {

// A natural number of any size: limbs of nine decimal digits, the least significant first, no zero
// limb on top (zero has none).
class Natural {
public:
    static constexpr std::uint32_t base = 1'000'000'000;

    Natural() = default;
    explicit Natural(std::uint32_t small) {  // below base
        if (small) limbs_.push_back(small);
    }

    // Decimal digits, the most significant first; leading zeros change nothing.
    static Natural fromDigits(std::string_view digits) {
        Natural n;
        for (std::size_t end = digits.size(); end > 0;) {
            const std::size_t begin = end >= 9 ? end - 9 : 0;
            std::uint32_t limb = 0;
            for (std::size_t i = begin; i < end; ++i) limb = limb * 10 + static_cast<std::uint32_t>(digits[i] - '0');
            n.limbs_.push_back(limb);
            end = begin;
        }
        n.trim();
        return n;
    }

    bool isZero() const { return limbs_.empty(); }

    // How many decimal digits it has; none for zero.
    std::int64_t digits() const {
        if (limbs_.empty()) return 0;
        std::int64_t count = 9 * static_cast<std::int64_t>(limbs_.size() - 1);
        for (std::uint32_t top = limbs_.back(); top; top /= 10) ++count;
        return count;
    }

    void multiplySmall(std::uint32_t factor) {  // at most base
        std::uint64_t carry = 0;
        for (auto& limb : limbs_) {
            const std::uint64_t v = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(v % base);
            carry = v / base;
        }
        for (; carry; carry /= base) limbs_.push_back(static_cast<std::uint32_t>(carry % base));
        trim();
    }

    // Rounded down.
    void divideSmall(std::uint32_t divisor) {  // 1 to base
        std::uint64_t rest = 0;
        for (auto it = limbs_.rbegin(); it != limbs_.rend(); ++it) {
            const std::uint64_t v = rest * base + *it;
            *it = static_cast<std::uint32_t>(v / divisor);
            rest = v % divisor;
        }
        trim();
    }

    // Times 10^k (k >= 0).
    void shift(std::int64_t k) {
        if (isZero() || k <= 0) return;
        limbs_.insert(limbs_.begin(), static_cast<std::size_t>(k / 9), 0);
        multiplySmall(powerOfTen(k % 9));
    }

    // Divided by 10^k (k >= 0), rounded down.
    void unshift(std::int64_t k) {
        if (k <= 0) return;
        const auto whole = static_cast<std::size_t>(std::min<std::int64_t>(k / 9, static_cast<std::int64_t>(limbs_.size())));
        limbs_.erase(limbs_.begin(), limbs_.begin() + static_cast<std::ptrdiff_t>(whole));
        divideSmall(powerOfTen(k % 9));
    }

    static Natural product(const Natural& a, const Natural& b) {
        Natural out;
        if (a.isZero() || b.isZero()) return out;
        std::vector<std::uint64_t> acc(a.limbs_.size() + b.limbs_.size(), 0);
        for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
            std::uint64_t carry = 0;
            for (std::size_t j = 0; j < b.limbs_.size(); ++j) {
                const std::uint64_t v = acc[i + j] + std::uint64_t{a.limbs_[i]} * b.limbs_[j] + carry;
                acc[i + j] = v % base;
                carry = v / base;
            }
            for (std::size_t k = i + b.limbs_.size(); carry; ++k) {
                const std::uint64_t v = acc[k] + carry;
                acc[k] = v % base;
                carry = v / base;
            }
        }
        out.limbs_.assign(acc.begin(), acc.end());
        out.trim();
        return out;
    }

    static int compare(const Natural& a, const Natural& b) {
        if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        for (std::size_t i = a.limbs_.size(); i-- > 0;) {
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        }
        return 0;
    }

    static Natural sum(const Natural& a, const Natural& b) {
        Natural out;
        out.limbs_.resize(std::max(a.limbs_.size(), b.limbs_.size()) + 1, 0);
        std::uint32_t carry = 0;
        for (std::size_t i = 0; i < out.limbs_.size(); ++i) {
            std::uint32_t v = carry;
            if (i < a.limbs_.size()) v += a.limbs_[i];
            if (i < b.limbs_.size()) v += b.limbs_[i];
            carry = v >= base;
            out.limbs_[i] = v - carry * base;
        }
        out.trim();
        return out;
    }

    // a - b, for a >= b.
    static Natural difference(const Natural& a, const Natural& b) {
        Natural out = a;
        std::uint32_t borrow = 0;
        for (std::size_t i = 0; i < out.limbs_.size(); ++i) {
            const std::uint32_t take = borrow + (i < b.limbs_.size() ? b.limbs_[i] : 0);
            borrow = out.limbs_[i] < take;
            out.limbs_[i] = out.limbs_[i] + borrow * base - take;
        }
        out.trim();
        return out;
    }

    std::optional<std::int64_t> toInt64() const {
        std::uint64_t value = 0;
        for (auto it = limbs_.rbegin(); it != limbs_.rend(); ++it) {
            if (__builtin_mul_overflow(value, std::uint64_t{base}, &value) || __builtin_add_overflow(value, *it, &value)) {
                return std::nullopt;
            }
        }
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(value);
    }

    std::string toDigits() const {
        if (limbs_.empty()) return "0";
        std::string out = std::to_string(limbs_.back());
        for (std::size_t i = limbs_.size() - 1; i-- > 0;) {
            const std::string limb = std::to_string(limbs_[i]);
            out.append(9 - limb.size(), '0');
            out += limb;
        }
        return out;
    }

private:
    static std::uint32_t powerOfTen(std::int64_t k) {
        std::uint32_t p = 1;
        for (; k > 0; --k) p *= 10;
        return p;
    }
    void trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }

    std::vector<std::uint32_t> limbs_;
};

// ± magnitude × 10^exponent.
struct Term {
    bool negative = false;
    Natural magnitude;
    std::int64_t exponent = 0;

    bool isZero() const { return magnitude.isZero(); }
    // A term that is not zero is below 10^order and at least 10^(order - 1) in size.
    std::int64_t order() const { return magnitude.digits() + exponent; }
};

// A whole number of the smallest unit of a result.
struct Whole {
    bool negative = false;
    Natural magnitude;
};

// Past this order a term is far beyond any amount of money: nothing is computed with it.
constexpr std::int64_t orderBound = 45;
// An exponent is read up to here; a text with a larger one means a number far beyond every bound.
constexpr std::int64_t exponentLimit = 100'000'000'000'000'000;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The number at the start of a text, read by the platform's rule for leading numbers; 0 when there
// is none.
Term leadingNumber(std::string_view text) {
    const std::string trimmed = fnd::Text::trimWhitespaceAndNewlines(text);
    const std::string_view s = trimmed;
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::string digits;
    for (; i < s.size() && isDigit(s[i]); ++i) digits += s[i];
    std::int64_t fractionDigits = 0;
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && isDigit(s[i]); ++i, ++fractionDigits) digits += s[i];
    }
    if (digits.empty()) return {};
    std::int64_t exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) negativeExponent = s[j++] == '-';
        // Without digits after it, the "e" is not part of the number and the exponent stays 0.
        for (; j < s.size() && isDigit(s[j]); ++j) exponent = std::min(exponentLimit, exponent * 10 + (s[j] - '0'));
        if (negativeExponent) exponent = -exponent;
    }
    Term t;
    t.magnitude = Natural::fromDigits(digits);
    if (t.isZero()) return t;
    t.negative = negative;
    t.exponent = exponent - fractionDigits;
    return t;
}

Term times(const Term& a, const Term& b) {
    Term t;
    t.magnitude = Natural::product(a.magnitude, b.magnitude);
    if (t.isZero()) return t;
    t.negative = a.negative != b.negative;
    t.exponent = a.exponent + b.exponent;
    return t;
}

// None when the sum is far beyond any amount of money.
std::optional<Term> plus(Term x, Term y) {
    if (x.isZero()) return y;
    if (y.isZero()) return x;
    Term& big = x.order() >= y.order() ? x : y;
    Term& small = &big == &x ? y : x;
    if (big.order() > orderBound && small.order() < big.order() - 1) return std::nullopt;
    // A term smaller than both the bigger one's last digit and 1 can change the rounding of the sum
    // only by its sign (the sum is never on a rounding boundary unless the bigger term is): a
    // stand-in of the same sign just below that size rounds the same, with few digits to line up.
    const std::int64_t step = std::min<std::int64_t>(big.exponent, 0);
    if (small.order() <= step) small = Term{small.negative, Natural(1), step - 1};

    const std::int64_t exponent = std::min(x.exponent, y.exponent);
    x.magnitude.shift(x.exponent - exponent);
    y.magnitude.shift(y.exponent - exponent);
    Term out;
    out.exponent = exponent;
    if (x.negative == y.negative) {
        out.negative = x.negative;
        out.magnitude = Natural::sum(x.magnitude, y.magnitude);
        return out;
    }
    const int c = Natural::compare(x.magnitude, y.magnitude);
    if (c == 0) return Term{};
    const Term& larger = c > 0 ? x : y;
    const Term& smaller = c > 0 ? y : x;
    out.negative = larger.negative;
    out.magnitude = Natural::difference(larger.magnitude, smaller.magnitude);
    return out;
}

// The term divided by 12 and rounded to a whole number, halves away from zero; none when it is far
// beyond any amount of money.
std::optional<Whole> twelfth(const Term& t) {
    Whole out;
    if (t.isZero() || t.order() < 0) return out;  // below 0.1: rounds to 0
    if (t.order() > orderBound) return std::nullopt;
    Natural x = t.magnitude;
    if (t.exponent >= 0) {
        x.shift(t.exponent);
        x = Natural::sum(x, Natural(6));
        x.divideSmall(12);
    } else {
        // (magnitude + 6 × 10^k) / 12 / 10^k, k = -exponent (at most the magnitude's digits).
        Natural half(6);
        half.shift(-t.exponent);
        x = Natural::sum(x, half);
        x.divideSmall(12);
        x.unshift(-t.exponent);
    }
    out.negative = t.negative && !x.isZero();
    out.magnitude = std::move(x);
    return out;
}

// amount × yield / 100 / 12, in units of 10^-decimals.
std::optional<Whole> monthlyIncome(const Term& amount, const Term& yield, int decimals) {
    Term t = times(amount, yield);
    t.exponent += decimals - 2;
    return twelfth(t);
}

// amount + months × monthly income = (12 × amount + amount × yield × months / 100) / 12, in units
// of 10^-decimals, from the exact monthly income.
std::optional<Whole> totalAtTheEnd(const Term& amount, const Term& months, const Term& yield, int decimals) {
    Term twelveTimes = amount;
    twelveTimes.magnitude.multiplySmall(12);
    twelveTimes.exponent += decimals;
    Term earned = times(times(amount, yield), months);
    earned.exponent += decimals - 2;
    const auto sum = plus(std::move(twelveTimes), std::move(earned));
    if (!sum) return std::nullopt;
    return twelfth(*sum);
}

std::optional<Money> cents(const std::optional<Whole>& whole) {
    if (!whole) return std::nullopt;
    const auto value = whole->magnitude.toInt64();
    if (!value) return std::nullopt;
    return Money::fromCents(whole->negative ? -*value : *value);
}

// "%f": six decimals.
std::string sixDecimals(const Whole& micro) {
    std::string digits = micro.magnitude.toDigits();
    if (digits.size() < 7) digits.insert(0, 7 - digits.size(), '0');
    digits.insert(digits.size() - 6, 1, '.');
    return (micro.negative ? "-" : "") + digits;
}

}  // namespace

std::optional<EarningsCalculator::Result> EarningsCalculator::calculate(std::string_view amount,
                                                                        std::string_view months,
                                                                        std::string_view yieldPercent) {
    const Term a = leadingNumber(amount);
    const Term m = leadingNumber(months);
    const Term r = leadingNumber(yieldPercent);
    const auto monthly = cents(monthlyIncome(a, r, 2));
    const auto total = cents(totalAtTheEnd(a, m, r, 2));
    if (!monthly || !total) return std::nullopt;
    const auto micro = totalAtTheEnd(a, m, r, 6);  // held, since the total in cents is
    return Result{*monthly, *total, micro ? sixDecimals(*micro) : std::string()};
}

std::string EarningsCalculator::shown(Money money) { return "￥" + money.format(); }

}  // namespace zt
