/*
 * Tests the Dates helpers, which format, parse and split times given as seconds since the Unix
 * epoch in one time zone shared by every thread. Each fixture test picks its zone with useZone,
 * and TearDown goes back to the default, so the expected results follow from zone offsets rather
 * than from the machine's settings. Parameterized tables cover format patterns with locales,
 * strict parsing and the carrying of out-of-range components. Other tests check startOfDay and
 * wholeDaysBetween across a daylight-saving change, values that are not finite, and use of the
 * zone from several threads.
 */
#include "platform/foundation/Dates.h"

#include "platform/foundation/Text.h"

#include "tests/platform/foundation/support/Shown.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using fnd::DateComponents;
using fnd::Dates;

namespace {

using testsupport::shown;

constexpr double kHour = 3600;
constexpr double kDay = 86400;
constexpr double kMarch1st2024Utc = 1709251200;  // 2024-03-01 00:00:00 UTC, a Friday

// Each test chooses its zone; the default is restored afterwards.
class DatesTest : public testing::Test {
protected:
    // The zone name goes into the failure message, so an unknown zone is reported by name.
    void useZone(const char* zone) { ASSERT_TRUE(Dates::setTimeZone(zone)) << zone; }
    void TearDown() override { Dates::setTimeZone(""); }
};

struct PatternCase {
    std::string pattern;
    std::string locale;
    std::string expected;
};

// gtest finds this overload by argument lookup and uses it to label a failing parameter case.
void PrintTo(const PatternCase& c, std::ostream* os) { *os << shown(c.pattern) << " " << c.locale; }

class DatePatterns : public DatesTest, public testing::WithParamInterface<PatternCase> {};

TEST_P(DatePatterns, FormatInTheDeviceZone) {
    useZone("Asia/Shanghai");
    const auto& c = GetParam();
    // 1.5 hours and 7 seconds after midnight UTC is 01:30:07 UTC, and Shanghai's offset of eight
    // hours gives the local time.
    const double morning = kMarch1st2024Utc + 1.5 * kHour + 7;  // 09:30:07 in Shanghai
    EXPECT_EQ(Dates::format(morning, c.pattern, c.locale), c.expected);
}

// EEEE is the full weekday name and a the morning or afternoon marker. The locale changes only
// those words; digits and separators come out the same in en_US_POSIX and zh_CN.
INSTANTIATE_TEST_SUITE_P(Table, DatePatterns, testing::Values(
    PatternCase{"yyyy-MM-dd", "en_US_POSIX", "2024-03-01"},
    PatternCase{"yyyy-MM-dd HH:mm:ss", "en_US_POSIX", "2024-03-01 09:30:07"},
    PatternCase{"yyyy/MM/dd HH:mm:ss", "en_US_POSIX", "2024/03/01 09:30:07"},
    PatternCase{"yyyyMMdd", "en_US_POSIX", "20240301"},
    PatternCase{"yyyy-MM-ddHH-mm-ss", "en_US_POSIX", "2024-03-0109-30-07"},
    PatternCase{"yyyy.MM.dd", "en_US_POSIX", "2024.03.01"},
    PatternCase{"HH:mm", "en_US_POSIX", "09:30"},
    PatternCase{"MM-dd", "en_US_POSIX", "03-01"},
    PatternCase{"EEEE ah:mm", "en_US_POSIX", "Friday AM9:30"},
    PatternCase{"EEEE ah:mm", "zh_CN", "星期五 上午9:30"},
    PatternCase{"yyyy-MM-dd", "zh_CN", "2024-03-01"}));

TEST_F(DatesTest, ChineseAfternoonAndWeekdayNames) {
    useZone("Asia/Shanghai");
    // 07:05 UTC plus eight hours is 15:05, which h shows on the 12-hour clock as 3 after the
    // afternoon marker.
    const double afternoon = kMarch1st2024Utc + 7 * kHour + 5 * 60;  // Friday 15:05 in Shanghai
    EXPECT_EQ(Dates::format(afternoon, "EEEE ah:mm", Dates::kChineseLocale), "星期五 下午3:05");
    EXPECT_EQ(Dates::format(afternoon + 2 * kDay, "EEEE", Dates::kChineseLocale), "星期日");
}

TEST_F(DatesTest, UnixZeroIsTheLastDayOf1969WestOfUtc) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Asia/Shanghai", "1970-01-01 08:00"},
        {"UTC", "1970-01-01 00:00"},
        {"America/New_York", "1969-12-31 19:00"},
    };
    for (const auto& [zone, expected] : cases) {
        useZone(zone);
        // With no locale argument the output still follows the zone. New York is five hours behind
        // UTC, so time 0 falls on the previous evening.
        EXPECT_EQ(Dates::format(0, "yyyy-MM-dd HH:mm"), expected) << zone;
    }
}

