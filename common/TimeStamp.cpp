/*
 * Reads date texts with two fixed patterns into seconds, always through the local parse, which
 * turns an empty text into no date. Differences are written as whole numbers with Chinese units.
 * wholePart truncates rather than rounds, so 59.9 minutes read as 59.
 */
#include "common/TimeStamp.h"

#include "net/ToolOperation.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/Log.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>

namespace zt {

namespace {

constexpr std::string_view kDateTime = "yyyy-MM-dd HH:mm:ss";
constexpr std::string_view kDottedDay = "yyyy.MM.dd";

std::optional<double> parse(std::string_view text, std::string_view pattern) {
    // The parser takes an empty text for the start of 1970 with some patterns.
    if (text.empty()) return std::nullopt;
    return fnd::Dates::parse(text, pattern);
}

// The amount as "%f" writes it, less its last seven characters (the point and six decimals).
std::string wholePart(double amount) {
    // "{:f}" writes six decimals: 3.75 becomes "3.750000", and dropping seven characters leaves
    // "3"; −0.5 leaves "-0".
    std::string text = fmt::format("{:f}", amount);
    return text.size() > 7 ? text.substr(0, text.size() - 7) : std::string();
}

}  // namespace

std::string TimeStamp::CompareTwoTimeDateToTheDate(std::string_view start, std::string_view end) {
    const std::string from = ToolOperation::getStringBeforePoint(start);
    const std::string to = ToolOperation::getStringBeforePoint(end);
    fnd::log("{}.....{}", from, to);
    const auto a = parse(from, kDateTime);
    const auto b = parse(to, kDateTime);
    if (!a || !b) return {};
    const int days = fnd::Dates::wholeDaysBetween(*a, *b);
    if (days != 0) return std::to_string(days);
    // Example: dates 12600 seconds apart give 3.5, truncated to "3"; the other order gives "-3".
    return std::to_string(static_cast<long long>(std::trunc((*b - *a) / 3600)));
}

std::string TimeStamp::futureTimeIntervalSinceNow(std::string_view date) {
    const auto when = parse(date, kDottedDay);
    if (!when) return {};
    const double seconds = *when - fnd::now();
    // A negative time left would read "剩余-3分".
    if (seconds < 0) return {};
    const double hours = seconds / 3600;
    const double days = seconds / 86400;
    std::string text;
    // Example: 5400 seconds left give 1.5 hours and 0.0625 days, so only the hour branch applies
    // and the result is "剩余1小时".
    if (hours < 1) text = "剩余" + wholePart(seconds / 60) + "分";
    if (hours > 1 && days < 1) text = "剩余" + wholePart(hours) + "小时";
    if (days > 1) text = "剩余" + wholePart(days) + "天";
    return text;
}

std::string TimeStamp::pastTimeIntervalSinceNow(std::string_view date) {
    const auto when = parse(date, kDateTime);
    if (!when) return {};
    const double seconds = fnd::now() - *when;
    // A date still to come would read "-3分钟前".
    if (seconds < 0) return {};
    const double hours = seconds / 3600;
    const double days = seconds / 86400;
    const double years = seconds / 31536000;
    std::string text;
    // Each later branch overwrites the text: 400 days first give "400天前", then 1.096 years replace
    // it with "1年前"; exactly 365 days stays "365天前".
    if (hours < 1) text = wholePart(seconds / 60) + "分钟前";
    if (hours > 1 && days < 1) text = wholePart(hours) + "小时前";
    if (days > 1) text = wholePart(days) + "天前";
    if (years > 1) text = wholePart(years) + "年前";
    return text;
}

std::string TimeStamp::getCurrentTime() { return ToolOperation::stringOfCurrentDateTool(); }

int TimeStamp::compareDateWithDate(std::string_view first, std::string_view second) {
    const auto a = parse(first, kDateTime);
    const auto b = parse(second, kDateTime);
    // Example: a first date at 10:00 and a second at 11:00 on the same day give 1.
    if (!a || !b || *a == *b) return 0;
    return *a < *b ? 1 : -1;
}

}  // namespace zt
