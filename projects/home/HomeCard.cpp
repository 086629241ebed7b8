/*
 * Turns one project row into card texts and a progress ratio. from() reads each optional text
 * through orEmpty and formats the figures. It gets the share sold from soldRatioOf, which parses
 * both counts with leadingNumber and gives 0 for a total that is not positive and finite, or for a
 * ratio too large to show as a percentage.
 */
#include "projects/home/HomeCard.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace zt {

namespace {

// A single static empty string lets absent texts be returned by reference without a temporary.
const std::string& orEmpty(const Text& text) {
    static const std::string empty;
    return text ? *text : empty;
}

}  // namespace

float HomeCard::leadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Only digits or a point start a number here (from_chars would also take "inf" and "nan").
    if (i >= text.size() || !(std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.')) return 0;
    float value = 0;
    const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    // An overflowing text such as "1e50" becomes plus or minus infinity, which soldRatioOf rejects
    // as a total.
    if (error == std::errc::result_out_of_range) return negative ? -HUGE_VALF : HUGE_VALF;
    if (error != std::errc() || end == text.data() + i) return 0;
    // The sign was consumed above because from_chars accepts '-' but not '+'; "-3.5 shares" gives
    // -3.5.
    return negative ? -value : value;
}

float HomeCard::soldRatioOf(const Text& saledNum, const Text& totalNum) {
    const float total = leadingNumber(orEmpty(totalNum));
    if (!(total > 0) || !std::isfinite(total)) return 0;
    // For example, saled "30份" over total "120" gives 0.25, which from() shows as "25.00%".
    const float ratio = leadingNumber(orEmpty(saledNum)) / total;
    // Shown as a percentage: a share too large for that is no share at all.
    return std::isfinite(ratio) && std::isfinite(ratio * 100.0f) ? ratio : 0;
}

float HomeCard::barProgress() const { return std::clamp(soldRatio, 0.0f, 1.0f); }

HomeCard HomeCard::from(const CrowdInfoModel& model) {
    HomeCard card;
    const std::string& pictures = orEmpty(model.picurl);
    // Without a ';', find returns npos and substr keeps the whole text.
    card.coverURL = pictures.substr(0, pictures.find(';'));
    card.title = orEmpty(model.name);
    card.everyMoney = "￥" + orEmpty(model.price);
    card.target = orEmpty(model.totalNum) + "份";
    card.earnings = orEmpty(model.rate);
    card.soldRatio = soldRatioOf(model.saledNum, model.totalNum);
    const float percent = card.soldRatio * 100.0f;
    card.hadText = fmt::format("{:.2f}%", static_cast<double>(percent));
    card.copies = orEmpty(model.saledNum) + "份";
    card.days = orEmpty(model.remainingDays) + "天";
    return card;
}

}  // namespace zt
