/*
 * Keeps one date (Unix seconds) between optional bounds, splits the view's width among the mode's
 * columns by weight, and turns one column at a time for both drawing and dragging. A one-finger
 * pan chooses the column where it started. Each step then recomputes the date from the date at the
 * start of the drag, turned by whole rows and clamped, so rounding does not build up over the
 * steps. Drawing asks the same turned() for the chosen row and two rows on each side, so the wheel
 * shows the values a drag of that many rows would reach before clamping. valueChanged goes out
 * only when a drag lifts or is cancelled with a different date.
 */
#include "platform/ui/DatePicker.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dates.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/PanGestureRecognizer.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace ui {
namespace {

constexpr int kVisibleRows = 5;  // the chosen row and two on each side
constexpr gfx::Color kChosenText = gfx::Color::black();
constexpr gfx::Color kOtherText = gfx::Color::rgb(160, 160, 160);
constexpr gfx::Color kBandLine = gfx::Color::rgb(200, 199, 204);
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

// A remainder that stays in 0..count-1 for a positive count even when value is negative: wrap(-1,
// 12) is 11, where -1 % 12 alone gives -1.
int wrap(int value, int count) { return ((value % count) + count) % count; }

int daysInMonth(int year, int month) {
    fnd::DateComponents c;
    c.year = year;
    // Months are 1..12 here, so this asks for the month after; for month 12 it asks for month 13,
    // and the answer rests on fromComponents carrying that into the next year.
    c.month = month + 1;
    c.day = 0;  // the day before the first of the next month
    // Midday keeps the instant far from either midnight, so the round trip through the local time
    // zone still lands on the same day.
    c.hour = 12;
    return fnd::Dates::components(fnd::Dates::fromComponents(c)).day;
}

// The year column is half as wide again as the others: in dateAndTime the weights total 5.5, so on
// a 320-point view the year gets about 87.3 points and each other column about 58.2.
double columnWeight(DatePickerColumn column) { return column == DatePickerColumn::year ? 1.5 : 1.0; }

}  // namespace

DatePicker::DatePicker() : Control(gfx::Rect{0, 0, 320, defaultHeight}) { setup(); }

DatePicker::DatePicker(const gfx::Rect& frame) : Control(frame) { setup(); }

DatePicker::~DatePicker() = default;

void DatePicker::setup() {
    setBackgroundColor(gfx::Color::white());
    // Starts at the current time, rounded down to a whole second.
    date_ = std::floor(fnd::now());
    pan_ = std::make_shared<PanGestureRecognizer>();
    // With one finger, the translation is that finger's own movement.
    pan_->maximumNumberOfTouches = 1;
    pan_->addAction([](GestureRecognizer& g) {
        // The static_cast holds because this action is only added to pan_, a PanGestureRecognizer;
        // the dynamic_cast skips any view that is not a DatePicker.
        if (auto* picker = dynamic_cast<DatePicker*>(g.viewPtr())) picker->handlePan(static_cast<PanGestureRecognizer&>(g));
    });
    addGestureRecognizer(pan_);
}

void DatePicker::setDatePickerMode(DatePickerMode mode) {
    mode_ = mode;
    setNeedsDisplay();
}

double DatePicker::clamp(double date) const {
    if (minimumDate_ && date < *minimumDate_) date = *minimumDate_;
    if (maximumDate_ && date > *maximumDate_) date = *maximumDate_;
    return date;
}

void DatePicker::setDate(double date, bool) {
    // NaN and infinities leave the date unchanged; `animated` is not used.
    if (!std::isfinite(date)) return;
    date_ = clamp(date);
    setNeedsDisplay();
}

void DatePicker::setMinimumDate(std::optional<double> date) {
    // A non-finite bound is ignored; nullopt removes the bound.
    if (date && !std::isfinite(*date)) return;
    minimumDate_ = date;
    // A maximum below the new minimum gives way.
    if (minimumDate_ && maximumDate_ && *maximumDate_ < *minimumDate_) maximumDate_ = minimumDate_;
    // Re-clamps the current date to the new bounds; like any setDate, this sends no action.
    setDate(date_);
}

