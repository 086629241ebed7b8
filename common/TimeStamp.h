#pragma once
// Date texts and relative times. Dates are read and written as "yyyy-MM-dd HH:mm:ss" in the
// device's time zone, except the deadline of futureTimeIntervalSinceNow ("yyyy.MM.dd"). Now is the
// process clock. A text that is not a date gives the empty text (or 0 for compareDate).

#include <string>
#include <string_view>

namespace zt {

class TimeStamp {
public:
    // Whole days from start to end, or whole hours when that is 0, in decimal; negative when the
    // end comes first. A fraction of a second after a "." is dropped from either text.
    static std::string CompareTwoTimeDateToTheDate(std::string_view start, std::string_view end);
    // The time left until a "yyyy.MM.dd" date: "剩余N分" under an hour, "剩余N小时" over an hour and
    // under a day, "剩余N天" over a day; otherwise (exactly an hour or a day, or a date that has
    // passed) the empty text.
    static std::string futureTimeIntervalSinceNow(std::string_view date);
    // The time since a date: "N分钟前" under an hour, "N小时前" over an hour and under a day,
    // "N天前" over a day, "N年前" over 365 days; otherwise (exactly an hour or a day, or a date still
    // to come) the empty text.
    static std::string pastTimeIntervalSinceNow(std::string_view date);
    // Now as "yyyy-MM-dd HH:mm:ss".
    static std::string getCurrentTime();
    // 1 when the first date is earlier, 0 when they are equal or either is not a date, -1 when the
    // first is later.
    static int compareDateWithDate(std::string_view first, std::string_view second);
};

}  // namespace zt
