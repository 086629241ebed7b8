// Date picker: columns turned by real drags through the window, wrapping within a column and
// held between the minimum and maximum dates.
#include "platform/ui/DatePicker.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using ui::DatePicker;
using ui::DatePickerColumn;

// Parses a date-time text into the date value the picker uses. The optional is dereferenced
// unchecked, so the text must parse.
double at(const char* text) { return *fnd::Dates::parse(text, "yyyy-MM-dd HH:mm:ss"); }
// Formats with the same pattern, so the expectations can be written as text.
std::string shown(double date) { return fnd::Dates::format(date, "yyyy-MM-dd HH:mm:ss"); }

class DatePickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::setClock(clock);
        window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
        picker = std::make_shared<DatePicker>(gfx::Rect{0, 44, 320, 216});
        // Every test starts from 31 January 2026 at 10:07, and changes counts valueChanged
        // actions.
        picker->setDate(at("2026-01-31 10:07:00"));
        picker->addAction(ui::ControlEvent::valueChanged, [this](ui::Control&) { ++changes; });
        window->addSubview(picker);
    }
    void TearDown() override { fnd::setClock(nullptr); }

    // Drags the column by `rows` rows: up (positive) brings later values.
    void turn(DatePickerColumn column, int rows) {
        // The column's rect is converted to window coordinates because touches are sent to the
        // window. The drag runs from the rect's centre up by rows × rowHeight, or down when rows
        // is negative.
        const gfx::Rect r = picker->convertRectTo(picker->rectForColumn(column), nullptr);
        const gfx::Point from{r.midX(), r.midY()};
        const gfx::Point to{r.midX(), r.midY() - rows * DatePicker::rowHeight};
        window->sendTouches(ui::TouchPhase::began, {from});
        // Ten moves 0.05 seconds apart make a half-second drag that ends exactly on the target
        // point.
        for (int i = 1; i <= 10; ++i) {
            fnd::RunLoop::main().advance(0.05);
            window->sendTouches(ui::TouchPhase::moved, {{from.x, from.y + (to.y - from.y) * i / 10}});
        }
        window->sendTouches(ui::TouchPhase::ended, {to});
    }

    std::shared_ptr<fnd::ManualClock> clock = std::make_shared<fnd::ManualClock>();
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<DatePicker> picker;
    int changes = 0;
};

}  // namespace

TEST_F(DatePickerTest, ColumnsTurnByDragsAndWrapWithinThemselves) {
    struct Case {
        const char* name;
        DatePickerColumn column;
        int rows;
        const char* expected;
    } cases[] = {
        {"a month on from 31 January is the last day of February", DatePickerColumn::month, 1, "2026-02-28 10:07:00"},
        {"days wrap within the month", DatePickerColumn::day, 3, "2026-01-03 10:07:00"},
        {"days turn back", DatePickerColumn::day, -2, "2026-01-29 10:07:00"},
        {"months wrap without changing the year", DatePickerColumn::month, -1, "2026-12-31 10:07:00"},
        {"years", DatePickerColumn::year, 2, "2028-01-31 10:07:00"},
        {"hours", DatePickerColumn::hour, -3, "2026-01-31 07:07:00"},
        {"minutes", DatePickerColumn::minute, 4, "2026-01-31 10:11:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case restarts from the same date and resets the count, so each drag must send
        // exactly one action.
        picker->setDate(at("2026-01-31 10:07:00"));
        changes = 0;
        // Day +3 from the 31st of a 31-day January goes 1, 2, 3. Month +1 keeps day 31, which
        // February lacks, so the date becomes the 28th.
        turn(c.column, c.rows);
        EXPECT_EQ(shown(picker->date()), c.expected);
        EXPECT_EQ(changes, 1);
    }
}

TEST_F(DatePickerTest, DatesAreHeldBetweenTheMinimumAndTheMaximum) {
    // Date mode shows only year, month and day columns, yet the time of day in the date is kept.
    picker->setDatePickerMode(ui::DatePickerMode::date);
    EXPECT_EQ(picker->columns(), (std::vector<DatePickerColumn>{DatePickerColumn::year, DatePickerColumn::month,
                                                                 DatePickerColumn::day}));
    picker->setMinimumDate(at("2026-01-20 00:00:00"));
    picker->setMaximumDate(at("2026-02-02 00:00:00"));
    EXPECT_EQ(shown(picker->date()), "2026-01-31 10:07:00");

    turn(DatePickerColumn::month, 1);  // 28 February is past the maximum
    EXPECT_EQ(shown(picker->date()), "2026-02-02 00:00:00");
    EXPECT_EQ(changes, 1);
    turn(DatePickerColumn::year, 3);  // no year beyond the maximum's
    EXPECT_EQ(shown(picker->date()), "2026-02-02 00:00:00");
    EXPECT_EQ(changes, 1);  // nothing changed: no action
    turn(DatePickerColumn::day, -5);  // 25 February, past the maximum
    // Five rows back from 2 February wrap within February's 28 days (1, 28, 27, 26, 25). The clamp
    // returns the same maximum, so no action is sent.
    EXPECT_EQ(shown(picker->date()), "2026-02-02 00:00:00");
    turn(DatePickerColumn::month, -1);  // 2 January is before the minimum
    EXPECT_EQ(shown(picker->date()), "2026-01-20 00:00:00");
    turn(DatePickerColumn::day, 8);
    EXPECT_EQ(shown(picker->date()), "2026-01-28 00:00:00");
    turn(DatePickerColumn::day, -4);  // 24 January
    EXPECT_EQ(shown(picker->date()), "2026-01-24 00:00:00");
    turn(DatePickerColumn::day, -5);  // 19 January is before the minimum
    EXPECT_EQ(shown(picker->date()), "2026-01-20 00:00:00");
    // Five actions come from the two month drags and the last three day drags; the year drag and
    // the clamped day drag changed nothing.
    EXPECT_EQ(changes, 5);

    // From code: held too, and silent.
    picker->setDate(at("2030-01-01 00:00:00"));
    EXPECT_EQ(shown(picker->date()), "2026-02-02 00:00:00");
    picker->setMaximumDate(std::nullopt);
    picker->setDate(at("2030-01-01 00:00:00"));
    EXPECT_EQ(shown(picker->date()), "2030-01-01 00:00:00");
    // Raising the minimum above the current date moves the date up to it, again without an action.
    picker->setMinimumDate(at("2031-05-01 08:00:00"));
    EXPECT_EQ(shown(picker->date()), "2031-05-01 08:00:00");
    EXPECT_EQ(changes, 5);
}

TEST_F(DatePickerTest, MinutesMoveInTheirInterval) {
    picker->setMinuteInterval(5);
    picker->setMinuteInterval(7);  // not a divisor of 60: ignored
    EXPECT_EQ(picker->minuteInterval(), 5);
    // With a 5-minute interval, the date's 7 minutes show as 5 in the column.
    EXPECT_EQ(picker->valueInColumn(DatePickerColumn::minute), 5);
    turn(DatePickerColumn::minute, 2);
    // Two rows from that 5 give 5 + 2 × 5 = 15. Four rows back from 15 give −5, which wraps to 55
    // while the hour stays 10.
    EXPECT_EQ(shown(picker->date()), "2026-01-31 10:15:00");
    turn(DatePickerColumn::minute, -4);  // wraps within the hour
    EXPECT_EQ(shown(picker->date()), "2026-01-31 10:55:00");
    EXPECT_EQ(DatePicker::textForValue(DatePickerColumn::minute, 5), "05");
    EXPECT_EQ(DatePicker::textForValue(DatePickerColumn::month, 3), "3月");
}
