// ToolOperation's date, time and text helpers (none of them draws or measures).

#include "net/ToolOperation.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Regex.h"
#include "platform/foundation/Text.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace zt {

namespace {

using fnd::DateComponents;
using fnd::Dates;

// kDateTime is both read, by changeSamTimeToUNIXTime, and written, by stringOfCurrentDateTool;
// kSlashDateTime is only written, by changeUNIXTimeToSamTime and getNextTimeSepterNowOneHour.
constexpr std::string_view kDateTime = "yyyy-MM-dd HH:mm:ss";
constexpr std::string_view kSlashDateTime = "yyyy/MM/dd HH:mm:ss";
constexpr std::string_view kDay = "yyyy-MM-dd";
// Eight digits with no separators; every compact-day reader and writer below uses it, so their
// texts can be passed straight back to getDateWithString.
constexpr std::string_view kCompactDay = "yyyyMMdd";

// The date parser reads an empty text as the start of 1970 with some patterns; an empty text is no date.
std::optional<double> parseDate(std::string_view text, std::string_view pattern) {
    if (text.empty()) return std::nullopt;
    return Dates::parse(text, pattern);
}

// Truncates toward zero, so 12.9 gives 12 and -1.5 gives -1; the fractional seconds of fnd::now()
// are dropped, not rounded.
std::int64_t wholeSeconds(double unixTime) {
    return static_cast<std::int64_t>(std::trunc(unixTime));
}

// Midnight of year-month-day, fields out of range carrying over as the calendar counts.
double midnightOf(int year, int month, int day) {
    DateComponents c;
    c.year = year;
    c.month = month;
    c.day = day;
    return Dates::fromComponents(c);
}

// Because it goes through midnightOf, an out-of-range day is carried before formatting, so the
// text always names a real calendar day.
std::string compactDay(int year, int month, int day) {
    return Dates::format(midnightOf(year, month, day), kCompactDay);
}

// The month before the date's month: {year, month}.
std::pair<int, int> previousMonth(const DateComponents& c) {
    // Only January wraps, to December of the year before; the day is left for the caller to
    // choose.
    return c.month == 1 ? std::pair{c.year - 1, 12} : std::pair{c.year, c.month - 1};
}

bool isLeapYear(int year) {
    // Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Expects a month of 1–12; any other value except 2, 4, 6, 9 or 11 falls to the default and gives
// 31 rather than being rejected.
int daysInMonth(int year, int month) {
    switch (month) {
        case 4:
        case 6:
        case 9:
        case 11: return 30;
        case 2: return isLeapYear(year) ? 29 : 28;
        default: return 31;
    }
}

// Every non-overlapping occurrence removed in one pass, left to right.
std::string removeAll(std::string_view text, std::string_view needle) {
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    // Each search restarts after the previous match, so "aaa" with needle "aa" leaves "a". The
    // needle must not be empty, because find would return `from` again and the loop would never
    // advance; filterHTML's needles always hold at least "<" and ">".
    for (std::size_t at = text.find(needle); at != std::string_view::npos; at = text.find(needle, from)) {
        out.append(text.substr(from, at - from));
        from = at + needle.size();
    }
    out.append(text.substr(from));
    return out;
}

}  // namespace

std::string ToolOperation::getStringBeforePoint(std::string_view text) {
    // Everything before the first "." ("12.50" gives "12"); with no "." find gives npos and the
    // whole text comes back.
    return std::string(text.substr(0, text.find('.')));
}

std::int64_t ToolOperation::changeSamTimeToUNIXTime(std::string_view text) {
    // An empty or unparsable text gives 0, which callers cannot tell apart from the epoch itself.
    return wholeSeconds(parseDate(text, kDateTime).value_or(0));
}

std::string ToolOperation::changeUNIXTimeToSamTime(std::int64_t unixTime) {
    return Dates::format(static_cast<double>(unixTime), kSlashDateTime);
}

std::string ToolOperation::changeUNIXTimeToSamTimeSample(std::int64_t unixTime) {
    return Dates::format(static_cast<double>(unixTime), kDay);
}

std::int64_t ToolOperation::MondayOfweekUNIX() {
    // Counted in calendar days rather than 86,400-second steps, so that a change of daylight-saving
    // time during the week cannot move the answer into the neighbouring week.
    const DateComponents today = Dates::components(fnd::now());
    // With weekday 2 the offset is 0, with 7 it is -5, and with 1 it is +1, so a day numbered 1
    // moves forward one day rather than back six; midnightOf carries a day below 1 into the month
    // before.
    const int toMonday = today.weekday == 1 ? 1 : 2 - today.weekday;
    return wholeSeconds(midnightOf(today.year, today.month, today.day + toMonday));
}

std::string ToolOperation::stringOfCurrentDateTool() {
    return Dates::format(fnd::now(), kDateTime);
}

std::string ToolOperation::stringOfCurrentDate() {
    return Dates::format(fnd::now(), kDay);
}

std::string ToolOperation::stringOfTenDaysBeforeDate(double date) {
    DateComponents c = Dates::components(date);
    // The day may go below 1 (day 5 becomes -5); fromComponents carries it into the previous
    // month, ten calendar days earlier.
    c.day -= 10;
    return Dates::format(Dates::fromComponents(c), kDay);
}

std::int64_t ToolOperation::CurrentUNIXTool() {
    return wholeSeconds(fnd::now());
}

std::optional<std::string> ToolOperation::getNextTimeStringAndNextNum(std::string_view, std::int64_t) const {
    return std::nullopt;
}

std::int64_t ToolOperation::getUNixTimeOFInteger() {
    const double now = fnd::now();
    // Adds an hour and takes off the current minutes but not the seconds: at 10:25:40 the result
    // is the whole second of 11:00:40.
    return wholeSeconds(now + 3600 - 60.0 * Dates::components(now).minute);
}

std::string ToolOperation::getNextTimeSepterNowOneHour() {
    // Adding the hour before zeroing lets the hour, and at 23:xx the day, roll over: 23:40 gives
    // 00:00:00 of the next day.
    DateComponents c = Dates::components(fnd::now() + 3600);
    c.minute = 0;
    c.second = 0;
    return Dates::format(Dates::fromComponents(c), kSlashDateTime);
}

std::string ToolOperation::getNowUnix() {
    char text[64];
    // "%.0f" rounds instead of truncating, so this can be one above CurrentUNIXTool: 12.6 seconds
    // prints 13.
    std::snprintf(text, sizeof text, "%.0f", fnd::now());
    return text;
}

std::string ToolOperation::getLastMonthDay(double date) {
    const DateComponents c = Dates::components(date);
    // The day is kept, so a day the previous month lacks carries forward: day 31 with a 28-day
    // previous month lands on day 3 of the date's own month.
    const auto [year, month] = previousMonth(c);
    return compactDay(year, month, c.day);
}

std::string ToolOperation::getNextMonthDay(double date) {
    const DateComponents c = Dates::components(date);
    // December wraps to January of the next year; as in getLastMonthDay, day 31 before a 30-day
    // month carries into the month after.
    return c.month == 12 ? compactDay(c.year + 1, 1, c.day) : compactDay(c.year, c.month + 1, c.day);
}

std::optional<double> ToolOperation::getDateWithString(std::string_view text) {
    return parseDate(text, kCompactDay);
}

std::string ToolOperation::getCurrentDate() {
    return Dates::format(fnd::now(), kCompactDay);
}

std::string ToolOperation::getCurrentMonthBeginDate(double date) {
    const DateComponents c = Dates::components(date);
    return compactDay(c.year, c.month, 1);
}

std::string ToolOperation::getLastMonthBeginDate(double date) {
    const auto [year, month] = previousMonth(Dates::components(date));
    return compactDay(year, month, 1);
}

std::string ToolOperation::getLastMonthEndDate(double date) {
    const auto [year, month] = previousMonth(Dates::components(date));
    // daysInMonth supplies the last day of the previous month, 29 when that month is February of a
    // leap year, so no carrying is needed here.
    return compactDay(year, month, daysInMonth(year, month));
}

std::string ToolOperation::getImageSavePath() {
    return fnd::Paths::documents().string();
}

std::string ToolOperation::getStringWithoutWhiteSpace(std::string_view text) const {
    return fnd::Text::trimWhitespace(text);
}

bool ToolOperation::isPhoneNumberFormat(std::string_view text) {
    // Exactly eleven digits, the first of them 1–9; fullMatch rejects any character before or
    // after.
    return fnd::Regex::fullMatch("[1-9][0-9]{10}", text);
}

bool ToolOperation::isNumberFormat(std::string_view text) {
    // A positive whole number without a leading zero: "7" and "120" pass, while "0", "007" and ""
    // fail.
    return fnd::Regex::fullMatch("^([1-9][0-9]*)$", text);
}

std::string ToolOperation::filterHTML(std::string_view text) {
    std::string result(text);
    std::size_t position = 0;
    // Tags are found in the original text but removed from the copy, and each removal takes every
    // occurrence of that exact tag, so "<b>x</b><b>y</b>" loses both "<b>" on the first pass. The
    // search resumes at the ">" just found.
    while (position < text.size()) {
        const std::size_t open = text.find('<', position);
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find('>', open);
        if (close == std::string_view::npos) break;  // nothing to remove without a closing ">"
        position = close;
        result = removeAll(result, text.substr(open, close - open + 1));
    }
    return result;
}

}  // namespace zt
