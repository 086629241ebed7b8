/*
 * Pins ToolOperation's date, time, text and path helpers against a manual clock and the active
 * time zone. The fixture installs a ManualClock in SetUp and removes it in TearDown, also undoing
 * any zone a test set, so each test's now is exactly what setNow or setNow on the clock gives.
 * Expected instants are built with at, which parses local time in the active zone, so checks
 * follow the zone rather than fixed numbers. The text and path tests need no clock and use plain
 * TEST.
 */
#include "net/ToolOperation.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

using zt::ToolOperation;

namespace {

// Now is a manual clock; the zone is the test run's (Asia/Shanghai) unless a test changes it.
class ToolOperationDates : public ::testing::Test {
protected:
    // The helpers under test read now through fnd's clock, so it has to be installed before any
    // test body runs.
    void SetUp() override { fnd::setClock(clock); }
    void TearDown() override {
        // Undoes zones set by DayOfUnixTimeZeroDependsOnTheZone so later tests run in the run's
        // own zone.
        fnd::Dates::setTimeZone("");
        fnd::setClock(nullptr);
    }

    // A local time in the device's zone.
    static double at(const std::string& text) {
        // A parse failure records a test failure and yields 0, so one bad literal fails the test
        // while the other checks still run.
        auto parsed = fnd::Dates::parse(text, "yyyy-MM-dd HH:mm:ss");
        EXPECT_TRUE(parsed.has_value()) << text;
        return parsed.value_or(0);
    }
    void setNow(const std::string& text) { clock->setNow(at(text)); }

    // Shared with fnd through setClock; the fixture keeps its own pointer to move time.
    std::shared_ptr<fnd::ManualClock> clock = std::make_shared<fnd::ManualClock>();
};

}  // namespace

// Both directions use the local zone: the dashed input and the slashed output name the same
// instant. Any text not in dashed form, or naming an impossible day such as February 30, yields 0.
TEST_F(ToolOperationDates, UnixTimesAndDateTextsConvertBothWays) {
    const double t = at("2026-03-15 10:25:37");
    EXPECT_EQ(ToolOperation::changeSamTimeToUNIXTime("2026-03-15 10:25:37"), static_cast<std::int64_t>(t));
    EXPECT_EQ(ToolOperation::changeUNIXTimeToSamTime(static_cast<std::int64_t>(t)), "2026/03/15 10:25:37");
    EXPECT_EQ(ToolOperation::changeUNIXTimeToSamTimeSample(static_cast<std::int64_t>(t)), "2026-03-15");

    for (const char* bad : {"", "2026/03/15 10:25:37", "2026-02-30 10:00:00", "not a date"}) {
        EXPECT_EQ(ToolOperation::changeSamTimeToUNIXTime(bad), 0) << bad;
    }
}