void DatePicker::setMaximumDate(std::optional<double> date) {
    if (date && !std::isfinite(*date)) return;
    maximumDate_ = date;
    // The mirror of the rule in setMinimumDate: a minimum above the new maximum is lowered to it.
    if (minimumDate_ && maximumDate_ && *minimumDate_ > *maximumDate_) minimumDate_ = maximumDate_;
    setDate(date_);
}

void DatePicker::setMinuteInterval(int minutes) {
    // Only 1, 2, 3, 4, 5, 6, 10, 12, 15, 20 and 30 pass, so 60 / minuteInterval_ in turned() is
    // always a whole number of slots.
    if (minutes < 1 || minutes > 30 || 60 % minutes != 0) return;
    minuteInterval_ = minutes;
    setNeedsDisplay();
}

std::vector<DatePickerColumn> DatePicker::columns() const {
    using C = DatePickerColumn;
    switch (mode_) {
        case DatePickerMode::time:
            return {C::hour, C::minute};
        case DatePickerMode::date:
            return {C::year, C::month, C::day};
        case DatePickerMode::dateAndTime:
            break;
    }
    return {C::year, C::month, C::day, C::hour, C::minute};
}

gfx::Rect DatePicker::rectForColumn(DatePickerColumn column) const {
    const auto cols = columns();
    double total = 0;
    for (auto c : cols) total += columnWeight(c);
    const gfx::Rect b = bounds();
    double x = b.origin.x;
    for (auto c : cols) {
        // Each column gets a share of the width in proportion to its weight, laid left to right; a
        // column the mode lacks falls out of the loop and gets an empty rect.
        const double w = b.size.width * columnWeight(c) / total;
        if (c == column) return {x, b.origin.y, w, b.size.height};
        x += w;
    }
    return {};
}

int DatePicker::valueInColumn(DatePickerColumn column) const {
    const fnd::DateComponents c = fnd::Dates::components(date_);
    switch (column) {
        case DatePickerColumn::year:
            return c.year;
        case DatePickerColumn::month:
            return c.month;
        case DatePickerColumn::day:
            return c.day;
        case DatePickerColumn::hour:
            return c.hour;
        case DatePickerColumn::minute:
            // Rounded down to the interval: minute 37 with an interval of 15 shows 30.
            return c.minute / minuteInterval_ * minuteInterval_;
    }
    return 0;
}

std::string DatePicker::textForValue(DatePickerColumn column, int value) {
    switch (column) {
        case DatePickerColumn::year:
            return fmt::format("{}年", value);
        case DatePickerColumn::month:
            return fmt::format("{}月", value);
        case DatePickerColumn::day:
            return fmt::format("{}日", value);
        case DatePickerColumn::hour:
        case DatePickerColumn::minute:
            break;
    }
    // Hours and minutes are padded to two digits: 9 gives "09".
    return fmt::format("{:02}", value);
}

double DatePicker::turned(double base, DatePickerColumn column, int rows) const {
    fnd::DateComponents c = fnd::Dates::components(base);
    // The sub-second part of base, added back after the components are rebuilt.
    const double fraction = base - std::floor(base);
    switch (column) {
        case DatePickerColumn::year: {
            const int lo = minimumDate_ ? fnd::Dates::components(*minimumDate_).year : kFirstYear;
            const int hi = maximumDate_ ? fnd::Dates::components(*maximumDate_).year : kLastYear;
            // Years are kept to the years of the bounds, else 1 to 9999, and do not wrap; std::max
            // keeps lo ≤ hi for std::clamp, e.g. a minimum in year 10000 with no maximum gives lo
            // 10000, hi 9999.
            c.year = std::clamp(c.year + rows, lo, std::max(lo, hi));
            break;
        }
        case DatePickerColumn::month:
            // November (11) turned by 3: wrap(10 + 3, 12) is 1, plus 1 gives February; the year
            // does not change.
            c.month = wrap(c.month - 1 + rows, 12) + 1;
            break;
        case DatePickerColumn::day:
            // Days wrap within the month's length: 30 April turned by 3 gives wrap(29 + 3, 30) =
            // 2, so the 3rd.
            c.day = wrap(c.day - 1 + rows, daysInMonth(c.year, c.month)) + 1;
            break;
        case DatePickerColumn::hour:
            c.hour = wrap(c.hour + rows, 24);
            break;
        case DatePickerColumn::minute: {
            const int slots = 60 / minuteInterval_;
            // An interval of 15 gives 4 slots; minute 45 turned by 1 gives wrap(3 + 1, 4) × 15 =
            // 0, with the hour left as it was.
            c.minute = wrap(c.minute / minuteInterval_ + rows, slots) * minuteInterval_;
            break;
        }
    }
    // A day that the new month lacks becomes its last day (31 January, a month on: 28 or 29 February).
    c.day = std::min(c.day, daysInMonth(c.year, c.month));
    return fnd::Dates::fromComponents(c) + fraction;
}

