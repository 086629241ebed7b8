#pragma once
// The date panel: 260 points that slide up from the bottom of the key window in 0.3 s, a toolbar
// with "取消" and "确定" above a date wheel, and the outcome told to the delegate (held weakly).
// The caller hands a piece of data with each showing and gets it back with the date, so one panel
// serves several fields. Showing it again while it is up (or sliding away) keeps it up and takes
// the new data, so the next pick goes to the field asked for last. The panel covers the bottom 260
// points whatever the screen; the layout scale does not apply.

#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>

namespace zt {

class DatePickerDelegate {
public:
    virtual ~DatePickerDelegate() = default;
    // "确定": the wheel's date (Unix time) and the data of the showing.
    virtual void didSelectDateFromData(double date, const std::string& data) = 0;
    // "取消".
    virtual void selectDateCancel() = 0;
};

class DatePicker : public ui::View {
public:
    static constexpr double panelHeight = 260;
    static constexpr double toolbarHeight = 44;
    static constexpr double slideDuration = 0.3;

    DatePicker();

    std::optional<double> minimumDate;
    std::optional<double> maximumDate;
    std::optional<double> currentDate;
    std::weak_ptr<DatePickerDelegate> dateDelegate;
    ui::DatePickerMode datePickerMode = ui::DatePickerMode::dateAndTime;

    const std::shared_ptr<ui::DatePicker>& picker() const { return picker_; }
    const std::string& data() const { return data_; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<ui::Button>& doneButton() const { return doneButton_; }
    // On screen and not sliding away.
    bool isShown() const { return superview() != nullptr && !hiding_; }

    void actionPickerCancel();
    void actionPickerDone();
    void showFromData(std::string data);
    void disappear();

private:
    void slideTo(double y);

    std::shared_ptr<ui::Toolbar> toolbar_;
    std::shared_ptr<ui::DatePicker> picker_;
    std::shared_ptr<ui::Button> cancelButton_;
    std::shared_ptr<ui::Button> doneButton_;
    std::string data_;
    bool hiding_ = false;
    unsigned slides_ = 0;
};

}  // namespace zt