// parse reads the text as local time in the current zone. Shanghai's midnight comes 8 hours before
// UTC midnight, and New York's, still on standard time on 1 March, comes 5 hours after it.
// Formatting the result in the same zone gives the text back.
TEST_F(DatesTest, ParseRoundTripsAndDependsOnTheZone) {
    const std::vector<std::pair<const char*, double>> cases = {
        {"Asia/Shanghai", kMarch1st2024Utc - 8 * kHour},
        {"America/New_York", kMarch1st2024Utc + 5 * kHour},
    };
    for (const auto& [zone, expected] : cases) {
        useZone(zone);
        const auto parsed = Dates::parse("2024-03-01 00:00:00", "yyyy-MM-dd HH:mm:ss");
        ASSERT_TRUE(parsed) << zone;
        EXPECT_EQ(*parsed, expected) << zone;
        EXPECT_EQ(Dates::format(*parsed, "yyyy-MM-dd HH:mm:ss"), "2024-03-01 00:00:00") << zone;
        EXPECT_EQ(Dates::parse("20240301", "yyyyMMdd"), expected) << zone;
    }
}

struct StrictCase {
    std::string text;
    std::string pattern;
    bool parses;
};

void PrintTo(const StrictCase& c, std::ostream* os) { *os << shown(c.text) << " as " << shown(c.pattern); }

class StrictParsing : public DatesTest, public testing::WithParamInterface<StrictCase> {};

// The table shows parse refusing dates that do not exist, any extra or missing character, signs
// and wrong separators. Single-digit fields such as 2024-1-1 are accepted, yet seven digits are
// refused for yyyyMMdd.
TEST_P(StrictParsing, AcceptsOnlyRealDatesThatFillTheText) {
    useZone("Asia/Shanghai");
    const auto& c = GetParam();
    EXPECT_EQ(Dates::parse(c.text, c.pattern).has_value(), c.parses) << c.text << " / " << c.pattern;
}

INSTANTIATE_TEST_SUITE_P(Table, StrictParsing, testing::Values(
    StrictCase{"2024-02-29", "yyyy-MM-dd", true},
    StrictCase{"2024-02-30", "yyyy-MM-dd", false},
    StrictCase{"", "yyyyMMdd", false},
    StrictCase{"2023-02-29", "yyyy-MM-dd", false},
    StrictCase{"2024-13-01", "yyyy-MM-dd", false},
    StrictCase{"2024-00-10", "yyyy-MM-dd", false},
    StrictCase{"2024-01-01x", "yyyy-MM-dd", false},
    StrictCase{"2024-01-01 ", "yyyy-MM-dd", false},
    StrictCase{" 2024-01-01", "yyyy-MM-dd", false},
    StrictCase{"2024 -01-01", "yyyy-MM-dd", false},
    StrictCase{"2024-01--1", "yyyy-MM-dd", false},
    StrictCase{"+2024-01-01", "yyyy-MM-dd", false},
    StrictCase{"2024-1-1", "yyyy-MM-dd", true},
    StrictCase{"2024/01/01", "yyyy-MM-dd", false},
    StrictCase{"", "yyyy-MM-dd", false},
    StrictCase{"2024-01-01", "yyyy-MM-dd HH:mm:ss", false},
    StrictCase{"1990-1-5 12:01:01", "yyyy-MM-dd HH:mm:ss", true},  // digits without leading zeros
    StrictCase{"1990-2-30 12:01:01", "yyyy-MM-dd HH:mm:ss", false},
    StrictCase{"2024-01-01 24:00:00", "yyyy-MM-dd HH:mm:ss", false},
    StrictCase{"2024-01-01 23:59:60", "yyyy-MM-dd HH:mm:ss", false},
    StrictCase{"20240230", "yyyyMMdd", false},
    StrictCase{"2024031", "yyyyMMdd", false},
    StrictCase{"2024.03.05", "yyyy.MM.dd", true}));