void DatePicker::handlePan(PanGestureRecognizer& pan) {
    // Holds a strong reference while the actions run, as they may drop every other owner of this
    // view.
    auto keep = weak_from_this().lock();
    switch (pan.state()) {
        case GestureState::began: {
            dragColumn_.reset();
            // Subtracting the translation gives where the finger first touched, even if it has
            // already moved by the time the pan begins.
            const gfx::Point start = pan.locationInView(this) - pan.translationInView(this);
            for (auto c : columns()) {
                if (rectForColumn(c).contains(start)) dragColumn_ = c;
            }
            dragStartDate_ = date_;
            // Falls through so the movement already made when the pan begins is applied at once.
            [[fallthrough]];
        }
        case GestureState::changed: {
            // A drag that started outside every column, or on a disabled picker, changes nothing,
            // but its end is still handled below.
            if (!dragColumn_ || !isEnabled()) break;
            // Dragging up brings later values into the middle, as on a wheel.
            const int rows = int(std::lround(-pan.translationInView(this).y / rowHeight));
            const double next = clamp(turned(dragStartDate_, *dragColumn_, rows));
            if (next != date_) {
                date_ = next;
                setNeedsDisplay();
            }
            break;
        }
        case GestureState::ended:
        case GestureState::cancelled:
            // A cancelled drag also reports a change if the date moved.
            if (dragColumn_ && date_ != dragStartDate_) sendActionsForControlEvents(ControlEvent::valueChanged);
            dragColumn_.reset();
            break;
        default:
            break;
    }
}

void DatePicker::draw(gfx::Painter& painter, const gfx::Rect&) {
    const gfx::Rect b = bounds();
    // The top of the chosen row's band; the two lines mark the band's upper and lower edges.
    const double middle = b.midY() - rowHeight / 2;
    painter.drawLine({b.minX(), middle}, {b.maxX(), middle}, kBandLine, 1);
    painter.drawLine({b.minX(), middle + rowHeight}, {b.maxX(), middle + rowHeight}, kBandLine, 1);
    for (auto column : columns()) {
        const gfx::Rect r = rectForColumn(column);
        for (int k = -kVisibleRows / 2; k <= kVisibleRows / 2; ++k) {
            const double shown = turned(date_, column, k);
            int value = 0;
            const fnd::DateComponents c = fnd::Dates::components(shown);
            switch (column) {
                case DatePickerColumn::year:
                    value = c.year;
                    break;
                case DatePickerColumn::month:
                    value = c.month;
                    break;
                case DatePickerColumn::day:
                    value = c.day;
                    break;
                case DatePickerColumn::hour:
                    value = c.hour;
                    break;
                case DatePickerColumn::minute:
                    value = c.minute;
                    break;
            }
            // Years past the ends of the range are left out rather than repeated.
            if (column == DatePickerColumn::year && k != 0 && value == valueInColumn(column)) continue;
            gfx::TextStyle style;
            style.font = gfx::Font::system(k == 0 ? 20 : 17);
            style.color = k == 0 ? kChosenText : kOtherText;
            style.alignment = gfx::TextAlignment::center;
            // Row k sits k row heights from the band, with its text centred vertically in the row.
            const double y = middle + k * rowHeight + (rowHeight - style.font.lineHeight()) / 2;
            painter.drawText(textForValue(column, value), style, {r.minX(), y, r.size.width, rowHeight});
        }
    }
}

}  // namespace ui
