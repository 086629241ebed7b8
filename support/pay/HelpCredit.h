#pragma once
// The payment screen's figures, apart from the views: the amount of the chosen shares, the
// friends' help credit the user spends on some of them, and the rest paid by bank card. All in
// exact cents.
//
// The quota reply gives the user's quota, the credit per share and the most shares credit may pay.
// The credit count is held to maximum() = the least of that share limit, the shares bought, the
// shares the quota covers and the shares the amount covers, so the credit never exceeds the quota
// or the amount and the bank-card rest is never below zero. Each quota reply clamps the count
// again; one that leaves no share for credit switches the credit off.
//
// The count is the text of the credit field ("0" while the credit is off), read as a whole number.

#include "net/Money.h"
#include "net/SurePayModel.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zt {

class HelpCredit {
public:
    static constexpr const char* notEnoughText = "助力额度不够！";
    // "最大助力分数不能超过%@份" with the most shares credit may pay now.
    static std::string overLimitText(std::int64_t maximum);

    // The amount of the chosen shares and their number.
    HelpCredit(Money amount, std::int64_t shares);

    // A quota reply: kept, and the count clamped to what it allows. True when the credit was on
    // and the reply switched it off.
    bool setQuota(const SurePayModel& quota);
    bool hasQuota() const { return quota_.has_value(); }
    // Forgets the quota and switches the credit off (another user, or none, is logged in).
    void clear();

    // The least of the limits above; 0 without a quota or without a positive credit per share.
    std::int64_t maximum() const;
    const std::optional<Money>& perShare() const { return perShare_; }
    const std::optional<Money>& quotaAmount() const { return quotaAmount_; }

    bool isOn() const { return on_; }
    const std::string& text() const { return text_; }
    // What the field shows while it is edited.
    void setText(std::string text) { text_ = std::move(text); }
    std::int64_t count() const;

    enum class Toggle { switchedOn, switchedOff, refused };
    // Off always switches off; on needs at least one share for credit (else refused).
    Toggle toggle();
    // One more share by credit while below maximum(); else the count becomes maximum() and false.
    // Nothing (true) while the credit is off.
    bool plus();
    // One fewer while above 1; nothing otherwise.
    void minus();
    // The end of editing: 0 or less becomes 1, then above maximum() becomes maximum() and false.
    bool finishEditing();

    Money amount() const { return amount_; }
    std::int64_t shares() const { return shares_; }
    // count() x credit per share while on, else zero.
    Money credit() const;
    // amount() - credit(), never below zero.
    Money pay() const;

private:
    Money amount_;
    std::int64_t shares_ = 0;
    std::optional<SurePayModel> quota_;
    std::optional<Money> quotaAmount_;
    std::optional<Money> perShare_;
    std::int64_t shareLimit_ = 0;
    bool on_ = false;
    std::string text_ = "0";
};

}  // namespace zt
