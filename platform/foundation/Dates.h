#pragma once
// Dates in the Gregorian calendar and the device's time zone: formatting and strict parsing with
// fixed Unicode date patterns ("yyyy-MM-dd HH:mm:ss", "yyyyMMdd", "EEEE ah:mm" ...), calendar
// components and day arithmetic. Times are Unix times in seconds (fractions allowed).
//
// The device's time zone is ICU's default zone (which follows TZ) unless setTimeZone chose another.
// Every function may be called from any thread: ICU formatters and calendars are not thread safe,
// so each thread keeps its own, cached by pattern and locale, and rebuilt when the zone changes.

#include <optional>
#include <string>
#include <string_view>

namespace fnd {

struct DateComponents {
    int year = 1970;
    int month = 1;  // 1 = January
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 0;  // 1 = Sunday ... 7 = Saturday; filled by Dates::components, ignored when building
};

class Dates {
public:
    // Fixed formats use this locale: ASCII digits, English names, whatever the device's language.
    static constexpr std::string_view kFixedLocale = "en_US_POSIX";
    // The device's language, for texts a person reads ("EEEE ah:mm" gives 星期一 上午9:05).
    static constexpr std::string_view kChineseLocale = "zh_CN";

    static std::string format(double unixTime, std::string_view pattern, std::string_view locale = kFixedLocale);

    // Strict: impossible dates ("2024-02-30", hour 24) and a text that does not match the pattern as
    // a whole (white space or characters the pattern does not have) give nothing. Numbers may have
    // fewer digits than the pattern ("1990-3-7" reads with "yyyy-MM-dd").
    static std::optional<double> parse(std::string_view text, std::string_view pattern,
                                       std::string_view locale = kFixedLocale);

    static DateComponents components(double unixTime);
    // Out-of-range fields carry over as the calendar counts: day 31 of February is 2 or 3 March,
    // month 0 is December of the year before, month 13 January of the next.
    static double fromComponents(const DateComponents& components);

    static double startOfDay(double unixTime);
    // Whole days from `from` to `to` as the calendar counts them in the zone (a day across a change of
    // daylight-saving time still counts as one), truncated toward zero; negative when `to` is earlier.
    // Between two starts of day it is the number of calendar days.
    static int wholeDaysBetween(double from, double to);

    // Sets the device's time zone by its identifier ("Asia/Shanghai"); an empty identifier goes back
    // to the default zone. An unknown identifier changes nothing and answers false.
    static bool setTimeZone(std::string_view zoneId);
    static std::string timeZone();
};

}  // namespace fnd