// Unix time 0 is midnight UTC, so zones behind UTC still show the previous day while UTC and zones
// ahead show the first. ASSERT stops the test if the system lacks a zone.
TEST_F(ToolOperationDates, DayOfUnixTimeZeroDependsOnTheZone) {
    const struct {
        const char* zone;
        const char* day;
    } cases[] = {
        {"Asia/Shanghai", "1970-01-01"},
        {"UTC", "1970-01-01"},
        {"America/New_York", "1969-12-31"},
        {"Pacific/Honolulu", "1969-12-31"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(fnd::Dates::setTimeZone(c.zone));
        EXPECT_EQ(ToolOperation::changeUNIXTimeToSamTimeSample(0), c.day) << c.zone;
    }
}

TEST_F(ToolOperationDates, NowInEveryForm) {
    // With 0.6 s past 10:25:37, the integer form gives the :37 second and the text form the :38
    // second.
    clock->setNow(at("2026-03-15 10:25:37") + 0.6);
    EXPECT_EQ(ToolOperation::CurrentUNIXTool(), static_cast<std::int64_t>(at("2026-03-15 10:25:37")));
    // Cut toward zero as an integer, rounded as text.
    EXPECT_EQ(ToolOperation::getNowUnix(), std::to_string(static_cast<std::int64_t>(at("2026-03-15 10:25:38"))));
    // The three date texts ignore the fraction and differ only in format: dashed date and time,
    // dashed date, compact digits.
    EXPECT_EQ(ToolOperation::stringOfCurrentDateTool(), "2026-03-15 10:25:37");
    EXPECT_EQ(ToolOperation::stringOfCurrentDate(), "2026-03-15");
    EXPECT_EQ(ToolOperation::getCurrentDate(), "20260315");
}

// The slashed text is the next full hour, while the integer moves to the next hour with the
// minutes zeroed but the seconds kept: 10:25:37 gives 11:00:37.
TEST_F(ToolOperationDates, NextFullHour) {
    setNow("2026-03-15 10:25:37");
    EXPECT_EQ(ToolOperation::getNextTimeSepterNowOneHour(), "2026/03/15 11:00:00");
    EXPECT_EQ(ToolOperation::getUNixTimeOFInteger(), static_cast<std::int64_t>(at("2026-03-15 11:00:37")));

    // The last hour of a year moves into the next year.
    setNow("2026-12-31 23:59:59");
    // At 23:59:59 the hour, day, month and year all roll over, and the integer form keeps the :59
    // seconds.
    EXPECT_EQ(ToolOperation::getNextTimeSepterNowOneHour(), "2027/01/01 00:00:00");
    EXPECT_EQ(ToolOperation::getUNixTimeOFInteger(), static_cast<std::int64_t>(at("2027-01-01 00:00:59")));
}

// Each day maps back to its own week's Monday at midnight, even across a month or year boundary,
// except Sunday, which maps forward to the following day.
TEST_F(ToolOperationDates, MondayOfTheWeekTreatsSundayAsTheEveOfTheNextWeek) {
    const struct {
        const char* now;
        const char* monday;
    } cases[] = {
        {"2026-03-15 12:00:00", "2026-03-16 00:00:00"},  // Sunday: the next day
        {"2026-03-16 00:00:01", "2026-03-16 00:00:00"},  // Monday just after midnight: the same day
        {"2026-03-18 23:59:59", "2026-03-16 00:00:00"},  // Wednesday
        {"2026-03-21 08:00:00", "2026-03-16 00:00:00"},  // Saturday
        {"2026-03-01 09:00:00", "2026-03-02 00:00:00"},  // Sunday at the start of a month
        {"2026-01-01 09:00:00", "2025-12-29 00:00:00"},  // Thursday whose Monday is in the year before
    };
    for (const auto& c : cases) {
        setNow(c.now);
        EXPECT_EQ(ToolOperation::MondayOfweekUNIX(), static_cast<std::int64_t>(at(c.monday))) << c.now;
    }
}

// Each date goes through five helpers that return compact yyyyMMdd text. Last-month ends follow
// the leap rules: years divisible by 400 are leap, those divisible by 100 only are not. Shifting
// the same day into a shorter month overflows: the 31st of March moved back one month lands on the
// 2nd in a leap year and the 3rd otherwise, and the 31st of January moved forward lands on the 3rd
// of March.
TEST_F(ToolOperationDates, MonthArithmetic) {
    const struct {
        const char* date;
        const char* lastMonthEnd;
        const char* lastMonthBegin;
        const char* lastMonthDay;
        const char* nextMonthDay;
        const char* monthBegin;
    } cases[] = {
        {"2024-03-31 10:00:00", "20240229", "20240201", "20240302", "20240501", "20240301"},  // leap year
        {"2025-03-31 10:00:00", "20250228", "20250201", "20250303", "20250501", "20250301"},
        {"2000-03-10 10:00:00", "20000229", "20000201", "20000210", "20000410", "20000301"},  // divisible by 400
        {"2100-03-10 10:00:00", "21000228", "21000201", "21000210", "21000410", "21000301"},  // by 100 only
        {"2026-10-15 10:00:00", "20260930", "20260901", "20260915", "20261115", "20261001"},
        {"2026-09-15 10:00:00", "20260831", "20260801", "20260815", "20261015", "20260901"},
        {"2026-01-15 10:00:00", "20251231", "20251201", "20251215", "20260215", "20260101"},
        {"2026-12-15 10:00:00", "20261130", "20261101", "20261115", "20270115", "20261201"},
        {"2025-01-31 00:00:00", "20241231", "20241201", "20241231", "20250303", "20250101"},
    };
    for (const auto& c : cases) {
        const double date = at(c.date);
        EXPECT_EQ(ToolOperation::getLastMonthEndDate(date), c.lastMonthEnd) << c.date;
        EXPECT_EQ(ToolOperation::getLastMonthBeginDate(date), c.lastMonthBegin) << c.date;
        EXPECT_EQ(ToolOperation::getLastMonthDay(date), c.lastMonthDay) << c.date;
        EXPECT_EQ(ToolOperation::getNextMonthDay(date), c.nextMonthDay) << c.date;
        EXPECT_EQ(ToolOperation::getCurrentMonthBeginDate(date), c.monthBegin) << c.date;
    }
}

// Ten days are counted in calendar days whatever the time of day, across a month start, a year
// start and a leap February.
TEST_F(ToolOperationDates, TenDaysBeforeCrossesMonthsAndYears) {
    EXPECT_EQ(ToolOperation::stringOfTenDaysBeforeDate(at("2026-03-05 00:30:00")), "2026-02-23");
    EXPECT_EQ(ToolOperation::stringOfTenDaysBeforeDate(at("2026-01-05 23:30:00")), "2025-12-26");
    EXPECT_EQ(ToolOperation::stringOfTenDaysBeforeDate(at("2024-03-10 12:00:00")), "2024-02-29");
}

// Only eight digits naming a real day give a value, at local midnight; a dashed date, an
// impossible day or a non-digit gives none.
TEST_F(ToolOperationDates, CompactDayTextBecomesMidnight) {
    EXPECT_EQ(ToolOperation::getDateWithString("20260315"), at("2026-03-15 00:00:00"));
    for (const char* bad : {"", "2026-03-15", "20260230", "2026031x"}) {
        EXPECT_FALSE(ToolOperation::getDateWithString(bad).has_value()) << bad;
    }
}

// Phone format means exactly eleven digits with a non-zero first digit; number format means one or
// more digits without a leading zero, so "0" alone fails while "7" passes.
TEST_F(ToolOperationDates, PhoneAndNumberFormats) {
    const struct {
        const char* text;
        bool phone;
        bool number;
    } cases[] = {
        {"13812345678", true, true},
        {"23812345678", true, true},   // any first digit but 0
        {"03812345678", false, false},  // leading zero
        {"1381234567", false, true},    // ten digits
        {"138123456789", false, true},  // twelve digits
        {"138 1234567", false, false},
        {" 13812345678", false, false},
        {"1381234567a", false, false},
        {"0", false, false},
        {"7", false, true},
        {"007", false, false},
        {"-5", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToolOperation::isPhoneNumberFormat(c.text), c.phone) << c.text;
        EXPECT_EQ(ToolOperation::isNumberFormat(c.text), c.number) << c.text;
    }
}

// Each span from "<" to the next ">" is removed wherever it occurs; a "<" with no later ">" and a
// lone ">" are kept.
TEST(ToolOperationText, FilterHTMLRemovesEachTagEverywhere) {
    const struct {
        const char* html;
        const char* text;
    } cases[] = {
        {"<p>众筹</p><p>房产</p>", "众筹房产"},
        {"<b>x</b> and <b>y</b>", "x and y"},
        {"<a href=\"u\">link</a>!", "link!"},
        {"no tags", "no tags"},
        {"a < b", "a < b"},      // "<" without a later ">"
        {"1 > 0", "1 > 0"},
        {"x (null)> y", "x (null)> y"},  // nothing read, nothing removed
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToolOperation::filterHTML(c.html), c.text) << c.html;
    }
}

