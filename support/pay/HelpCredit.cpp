/*
 * Keeps the help-credit state as an on flag plus the field text, which is read as the count. Each
 * step that changes the count (toggle, plus, minus, finishEditing) recomputes maximum() from the
 * cached quota figures, the shares and the amount, and clamps to it. A quota must be set before
 * the credit can switch on, because maximum() is 0 without one. credit() and pay() are derived
 * from the clamped count whenever they are read.
 */
#include "support/pay/HelpCredit.h"

#include "support/spurt/ShareCount.h"

#include <algorithm>

namespace zt {

namespace {

// An amount the gateway wrote, when it is one and not below zero.
std::optional<Money> amountOf(const Text& text) {
    if (!text) return std::nullopt;
    auto money = Money::parseGateway(*text);
    // A missing, unparsable or negative amount becomes none, which keeps maximum() at 0.
    if (!money || *money < Money::zero()) return std::nullopt;
    return money;
}

}  // namespace

std::string HelpCredit::overLimitText(std::int64_t maximum) {
    return "最大助力分数不能超过" + std::to_string(maximum) + "份";
}

// A negative share count is stored as 0.
HelpCredit::HelpCredit(Money amount, std::int64_t shares) : amount_(amount), shares_(std::max<std::int64_t>(shares, 0)) {}

bool HelpCredit::setQuota(const SurePayModel& quota) {
    quota_ = quota;
    quotaAmount_ = amountOf(quota.user_guarantee_amt);
    perShare_ = amountOf(quota.guarantee_amt);
    shareLimit_ = ShareCount::readCount(quota.valid_maxguarantee_num.value_or(""));
    if (!on_) return false;
    const std::int64_t most = maximum();
    // No share is left for credit, so the credit is switched off and true tells the caller.
    if (most < 1) {
        on_ = false;
        text_ = "0";
        return true;
    }
    // For example, with a count of 5 and a most of 3 the text becomes "3"; a count of 0 becomes
    // "1".
    text_ = std::to_string(std::clamp<std::int64_t>(count(), 1, most));
    return false;
}

void HelpCredit::clear() {
    quota_.reset();
    quotaAmount_.reset();
    perShare_.reset();
    shareLimit_ = 0;
    on_ = false;
    text_ = "0";
}

std::int64_t HelpCredit::maximum() const {
    if (!quota_ || !perShare_ || !quotaAmount_ || *perShare_ <= Money::zero()) return 0;
    const std::int64_t perShare = perShare_->cents();
    // Integer division rounds down, so the credit stays within the quota and the amount. For
    // example, with 20.00 per share, a quota of 50.00, an amount of 100.00, 3 shares and a limit
    // of 10, the result is min(10, 3, 2, 5) = 2.
    std::int64_t most = std::min({shareLimit_, shares_, quotaAmount_->cents() / perShare, amount_.cents() / perShare});
    return std::max<std::int64_t>(most, 0);
}

std::int64_t HelpCredit::count() const { return ShareCount::readCount(text_); }

HelpCredit::Toggle HelpCredit::toggle() {
    if (on_) {
        on_ = false;
        text_ = "0";
        return Toggle::switchedOff;
    }
    if (maximum() < 1) return Toggle::refused;
    on_ = true;
    text_ = "1";
    return Toggle::switchedOn;
}

bool HelpCredit::plus() {
    if (!on_) return true;
    const std::int64_t n = count(), most = maximum();
    if (n < most) {
        // A negative read counts as 0, so the next value is 1.
        text_ = std::to_string(std::max<std::int64_t>(n, 0) + 1);
        return true;
    }
    text_ = std::to_string(most);
    return false;
}

void HelpCredit::minus() {
    if (!on_) return;
    const std::int64_t n = count();
    // A count above the maximum drops straight to it. For example, n = 7 with a maximum of 3 gives
    // "3", and n = 2 gives "1".
    if (n > 1) text_ = std::to_string(std::min(n, maximum() + 1) - 1);
}

bool HelpCredit::finishEditing() {
    if (!on_) {
        text_ = "0";
        return true;
    }
    if (count() <= 0) text_ = "1";
    if (count() > maximum()) {
        text_ = std::to_string(maximum());
        return false;
    }
    text_ = std::to_string(count());
    return true;
}

Money HelpCredit::credit() const {
    if (!on_ || !perShare_) return Money::zero();
    // The count is clamped again, since setText may have stored anything.
    const std::int64_t n = std::clamp<std::int64_t>(count(), 0, maximum());
    // If times() gives no result, the credit is zero.
    return perShare_->times(n).value_or(Money::zero());
}

Money HelpCredit::pay() const { return amount_.minusFloored(credit()); }

}  // namespace zt
