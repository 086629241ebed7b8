#pragma once
// A date chooser shown as wheel-like columns (year, month, day, and hour and minute in the modes
// with a time). Dragging a column up or down turns it by whole rows: months, days, hours and
// minutes wrap round within their column, years do not, and the whole date is then held between
// the minimum and the maximum date. A turn that changed the date sends valueChanged when the finger
// lifts; setting the date from code sends nothing.
//
// Dates are Unix times in seconds; the columns show the device's time zone.

#include "platform/ui/Control.h"

#include <optional>
#include <string>
#include <vector>

namespace ui {

class PanGestureRecognizer;

// In the order of the phone platform's numbering (0, 1, 2).
enum class DatePickerMode { time, date, dateAndTime };

enum class DatePickerColumn { year, month, day, hour, minute };

class DatePicker : public Control {
public:
    static constexpr double defaultHeight = 216;
    static constexpr double rowHeight = 36;

    DatePicker();
    explicit DatePicker(const gfx::Rect& frame);
    ~DatePicker() override;

    DatePickerMode datePickerMode() const { return mode_; }
    void setDatePickerMode(DatePickerMode mode);

    double date() const { return date_; }
    // Held between the minimum and the maximum date; sends no action.
    void setDate(double date, bool animated = false);
    std::optional<double> minimumDate() const { return minimumDate_; }
    void setMinimumDate(std::optional<double> date);
    std::optional<double> maximumDate() const { return maximumDate_; }
    void setMaximumDate(std::optional<double> date);
    // The minute column moves in steps of this many minutes: 1 to 30, a divisor of 60 (other
    // values are ignored).
    int minuteInterval() const { return minuteInterval_; }
    void setMinuteInterval(int minutes);

    // The columns of the mode, left to right, where each is, and the value each shows.
    std::vector<DatePickerColumn> columns() const;
    gfx::Rect rectForColumn(DatePickerColumn column) const;
    int valueInColumn(DatePickerColumn column) const;
    // The text a column shows for a value ("2026年", "3月", "7日", "09", "05").
    static std::string textForValue(DatePickerColumn column, int value);

    void draw(gfx::Painter& painter, const gfx::Rect& rect) override;

private:
    void setup();
    double clamp(double date) const;
    // The date `base` with the column turned by `rows`, before clamping.
    double turned(double base, DatePickerColumn column, int rows) const;
    void handlePan(PanGestureRecognizer& pan);

    DatePickerMode mode_ = DatePickerMode::dateAndTime;
    double date_ = 0;
    std::optional<double> minimumDate_;
    std::optional<double> maximumDate_;
    int minuteInterval_ = 1;

    std::shared_ptr<PanGestureRecognizer> pan_;
    std::optional<DatePickerColumn> dragColumn_;
    double dragStartDate_ = 0;
};

}  // namespace ui