// components numbers weekdays from 1 for Sunday to 7 for Saturday. 1 March 00:00 UTC plus two days
// and two hours is 3 March 02:00 UTC, which is 10:00 on Sunday in Shanghai.
TEST_F(DatesTest, ComponentsNumberWeekdaysFromSunday) {
    useZone("Asia/Shanghai");
    const double sundayMorning = kMarch1st2024Utc + 2 * kDay + 2 * kHour;  // Sunday 10:00 in Shanghai
    const auto c = Dates::components(sundayMorning);
    EXPECT_EQ(c.year, 2024);
    EXPECT_EQ(c.month, 3);
    EXPECT_EQ(c.day, 3);
    EXPECT_EQ(c.hour, 10);
    EXPECT_EQ(c.minute, 0);
    EXPECT_EQ(c.weekday, 1);
    EXPECT_EQ(Dates::components(sundayMorning + kDay).weekday, 2);
    EXPECT_EQ(Dates::components(sundayMorning - kDay).weekday, 7);

    // 02:00 UTC minus five hours is 21:00 on 2 March.
    useZone("America/New_York");  // the same moment is Saturday evening there
    EXPECT_EQ(Dates::components(sundayMorning).weekday, 7);
    EXPECT_EQ(Dates::components(sundayMorning).day, 2);
}

struct CarryCase {
    DateComponents components;
    std::string expected;
};

void PrintTo(const CarryCase& c, std::ostream* os) { *os << c.components.year << "-" << c.components.month << "-" << c.components.day; }

class CarryOver : public DatesTest, public testing::WithParamInterface<CarryCase> {};

