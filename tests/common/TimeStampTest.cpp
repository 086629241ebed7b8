/*
 * Tests the TimeStamp string helpers against a ManualClock installed as the process clock, so
 * helpers that read "now" see one fixed moment. at and text convert between seconds and the
 * "yyyy-MM-dd HH:mm:ss" pattern. Most inputs are built relative to the clock, so the expected
 * strings never depend on the real time. TearDown passes nullptr to setClock so the manual clock
 * is not left installed for later tests.
 */
#include "common/TimeStamp.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dates.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using zt::TimeStamp;

namespace {

// Seconds per minute, hour and day, used to build the offsets in the cases.
constexpr double kMinute = 60;
constexpr double kHour = 3600;
constexpr double kDay = 86400;

// The tests run in Asia/Shanghai (tests/TestMain.cpp).
class TimeStampTest : public testing::Test {
protected:
    void SetUp() override { fnd::setClock(clock); }
    void TearDown() override { fnd::setClock(nullptr); }

    static double at(const char* text) { return *fnd::Dates::parse(text, "yyyy-MM-dd HH:mm:ss"); }
    static std::string text(double date) { return fnd::Dates::format(date, "yyyy-MM-dd HH:mm:ss"); }

    // The member initialiser runs before SetUp, so the clock already shows noon of the fixed day
    // when it is installed.
    std::shared_ptr<fnd::ManualClock> clock = std::make_shared<fnd::ManualClock>(at("2026-03-10 12:00:00"));
};

// Differences truncate toward zero: 47 hours gives 1 day rather than 2, and 5.5 hours gives 5
// hours. The sign follows the order of the two arguments. Fractional seconds are still accepted,
// while text missing the time part gives an empty string.
TEST_F(TimeStampTest, CompareTwoDatesGivesWholeDaysOrElseWholeHours) {
    const struct {
        const char* start;
        const char* end;
        const char* result;
    } cases[] = {
        {"2026-01-01 00:00:00", "2026-01-02 23:00:00", "1"},  // 47 hours
        {"2026-01-01 08:00:00", "2026-01-01 13:30:00", "5"},
        {"2026-01-01 08:00:00.999", "2026-01-01 13:30:00.1", "5"},
        {"2026-01-01 08:00:00", "2026-01-01 08:00:00", "0"},
        {"2026-01-02 23:00:00", "2026-01-01 00:00:00", "-1"},
        {"2026-01-01 13:30:00", "2026-01-01 08:00:00", "-5"},
        {"2026-01-01", "2026-01-02 00:00:00", ""},  // not a date of the pattern
        {"", "2026-01-02 00:00:00", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeStamp::CompareTwoTimeDateToTheDate(c.start, c.end), c.result) << c.start << " / " << c.end;
    }
}

// Under an hour gives minutes, between an hour and a day gives hours, and up to 365 days gives
// days. Above that gives whole years of 365 days, so 800 days gives 2. Exactly one hour, exactly
// one day, future times and unparseable text all give an empty string.
TEST_F(TimeStampTest, PastTimeSinceNow) {
    const struct {
        double ago;
        const char* result;
    } cases[] = {
        {0, "0分钟前"},
        {30 * kMinute, "30分钟前"},
        {90 * kMinute, "1小时前"},
        {kHour, ""},  // exactly an hour: neither under nor over
        {23.9 * kHour, "23小时前"},
        {kDay, ""},
        {3.5 * kDay, "3天前"},
        {365 * kDay, "365天前"},
        {400 * kDay, "1年前"},
        {800 * kDay, "2年前"},
        {-2 * kHour, ""},  // still to come
    };
    for (const auto& c : cases) {
        // Each input is the clock time minus ago, formatted as text, so the helper measures back
        // from the fixed clock.
        EXPECT_EQ(TimeStamp::pastTimeIntervalSinceNow(text(clock->now() - c.ago)), c.result) << c.ago;
    }
    EXPECT_EQ(TimeStamp::pastTimeIntervalSinceNow("not a date"), "");
}

// Only the dotted day form is read; the hyphenated one gives an empty string. Whole days, hours or
// minutes remain. Exact one-day and one-hour gaps and a passed deadline give an empty string.
TEST_F(TimeStampTest, FutureTimeUntilADeadlineDay) {
    // The deadline is the start of 2026-03-14 (Shanghai); the clock is set before it.
    const double deadline = at("2026-03-14 00:00:00");
    const struct {
        double before;
        const char* result;
    } cases[] = {
        {3.5 * kDay, "剩余3天"},
        {kDay, ""},
        {5.5 * kHour, "剩余5小时"},
        {kHour, ""},
        {30 * kMinute, "剩余30分"},
        {-kMinute, ""},  // passed
    };
    for (const auto& c : cases) {
        // The clock is moved for each case, so every result is measured from deadline minus
        // before.
        clock->setNow(deadline - c.before);
        EXPECT_EQ(TimeStamp::futureTimeIntervalSinceNow("2026.03.14"), c.result) << c.before;
    }
    EXPECT_EQ(TimeStamp::futureTimeIntervalSinceNow("2026-03-14"), "");
}

TEST_F(TimeStampTest, CurrentTimeAndOrderOfTwoDates) {
    // getCurrentTime formats the manual clock's time with the full pattern.
    EXPECT_EQ(TimeStamp::getCurrentTime(), "2026-03-10 12:00:00");

    const struct {
        const char* first;
        const char* second;
        int result;
    } cases[] = {
        {"2026-03-10 12:00:00", "2026-03-10 12:00:01", 1},
        {"2026-03-10 12:00:01", "2026-03-10 12:00:00", -1},
        {"2026-03-10 12:00:00", "2026-03-10 12:00:00", 0},
        {"2026-03-10", "2026-03-11 12:00:00", 0},
        {"2026-03-10 12:00:00", "", 0},
    };
    // 1 when the second is later, -1 when it is earlier, and 0 when they are equal or either one
    // fails to parse.
    for (const auto& c : cases) EXPECT_EQ(TimeStamp::compareDateWithDate(c.first, c.second), c.result);
}

}  // namespace
