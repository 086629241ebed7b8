/*
 * Turns chat dates, held as double seconds since 1970, into display texts, calendar fields,
 * offsets and comparisons. A date passed in is clamped by clampDate before it is formatted or
 * split into fields. Texts go through DateFormatterCategory patterns; fields and offsets go
 * through a fresh ICU Gregorian calendar in fnd::Dates' zone and the device locale. Relative texts
 * pick a localized string by the distance from fnd::now(), and several of those strings serve as
 * date patterns, so their translations must stay valid pattern syntax.
 */
#include "chat/DateCategory.h"

#include "chat/ChatStrings.h"
#include "chat/DateFormatterCategory.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dates.h"

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace zt {

namespace {

// Fixed second counts: a day here is always 86400 s and a week seven of them, so day arithmetic
// below ignores clock changes.
constexpr double kMinute = 60;
constexpr double kHour = 3600;
constexpr double kDay = 86400;
constexpr double kWeek = 604800;

std::string text(const char* key) { return ChatStrings::localizedString(key); }

std::string format(double date, std::string_view pattern) {
    return DateFormatterCategory::dateFormatterWithFormat(pattern).stringFromDate(DateCategory::clampDate(date));
}

// A whole number of a quotient, truncated toward zero, as a count fits.
std::int64_t wholeQuotient(double value, double unit) {
    // Truncation rounds toward zero on both sides: 150 s over 60 gives 2, and -150 s gives -2.
    const double q = std::trunc(value / unit);
    // An infinite or NaN quotient, as from a zero unit or an infinite value, counts as 0.
    if (!std::isfinite(q)) return 0;
    // Kept just under the int64 range, about 9.22e18, so the conversion below is always defined.
    constexpr double limit = 9.0e18;
    return std::int64_t(std::clamp(q, -limit, limit));
}

std::string count(double value, double unit) { return std::to_string(wholeQuotient(value, unit)); }

// The device's calendar in its time zone; null when ICU cannot make one.
std::unique_ptr<icu::GregorianCalendar> currentCalendar() {
    // The zone is released into the calendar's constructor, which adopts it under ICU's ownership
    // rule; the unique_ptr only holds it until then.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(fnd::Dates::timeZone())));
    auto calendar = std::make_unique<icu::GregorianCalendar>(
        zone.release(), icu::Locale(DateFormatterCategory::deviceLocale().c_str()), status);
    if (U_FAILURE(status)) return nullptr;
    return calendar;
}

// Builds a new calendar on every call; any ICU failure, in building it or reading the field, gives
// 0, so month() then reports 1.
int field(double date, UCalendarDateFields which) {
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = currentCalendar();
    if (!calendar) return 0;
    calendar->setTime(DateCategory::clampDate(date) * 1000.0, status);
    const int value = calendar->get(which, status);
    return U_FAILURE(status) ? 0 : value;
}

double offsetNow(double seconds) { return fnd::now() + seconds; }

}  // namespace

double DateCategory::clampDate(double date) {
    // NaN becomes 0, the epoch; infinities and far values are pinned to kEarliest or kLatest by
    // the clamp.
    if (std::isnan(date)) return 0;
    return std::clamp(date, kEarliest, kLatest);
}

double DateCategory::dateWithTimeIntervalInMilliSecondSince1970(double timeInterval) {
    if (std::isnan(timeInterval)) return 0;
    // Example: 1,700,000,000,000 is above the threshold, so it is read as milliseconds and becomes
    // 1,700,000,000 s; 1,700,000,000 itself stays seconds.
    const double seconds = timeInterval > kMillisecondThreshold ? timeInterval / 1000.0 : timeInterval;
    return clampDate(seconds);
}

std::string DateCategory::formattedTimeFromTimeInterval(std::int64_t timeInterval) {
    return formattedTime(dateWithTimeIntervalInMilliSecondSince1970(double(timeInterval)));
}

std::string DateCategory::formattedTime(double date) { return formattedTime(date, fnd::now()); }

std::string DateCategory::formattedTime(double date, double now) {
    date = clampDate(date);
    const double startOfToday = fnd::Dates::startOfDay(clampDate(now));
    // Whole hours from the start of today, truncated toward zero: 09:30 today gives 9 and 23:00
    // yesterday gives -1; values past the bands below fall to the full date pattern.
    const double h = std::trunc((date - startOfToday) / kHour);
    std::string pattern;
    // On a 24-hour clock every hour of today shares "HH:mm"; the 12-hour branch splits today into
    // four bands (0-6, 7-11, 12-17, 18-24), each with its own localized pattern.
    if (!DateFormatterCategory::deviceUses12HourClock()) {
        if (h >= 0 && h <= 24) pattern = "HH:mm";
        else if (h >= -24 && h <= -1) pattern = text("NSDateCategory.text8");
        else pattern = "yyyy-MM-dd HH:mm";
    } else {
        if (h >= 0 && h <= 6) pattern = text("NSDateCategory.text9");
        else if (h >= 7 && h <= 11) pattern = text("NSDateCategory.text10");
        else if (h >= 12 && h <= 17) pattern = text("NSDateCategory.text11");
        else if (h >= 18 && h <= 24) pattern = text("NSDateCategory.text12");
        else if (h >= -24 && h <= -1) pattern = text("NSDateCategory.text13");
        else pattern = "yyyy-MM-dd HH:mm";
    }
    return format(date, pattern);
}

double DateCategory::timeIntervalSince1970InMilliSecond(double date) { return date * 1000.0; }

std::string DateCategory::timeIntervalDescription(double date) {
    // Positive for past dates; a future date gives a negative span and so the first text.
    const double s = fnd::now() - clampDate(date);
    // Counts go to the texts as whole numbers, as formattedDateDescription passes them.
    if (s < kMinute) return text("NSDateCategory.text1");
    if (s < kHour) return ChatStrings::formatOne(text("NSDateCategory.text2"), count(s, kMinute));
    // Example: 2 h 10 min ago is s = 7800, past the minute test; 7800 / 3600 truncates to 2, which
    // fills text3.
    if (s < kDay) return ChatStrings::formatOne(text("NSDateCategory.text3"), count(s, kHour));
    // 2592000 s is 30 days and 31536000 s is 365 days; between them the date itself is formatted
    // with text5 as its pattern.
    if (s < 2592000) return ChatStrings::formatOne(text("NSDateCategory.text4"), count(s, kDay));
    if (s < 31536000) return format(date, text("NSDateCategory.text5"));
    return ChatStrings::formatOne(text("NSDateCategory.text6"), count(s, 31536000));
}

std::string DateCategory::minuteDescription(double date) {
    date = clampDate(date);
    // Days are compared as their "yyyy-MM-dd" texts in the device zone, and those texts are parsed
    // back to give each day's start; a failed parse counts as 0.
    const auto dayFormatter = DateFormatterCategory::dateFormatterWithFormat("yyyy-MM-dd");
    const auto theDay = dayFormatter.stringFromDate(date);
    const auto today = dayFormatter.stringFromDate(fnd::now());
    if (theDay == today) return format(date, "ah:mm");
    const auto dayStart = dayFormatter.dateFromString(theDay);
    const auto todayStart = dayFormatter.dateFromString(today);
    const double d = todayStart.value_or(0) - dayStart.value_or(0);
    // Only a gap of exactly one fixed day gets the yesterday text; any other gap under a week,
    // including a future day, shows the weekday name.
    if (d == kDay) return ChatStrings::formatOne(text("NSDateCategory.text7"), format(date, "ah:mm"));
    if (d < kWeek) return format(date, "EEEE ah:mm");
    return format(date, "yyyy-MM-dd ah:mm");
}

std::string DateCategory::formattedDateDescription(double date) {
    date = clampDate(date);
    // Whole seconds, so the bounds below are inclusive: 59 s is still the first text and 60 s
    // gives "1" minute.
    const double s = std::trunc(fnd::now() - date);
    if (s <= 59) return text("NSDateCategory.text1");
    if (s <= 3599) return ChatStrings::formatOne(text("NSDateCategory.text2"), count(s, kMinute));
    // Hours are given only up to 21599 s, under six hours; example: 12000 s ago truncates 12000 /
    // 3600 to 3.
    if (s <= 21599) return ChatStrings::formatOne(text("NSDateCategory.text3"), count(s, kHour));
    const auto dayFormatter = DateFormatterCategory::dateFormatterWithFormat("yyyy-MM-dd");
    const auto theDay = dayFormatter.stringFromDate(date);
    const auto today = dayFormatter.stringFromDate(fnd::now());
    // Older than six hours but on the same calendar day: the text takes the 24-hour clock time.
    if (theDay == today) return ChatStrings::formatOne(text("NSDateCategory.text14"), format(date, "HH:mm"));
    const double d = fnd::Dates::startOfDay(fnd::now()) - fnd::Dates::startOfDay(date);
    if (d == kDay) return ChatStrings::formatOne(text("NSDateCategory.text7"), format(date, "HH:mm"));
    return format(date, "yyyy-MM-dd HH:mm");
}

// These offsets from now add fixed seconds and do not clamp; across a clock change the wall-clock
// time moves by the shift.
double DateCategory::dateWithDaysFromNow(std::int64_t days) { return offsetNow(double(days) * kDay); }
double DateCategory::dateWithDaysBeforeNow(std::int64_t days) { return offsetNow(-double(days) * kDay); }
double DateCategory::dateTomorrow() { return offsetNow(kDay); }
double DateCategory::dateYesterday() { return offsetNow(-kDay); }
double DateCategory::dateWithHoursFromNow(std::int64_t hours) { return offsetNow(double(hours) * kHour); }
double DateCategory::dateWithHoursBeforeNow(std::int64_t hours) { return offsetNow(-double(hours) * kHour); }
double DateCategory::dateWithMinutesFromNow(std::int64_t minutes) { return offsetNow(double(minutes) * kMinute); }
double DateCategory::dateWithMinutesBeforeNow(std::int64_t minutes) { return offsetNow(-double(minutes) * kMinute); }

bool DateCategory::isEqualToDateIgnoringTime(double date, double other) {
    const auto a = fnd::Dates::components(clampDate(date));
    const auto b = fnd::Dates::components(clampDate(other));
    return a.year == b.year && a.month == b.month && a.day == b.day;
}
bool DateCategory::isToday(double date) { return isEqualToDateIgnoringTime(date, fnd::now()); }
bool DateCategory::isTomorrow(double date) { return isEqualToDateIgnoringTime(date, offsetNow(kDay)); }
bool DateCategory::isYesterday(double date) { return isEqualToDateIgnoringTime(date, offsetNow(-kDay)); }

bool DateCategory::isSameWeekAsDate(double date, double other) {
    // A week number repeats every year, so the dates must also lie under seven days apart: week 3
    // of one year and week 3 of the next fail the second test.
    if (week(date) != week(other)) return false;
    return std::fabs(clampDate(date) - clampDate(other)) < kWeek;
}
bool DateCategory::isThisWeek(double date) { return isSameWeekAsDate(date, fnd::now()); }
bool DateCategory::isNextWeek(double date) { return isSameWeekAsDate(date, offsetNow(kWeek)); }
bool DateCategory::isLastWeek(double date) { return isSameWeekAsDate(date, offsetNow(-kWeek)); }

bool DateCategory::isSameMonthAsDate(double date, double other) {
    return month(date) == month(other) && year(date) == year(other);
}
bool DateCategory::isThisMonth(double date) { return isSameMonthAsDate(date, fnd::now()); }
bool DateCategory::isSameYearAsDate(double date, double other) { return year(date) == year(other); }
bool DateCategory::isThisYear(double date) { return isSameYearAsDate(date, fnd::now()); }
bool DateCategory::isNextYear(double date) { return year(date) == year(fnd::now()) + 1; }
bool DateCategory::isLastYear(double date) { return year(date) + 1 == year(fnd::now()); }
// These compare raw values without clamping; a NaN makes each of these comparisons false.
bool DateCategory::isEarlierThanDate(double date, double other) { return date < other; }
bool DateCategory::isLaterThanDate(double date, double other) { return date > other; }
bool DateCategory::isInFuture(double date) { return date > fnd::now(); }
bool DateCategory::isInPast(double date) { return date < fnd::now(); }
bool DateCategory::isTypicallyWeekend(double date) {
    // ICU numbers Sunday 1 and Saturday 7; a failed lookup gives 0, which counts as a workday.
    const int w = weekday(date);
    return w == 1 || w == 7;
}
bool DateCategory::isTypicallyWorkday(double date) { return !isTypicallyWeekend(date); }

double DateCategory::dateByAddingDays(double date, std::int64_t days) { return date + double(days) * kDay; }
double DateCategory::dateBySubtractingDays(double date, std::int64_t days) { return date - double(days) * kDay; }
double DateCategory::dateByAddingHours(double date, std::int64_t hours) { return date + double(hours) * kHour; }
double DateCategory::dateBySubtractingHours(double date, std::int64_t hours) { return date - double(hours) * kHour; }
double DateCategory::dateByAddingMinutes(double date, std::int64_t minutes) { return date + double(minutes) * kMinute; }
double DateCategory::dateBySubtractingMinutes(double date, std::int64_t minutes) {
    return date - double(minutes) * kMinute;
}
double DateCategory::dateAtStartOfDay(double date) { return fnd::Dates::startOfDay(clampDate(date)); }

// Signed and truncated toward zero: with date 90 s before other, minutesAfterDate gives -1 and
// minutesBeforeDate gives 1.
std::int64_t DateCategory::minutesAfterDate(double date, double other) { return wholeQuotient(date - other, kMinute); }
std::int64_t DateCategory::minutesBeforeDate(double date, double other) { return wholeQuotient(other - date, kMinute); }
std::int64_t DateCategory::hoursAfterDate(double date, double other) { return wholeQuotient(date - other, kHour); }
std::int64_t DateCategory::hoursBeforeDate(double date, double other) { return wholeQuotient(other - date, kHour); }
std::int64_t DateCategory::daysAfterDate(double date, double other) { return wholeQuotient(date - other, kDay); }
std::int64_t DateCategory::daysBeforeDate(double date, double other) { return wholeQuotient(other - date, kDay); }
std::int64_t DateCategory::distanceInDaysToDate(double date, double other) {
    return fnd::Dates::wholeDaysBetween(clampDate(date), clampDate(other));
}

DateOffset DateCategory::componentsWithOffsetFromDate(double date, double other) {
    DateOffset offset;
    auto calendar = currentCalendar();
    if (!calendar) return offset;
    UErrorCode status = U_ZERO_ERROR;
    // The calendar starts at other; each fieldDifference below steps it on toward target.
    calendar->setTime(clampDate(other) * 1000.0, status);
    const UDate target = clampDate(date) * 1000.0;
    // fieldDifference moves the calendar on by the units it counts, so each unit counts the rest.
    const std::pair<UCalendarDateFields, int*> units[] = {
        {UCAL_YEAR, &offset.years},       {UCAL_MONTH, &offset.months},
        {UCAL_WEEK_OF_YEAR, &offset.weeks}, {UCAL_DATE, &offset.days},
        {UCAL_HOUR_OF_DAY, &offset.hours}, {UCAL_MINUTE, &offset.minutes},
        {UCAL_SECOND, &offset.seconds},   {UCAL_DAY_OF_WEEK, &offset.weekdays},
        {UCAL_DAY_OF_WEEK_IN_MONTH, &offset.weekdayOrdinals},
    };
    // Example: from the 1st of January 00:00 to the 20th of March 05:00 of one year gives 2 months
    // (to the 1st of March), 2 weeks (to the 15th), 5 days and 5 hours, all else 0.
    for (const auto& [unit, into] : units) {
        const int32_t difference = calendar->fieldDifference(target, unit, status);
        // A setTime failure reaches the first fieldDifference through status; any failure drops
        // the units already counted and returns all zeros.
        if (U_FAILURE(status)) return DateOffset{};
        *into = difference;
    }
    return offset;
}

// Rounds to the nearest hour by adding half an hour first: 10:29 reads 10 and 10:30 reads 11.
int DateCategory::nearestHour() { return hour(offsetNow(30 * kMinute)); }
int DateCategory::hour(double date) { return field(date, UCAL_HOUR_OF_DAY); }
int DateCategory::minute(double date) { return field(date, UCAL_MINUTE); }
int DateCategory::seconds(double date) { return field(date, UCAL_SECOND); }
int DateCategory::day(double date) { return field(date, UCAL_DATE); }
// ICU months start at 0, hence the +1.
int DateCategory::month(double date) { return field(date, UCAL_MONTH) + 1; }
int DateCategory::week(double date) { return field(date, UCAL_WEEK_OF_YEAR); }
int DateCategory::weekday(double date) { return field(date, UCAL_DAY_OF_WEEK); }
int DateCategory::nthWeekday(double date) { return field(date, UCAL_DAY_OF_WEEK_IN_MONTH); }
int DateCategory::year(double date) { return field(date, UCAL_YEAR); }

}  // namespace zt
