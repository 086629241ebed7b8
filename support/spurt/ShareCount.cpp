/*
 * Keeps the share count of the support confirmation as the text of its field and reads that text
 * as a whole number each time it is needed. The constructor fixes the price and the limit once,
 * and the other methods only rewrite the text. plus, minus and finishEditing each leave a count
 * the screen can show. amount and canGoOn then judge whatever text is current.
 */
#include "support/spurt/ShareCount.h"

#include <limits>

namespace zt {

// limit_ is read in the initialiser; a missing "num" reads as 0. A price is kept only when
// parseLeading yields an amount above zero, so "0" or text that does not parse leaves price_
// empty.
ShareCount::ShareCount(const Text& price, const Text& limit) : limit_(readCount(limit.value_or(""))) {
    if (price) {
        if (auto parsed = Money::parseLeading(*price); parsed && *parsed > Money::zero()) price_ = parsed;
    }
}

// Leading space, tab or newline is skipped, then one sign, then digits up to the first non-digit.
// For example " -12a" reads as -12, and "" reads as 0. A digit that would pass the int64 maximum
// stops the reading and returns the maximum, or the minimum for a minus sign.
std::int64_t ShareCount::readCount(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) {
            return negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

bool ShareCount::plus() {
    const std::int64_t n = count();
    if (n >= limit_) return false;
    text_ = std::to_string(n + 1);
    return true;
}

bool ShareCount::minus() {
    const std::int64_t n = count();
    if (n <= 1) {
        text_ = "1";
        return false;
    }
    text_ = std::to_string(n - 1);
    return true;
}

// The order matters: with limit 5, "9" becomes "5". With limit 0, "3" first becomes "0" and then
// "1".
void ShareCount::finishEditing() {
    if (count() > limit_) text_ = std::to_string(limit_);
    if (count() <= 0) text_ = "1";
    // Only digits stay: "007" reads as 7 and is shown so.
    text_ = std::to_string(count());
}

std::optional<Money> ShareCount::amount() const {
    const std::int64_t n = count();
    if (!price_ || n < 1) return std::nullopt;
    return price_->times(n);
}

bool ShareCount::canGoOn() const {
    const std::int64_t n = count();
    return price_ && limit_ >= 1 && n >= 1 && n <= limit_ && amount().has_value();
}

}  // namespace zt