// fromComponents lets fields overflow into their neighbours. Day 31 of February 2023 is 3 days
// past its 28th, giving 3 March, and in 2024 it is 2 days past the 29th. Month 0 becomes December
// of the previous year, and day 0 becomes the last day of the previous month. Fields a case leaves
// out come out as midnight.
TEST_P(CarryOver, DaysAndMonthsOutOfRangeCarryIntoTheNext) {
    useZone("Asia/Shanghai");
    const auto& c = GetParam();
    EXPECT_EQ(Dates::format(Dates::fromComponents(c.components), "yyyy-MM-dd HH:mm:ss"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, CarryOver, testing::Values(
    CarryCase{{2023, 2, 31}, "2023-03-03 00:00:00"},  // 31 March one month back, not a leap year
    CarryCase{{2024, 2, 31}, "2024-03-02 00:00:00"},  // and in a leap year
    CarryCase{{2024, 0, 15}, "2023-12-15 00:00:00"},
    CarryCase{{2024, 13, 1}, "2025-01-01 00:00:00"},
    CarryCase{{2024, 3, 0}, "2024-02-29 00:00:00"},
    CarryCase{{2024, 12, 31, 23, 59, 60}, "2025-01-01 00:00:00"},
    CarryCase{{2024, 3, 5, 9, 30, 7}, "2024-03-05 09:30:07"}));

TEST_F(DatesTest, StartOfDayAndWholeDaysInTheZone) {
    useZone("Asia/Shanghai");
    const double morning = kMarch1st2024Utc + 1.5 * kHour;  // 09:30 in Shanghai
    // The local midnight in Shanghai is 16:00 UTC on the previous day.
    EXPECT_EQ(Dates::startOfDay(morning), kMarch1st2024Utc - 8 * kHour);
    // Whole days are counted on the local clock and truncated toward zero. 47 hours after 09:30 is
    // 08:30 two dates later, which is one whole day, while 48 hours is two, and the reverse order
    // gives -1.
    EXPECT_EQ(Dates::wholeDaysBetween(morning, morning + 47 * kHour), 1);
    EXPECT_EQ(Dates::wholeDaysBetween(morning, morning + 48 * kHour), 2);
    EXPECT_EQ(Dates::wholeDaysBetween(morning + 47 * kHour, morning), -1);
    EXPECT_EQ(Dates::wholeDaysBetween(morning, morning), 0);

    // 23:30 and 00:30 the next day: no whole day, but one calendar day between their starts.
    const double lateEvening = Dates::startOfDay(morning) + 23.5 * kHour;
    EXPECT_EQ(Dates::wholeDaysBetween(lateEvening, lateEvening + kHour), 0);
    EXPECT_EQ(Dates::wholeDaysBetween(Dates::startOfDay(lateEvening), Dates::startOfDay(lateEvening + kHour)), 1);
}

// The two local midnights are only 47 hours apart because the clocks skip an hour on Sunday, yet
// they count as two whole days. One minute before Monday's midnight still belongs to Sunday.
TEST_F(DatesTest, DaysAcrossADaylightSavingChangeCountAsDays) {
    useZone("America/New_York");  // clocks went forward on 2024-03-10
    const auto saturday = Dates::parse("2024-03-09", "yyyy-MM-dd");
    const auto monday = Dates::parse("2024-03-11", "yyyy-MM-dd");
    ASSERT_TRUE(saturday && monday);
    EXPECT_EQ(*monday - *saturday, 47 * kHour);
    EXPECT_EQ(Dates::wholeDaysBetween(*saturday, *monday), 2);
    EXPECT_EQ(Dates::startOfDay(*monday - 60), Dates::parse("2024-03-10", "yyyy-MM-dd"));
}

// A failed setTimeZone returns false and keeps the previous zone, as the unchanged 08:00 for time
// 0 shows.
TEST_F(DatesTest, UnknownZoneChangesNothing) {
    useZone("Asia/Shanghai");
    EXPECT_FALSE(Dates::setTimeZone("Mars/Olympus_Mons"));
    EXPECT_EQ(Dates::timeZone(), "Asia/Shanghai");
    EXPECT_EQ(Dates::format(0, "HH:mm"), "08:00");
}

// NaN and infinity give an empty string, weekday 0 (outside the 1 to 7 of real days) and zero days
// instead of a date.
TEST_F(DatesTest, TimesThatAreNotNumbersGiveNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(Dates::format(nan, "yyyy-MM-dd"), "");
    EXPECT_EQ(Dates::format(inf, "yyyy-MM-dd"), "");
    EXPECT_EQ(Dates::components(inf).weekday, 0);
    EXPECT_EQ(Dates::wholeDaysBetween(nan, 0), 0);
}

TEST_F(DatesTest, ZoneChosenOnOneThreadIsUsedOnOthers) {
    useZone("America/New_York");
    std::string seen;
    std::thread([&] { seen = Dates::format(0, "yyyy-MM-dd"); }).join();
    EXPECT_EQ(seen, "1969-12-31");
}

// Four threads each check 500 consecutive days, and t * 500 + i keeps all 2000 days distinct. Each
// formatted text must parse back to the same time and show 09:30. Failures go into an atomic
// counter because the threads add to it concurrently.
TEST_F(DatesTest, ThreadsFormatAndParseConcurrently) {
    useZone("Asia/Shanghai");
    const double morning = kMarch1st2024Utc + 1.5 * kHour + 7;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                const double when = morning + (t * 500 + i) * kDay;
                const auto text = Dates::format(when, "yyyy-MM-dd HH:mm:ss");
                if (Dates::parse(text, "yyyy-MM-dd HH:mm:ss") != when) ++wrong;
                if (Dates::format(when, "HH:mm") != "09:30") ++wrong;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
