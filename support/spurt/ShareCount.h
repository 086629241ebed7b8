#pragma once
// The share count of the support confirmation and the amount it costs, apart from the views.
//
// The count is the text of the count field. It is read as a whole number (a leading sign and
// digits; 0 when there are none; far too many digits read as the largest number), so a stray text
// never reaches the payment screen: editing ends with the count between 1 and the project's limit
// "num". The amount is the price of one share times the count, exact to the cent.
//
// A project whose price is not a positive amount, or whose limit is below one share, cannot be
// supported: canGoOn() says no and the screen refuses with refusalText.

#include "net/KeyRule.h"
#include "net/Money.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zt {

class ShareCount {
public:
    static constexpr const char* refusalText = "项目信息有误，暂不能支持";

    // From the project record's "price" and "num"; the count starts at "1".
    ShareCount(const Text& price, const Text& limit);

    // The platform's whole-number reading of a text.
    static std::int64_t readCount(std::string_view text);

    const std::string& text() const { return text_; }
    // What the field shows now (typed, not yet corrected).
    void setText(std::string text) { text_ = std::move(text); }
    std::int64_t count() const { return readCount(text_); }
    // "num" read as a whole number.
    std::int64_t limit() const { return limit_; }
    const std::optional<Money>& price() const { return price_; }

    // Plus: one more while below the limit; false (nothing changed) at the limit.
    bool plus();
    // Minus: one fewer while above 1; else the count becomes "1" and false.
    bool minus();
    // The end of editing: above the limit becomes the limit, then 0 or less becomes 1.
    void finishEditing();

    // The price of the present count; none without a price or for a count below 1.
    std::optional<Money> amount() const;
    // A price above zero, a limit of at least one share and a count within 1 ... limit.
    bool canGoOn() const;

private:
    std::optional<Money> price_;
    std::int64_t limit_ = 0;
    std::string text_ = "1";
};

}  // namespace zt