// Returns the text before the first dot, the whole text when there is none, and nothing when the
// text starts with a dot.
TEST(ToolOperationText, StringBeforePoint) {
    EXPECT_EQ(ToolOperation::getStringBeforePoint("1250.75"), "1250");
    EXPECT_EQ(ToolOperation::getStringBeforePoint("1250"), "1250");
    EXPECT_EQ(ToolOperation::getStringBeforePoint("1.2.3"), "1");
    EXPECT_EQ(ToolOperation::getStringBeforePoint(".5"), "");
    EXPECT_EQ(ToolOperation::getStringBeforePoint(""), "");
}

// Spaces, tabs and the ideographic space U+3000 are cut at both ends, but a newline ends the cut,
// so line breaks at the edges stay; inner spaces stay too.
TEST(ToolOperationText, WhiteSpaceIsCutAtBothEndsButLineBreaksStay) {
    const ToolOperation& tool = ToolOperation::shareTool();
    EXPECT_EQ(tool.getStringWithoutWhiteSpace(" \t紫 桐\t "), "紫 桐");
    EXPECT_EQ(tool.getStringWithoutWhiteSpace("\u3000紫桐\u3000"), "紫桐");
    EXPECT_EQ(tool.getStringWithoutWhiteSpace(" \n紫桐\n "), "\n紫桐\n");
    EXPECT_EQ(tool.getStringWithoutWhiteSpace(" \t "), "");
}

// Plain TEST has no teardown, so the test resets the root and removes the folder itself after
// checking that the path starts with the redirected root.
TEST(ToolOperationText, ImageSavePathIsTheDocumentsFolder) {
    const auto root = std::filesystem::temp_directory_path() / "zitong-tooloperation-paths";
    fnd::Paths::setRootForTesting(root);
    EXPECT_EQ(ToolOperation::getImageSavePath(), fnd::Paths::documents().string());
    EXPECT_EQ(ToolOperation::getImageSavePath().rfind(root.string(), 0), 0u);
    fnd::Paths::setRootForTesting(std::nullopt);
    std::filesystem::remove_all(root);
}
