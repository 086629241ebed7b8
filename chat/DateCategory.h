#pragma once
// The chat's date helpers over dates as seconds since 1970 (UTC), in the device's calendar (Gregorian),
// time zone (fnd::Dates) and locale (DateFormatterCategory). The chat screen turns each message's time
// stamp into a date with dateWithTimeIntervalInMilliSecondSince1970 and writes its time rows with
// formattedTime. Stateless; safe on any thread.
//
// A time stamp from another party may hold anything: every entry clamps its value to the years 1 to
// 9999 (and NaN to 1970) before it is converted or formatted.

#include <cstdint>
#include <string>

namespace zt {

// The calendar difference between two dates, unit by unit.
struct DateOffset {
    int years = 0;
    int months = 0;
    int weeks = 0;
    int days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int weekdays = 0;
    int weekdayOrdinals = 0;
    friend bool operator==(const DateOffset&, const DateOffset&) = default;
};

class DateCategory {
public:
    static constexpr double kMillisecondThreshold = 140000000000.0;
    static constexpr double kEarliest = -62135596800.0;  // 0001-01-01 00:00:00 UTC
    static constexpr double kLatest = 253402300799.0;    // 9999-12-31 23:59:59 UTC

    // A value above 140,000,000,000 is milliseconds, any other value seconds.
    static double dateWithTimeIntervalInMilliSecondSince1970(double timeInterval);
    static std::string formattedTimeFromTimeInterval(std::int64_t timeInterval);
    // The text of a time row, today being the day of fnd::now().
    static std::string formattedTime(double date);
    // The same, today being the day of `now`: for dates of another clock than the device's (the
    // relay's, in the chat), now on that clock.
    static std::string formattedTime(double date, double now);

    static double timeIntervalSince1970InMilliSecond(double date);
    static std::string timeIntervalDescription(double date);
    static std::string minuteDescription(double date);
    static std::string formattedDateDescription(double date);

    static double dateWithDaysFromNow(std::int64_t days);
    static double dateWithDaysBeforeNow(std::int64_t days);
    static double dateTomorrow();
    static double dateYesterday();
    static double dateWithHoursFromNow(std::int64_t hours);
    static double dateWithHoursBeforeNow(std::int64_t hours);
    static double dateWithMinutesFromNow(std::int64_t minutes);
    static double dateWithMinutesBeforeNow(std::int64_t minutes);

    static bool isEqualToDateIgnoringTime(double date, double other);
    static bool isToday(double date);
    static bool isTomorrow(double date);
    static bool isYesterday(double date);
    static bool isSameWeekAsDate(double date, double other);
    static bool isThisWeek(double date);
    static bool isNextWeek(double date);
    static bool isLastWeek(double date);
    static bool isSameMonthAsDate(double date, double other);
    static bool isThisMonth(double date);
    static bool isSameYearAsDate(double date, double other);
    static bool isThisYear(double date);
    static bool isNextYear(double date);
    static bool isLastYear(double date);
    static bool isEarlierThanDate(double date, double other);
    static bool isLaterThanDate(double date, double other);
    static bool isInFuture(double date);
    static bool isInPast(double date);
    static bool isTypicallyWeekend(double date);
    static bool isTypicallyWorkday(double date);

    static double dateByAddingDays(double date, std::int64_t days);
    static double dateBySubtractingDays(double date, std::int64_t days);
    static double dateByAddingHours(double date, std::int64_t hours);
    static double dateBySubtractingHours(double date, std::int64_t hours);
    static double dateByAddingMinutes(double date, std::int64_t minutes);
    static double dateBySubtractingMinutes(double date, std::int64_t minutes);
    static double dateAtStartOfDay(double date);

    static std::int64_t minutesAfterDate(double date, double other);
    static std::int64_t minutesBeforeDate(double date, double other);
    static std::int64_t hoursAfterDate(double date, double other);
    static std::int64_t hoursBeforeDate(double date, double other);
    static std::int64_t daysAfterDate(double date, double other);
    static std::int64_t daysBeforeDate(double date, double other);
    static std::int64_t distanceInDaysToDate(double date, double other);
    // From other to this date in the current calendar, the larger units first: what a unit leaves
    // is counted by the next. The weekday units come after the days, which leave them nothing.
    static DateOffset componentsWithOffsetFromDate(double date, double other);

    static int nearestHour();
    static int hour(double date);
    static int minute(double date);
    static int seconds(double date);
    static int day(double date);
    static int month(double date);
    static int week(double date);
    static int weekday(double date);
    static int nthWeekday(double date);
    static int year(double date);

    static double clampDate(double date);
};

}  // namespace zt
