/*
 * Pins DateCategory's date arithmetic and its Chinese display texts to a fixed zone, locale and
 * clock. SetUp sets the Shanghai zone, the zh_CN locale and a manual clock at 2026-03-10 12:00
 * local time, and TearDown resets all three. Every expected text is therefore relative to that
 * "now". Dates are seconds since 1970, built by local(), which parses in the zone set at the
 * moment of the call. A test that switches zone or moves the clock must do so before building its
 * dates.
 */
#include "chat/DateCategory.h"
#include "chat/DateFormatterCategory.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using zt::DateCategory;

double local(const std::string& text) { return fnd::Dates::parse(text, "yyyy-MM-dd HH:mm:ss").value(); }

class DateCategoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::Dates::setTimeZone("Asia/Shanghai");
        zt::DateFormatterCategory::setDeviceLocale("zh_CN");
        clock_ = std::make_shared<fnd::ManualClock>(local("2026-03-10 12:00:00"));
        fnd::setClock(clock_);
    }
    void TearDown() override {
        fnd::setClock(nullptr);
        fnd::Dates::setTimeZone("");
        zt::DateFormatterCategory::setDeviceLocale("zh_CN");
    }
    std::shared_ptr<fnd::ManualClock> clock_;
};

TEST_F(DateCategoryTest, TimeStampsAreMillisecondsAboveTheThresholdAndAlwaysSane) {
    struct Case {
        double stamp;
        double date;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Stamps above 140000000000 are read as milliseconds and divided by 1000, while that value and
    // anything below it stay as seconds. So 140000000000 is unchanged, but 140000000001 becomes
    // 140000000.001. NaN becomes 0, and infinities or huge values clamp to kLatest or kEarliest.
    const std::vector<Case> cases = {
        {1700000000000.0, 1700000000.0},
        {1400000000.0, 1400000000.0},
        {140000000000.0, 140000000000.0},
        {140000000001.0, 140000000.001},
        {0, 0},
        {-5, -5},
        {std::nan(""), 0},
        {inf, DateCategory::kLatest},
        {-inf, DateCategory::kEarliest},
        {1e300, DateCategory::kLatest},
        {-1e300, DateCategory::kEarliest},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(DateCategory::dateWithTimeIntervalInMilliSecondSince1970(c.stamp), c.date) << c.stamp;
    EXPECT_EQ(fnd::Dates::format(DateCategory::dateWithTimeIntervalInMilliSecondSince1970(140000000001.0),
                                 "yyyy-MM-dd HH:mm:ss"),
              "1974-06-09 16:53:20");  // 08:53:20 UTC
    // Integer stamps of any size format without overflow.
    EXPECT_EQ(DateCategory::formattedTimeFromTimeInterval(INT64_MAX), DateCategory::formattedTime(DateCategory::kLatest));
    EXPECT_EQ(DateCategory::formattedTimeFromTimeInterval(INT64_MIN), DateCategory::formattedTime(DateCategory::kEarliest));
}

TEST_F(DateCategoryTest, TimeRowsOnATwentyFourHourClock) {
    ASSERT_FALSE(zt::DateFormatterCategory::deviceUses12HourClock());
    struct Case {
        std::string date;
        std::string text;
    };
    // The h in the comments is the whole hours from today's midnight to the date, truncated toward
    // zero. For example, 23:30 the day before is -0.5 h, so h = 0 and only the time shows. From
    // -24 to -1 the text takes the 昨天 prefix, from 0 to 24 it shows the bare time, and anything
    // further gets the full date.
    const std::vector<Case> cases = {
        {"2026-03-10 09:05:00", "09:05"},
        {"2026-03-09 23:30:00", "23:30"},             // h = 0: shown as of today
        {"2026-03-09 22:59:00", "昨天 22:59"},        // h = -1
        {"2026-03-08 23:30:00", "昨天 23:30"},        // h = -24
        {"2026-03-08 22:59:00", "2026-03-08 22:59"},  // h = -25
        {"2026-03-11 00:30:00", "00:30"},             // h = 24
        {"2026-03-11 01:00:00", "2026-03-11 01:00"},  // h = 25
        {"2025-03-10 09:05:00", "2025-03-10 09:05"},
    };
    for (const auto& c : cases) EXPECT_EQ(DateCategory::formattedTime(local(c.date)), c.text) << c.date;
    // The chat's first reference date.
    EXPECT_EQ(DateCategory::formattedTimeFromTimeInterval(0), "1970-01-01 08:00");
}

TEST_F(DateCategoryTest, TimeRowsOnATwelveHourClock) {
    zt::DateFormatterCategory::setDeviceLocale("en_US");
    ASSERT_TRUE(zt::DateFormatterCategory::deviceUses12HourClock());
    struct Case {
        std::string date;
        std::string text;
    };
    // Today's times take a period prefix by hour: 0–6 凌晨, 7–11 上午, 12–17 下午 and 18–23 晚上. The hour
    // is on a 12-hour dial, so midnight reads 12:00. Two days back falls through to the full
    // 24-hour date.
    const std::vector<Case> cases = {
        {"2026-03-10 00:00:00", "凌晨 12:00"}, {"2026-03-10 06:59:00", "凌晨 6:59"},
        {"2026-03-10 07:00:00", "上午 7:00"},  {"2026-03-10 11:59:00", "上午 11:59"},
        {"2026-03-10 12:00:00", "下午 12:00"}, {"2026-03-10 17:59:00", "下午 5:59"},
        {"2026-03-10 18:00:00", "晚上 6:00"},  {"2026-03-10 23:59:00", "晚上 11:59"},
        {"2026-03-09 20:00:00", "昨天 PM 8:00"}, {"2026-03-07 20:00:00", "2026-03-07 20:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(DateCategory::formattedTime(local(c.date)), c.text) << c.date;
}

TEST_F(DateCategoryTest, TheTurnOfTheYearKeepsTodaysPatterns) {
    clock_->setNow(local("2026-12-31 10:00:00"));
    EXPECT_EQ(DateCategory::formattedTime(local("2026-12-31 08:00:00")), "08:00");
    clock_->setNow(local("2027-01-01 10:00:00"));
    EXPECT_EQ(DateCategory::formattedTime(local("2027-01-01 00:10:00")), "00:10");
    EXPECT_EQ(DateCategory::formattedTime(local("2026-12-31 12:00:00")), "昨天 12:00");
}

TEST_F(DateCategoryTest, AgeTexts) {
    const double now = fnd::now();
    // Anything under 60 seconds reads 刚刚. Minutes and hours are floored, so 21599 s, which is 5.99
    // hours, reads 5.
    EXPECT_EQ(DateCategory::formattedDateDescription(now - 59), "刚刚");
    EXPECT_EQ(DateCategory::formattedDateDescription(now - 60), "1分钟前");
    EXPECT_EQ(DateCategory::formattedDateDescription(now - 3599), "59分钟前");
    EXPECT_EQ(DateCategory::formattedDateDescription(now - 21599), "5小时前");
    // Seven hours back the text changes from an hour count to 今天 with the time.
    EXPECT_EQ(DateCategory::formattedDateDescription(local("2026-03-10 05:00:00")), "今天 05:00");
    EXPECT_EQ(DateCategory::formattedDateDescription(local("2026-03-09 05:00:00")), "昨天 05:00");
    EXPECT_EQ(DateCategory::formattedDateDescription(local("2026-03-01 05:00:00")), "2026-03-01 05:00");
    // A future date reads 刚刚. 150 s is floored to 2 minutes, and a year counts as 31536000 s.
    EXPECT_EQ(DateCategory::timeIntervalDescription(now + 100), "刚刚");
    EXPECT_EQ(DateCategory::timeIntervalDescription(now - 150), "2分钟前");
    EXPECT_EQ(DateCategory::timeIntervalDescription(now - 3 * 86400.0), "3天前");
    EXPECT_EQ(DateCategory::timeIntervalDescription(now - 2 * 31536000.0), "2年前");
    // The date four days back shows its weekday, and the date a month back shows the full date.
    EXPECT_EQ(DateCategory::minuteDescription(local("2026-03-10 09:05:00")), "上午9:05");
    EXPECT_EQ(DateCategory::minuteDescription(local("2026-03-09 21:05:00")), "昨天 下午9:05");
    EXPECT_EQ(DateCategory::minuteDescription(local("2026-03-06 09:05:00")), "星期五 上午9:05");
    EXPECT_EQ(DateCategory::minuteDescription(local("2026-02-06 09:05:00")), "2026-02-06 上午9:05");
}

TEST_F(DateCategoryTest, YesterdayAcrossAChangeOfDaylightSavingTimeIsAWeekdayText) {
    // The zone is switched before any local() call, so the dates below are New York wall times.
    fnd::Dates::setTimeZone("America/New_York");
    clock_->setNow(local("2026-03-09 12:00:00"));  // the day after the clocks went forward
    EXPECT_EQ(DateCategory::minuteDescription(local("2026-03-08 10:00:00")), "星期日 上午10:00");
    clock_->setNow(local("2026-11-02 12:00:00"));  // the day after they went back
    EXPECT_EQ(DateCategory::minuteDescription(local("2026-11-01 10:00:00")), "星期日 上午10:00");
    clock_->setNow(local("2026-03-11 12:00:00"));
    EXPECT_EQ(DateCategory::minuteDescription(local("2026-03-10 10:00:00")), "昨天 上午10:00");
}

TEST_F(DateCategoryTest, ComparisonsAndComponents) {
    const double d = local("2026-03-10 09:05:07");
    // Both comparisons are strict: a date is neither earlier nor later than itself.
    EXPECT_FALSE(DateCategory::isEarlierThanDate(d, d));
    EXPECT_FALSE(DateCategory::isLaterThanDate(d, d));
    EXPECT_TRUE(DateCategory::isToday(d));
    EXPECT_TRUE(DateCategory::isYesterday(local("2026-03-09 23:59:59")));
    // 364 days is exactly 52 weeks, so d + 364 falls on the same weekday but in a different week.
    EXPECT_FALSE(DateCategory::isSameWeekAsDate(d, DateCategory::dateByAddingDays(d, 364)));
    EXPECT_TRUE(DateCategory::isSameWeekAsDate(d, local("2026-03-11 09:00:00")));
    EXPECT_EQ(DateCategory::hour(d), 9);
    EXPECT_EQ(DateCategory::minute(d), 5);
    EXPECT_EQ(DateCategory::seconds(d), 7);
    EXPECT_EQ(DateCategory::month(d), 3);
    EXPECT_EQ(DateCategory::year(d), 2026);
    EXPECT_EQ(DateCategory::weekday(d), 3);  // Tuesday
    EXPECT_TRUE(DateCategory::isTypicallyWorkday(d));
    // Differences truncate toward zero, so 119 s, which is 1.98 minutes, gives 1. hoursBeforeDate
    // gives -2 because the other date is two hours earlier.
    EXPECT_EQ(DateCategory::minutesAfterDate(d, d - 119), 1);
    EXPECT_EQ(DateCategory::hoursBeforeDate(d, d - 7200), -2);
    EXPECT_EQ(DateCategory::dateAtStartOfDay(d), local("2026-03-10 00:00:00"));
    // From 09:05 on the 10th to 01:00 on the 12th is 39 h 55 min, which is one whole day.
    EXPECT_EQ(DateCategory::distanceInDaysToDate(d, local("2026-03-12 01:00:00")), 1);
}

TEST_F(DateCategoryTest, TheCalendarOffsetCountsTheLargerUnitsFirst) {
    struct Case {
        const char* from;
        const char* to;
        zt::DateOffset offset;
    };
    // Units are filled from the largest down, each from what the larger ones leave. In the third
    // case, 1 month on from 2026-02-28 reaches 2026-03-28. The 13 days from there to 04-10 give 1
    // week and 6 days, and 10:00 to 12:30:45 gives the hours, minutes and seconds.
    const Case cases[] = {
        {"2026-03-10 09:05:07", "2026-03-10 09:05:07", {}},
        // A month from the 31st of January ends on the last of February.
        {"2026-01-31 00:00:00", "2026-02-28 00:00:00", {0, 1, 0, 0, 0, 0, 0, 0, 0}},
        // Two years from the 29th of February reach the 28th, from which the rest is counted.
        {"2024-02-29 10:00:00", "2026-04-10 12:30:45", {2, 1, 1, 6, 2, 30, 45, 0, 0}},
        // Backwards in time every unit is negative.
        {"2026-03-10 12:00:00", "2026-03-08 11:59:00", {0, 0, 0, -2, 0, -1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // The target date is passed first and the start date second.
        const zt::DateOffset got = DateCategory::componentsWithOffsetFromDate(local(c.to), local(c.from));
        EXPECT_EQ(got, c.offset) << c.from << " -> " << c.to << ": " << got.years << "y " << got.months << "m "
                                 << got.weeks << "w " << got.days << "d " << got.hours << "h " << got.minutes
                                 << "min " << got.seconds << "s";
    }
}

}  // namespace
