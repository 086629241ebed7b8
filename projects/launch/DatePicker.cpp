/*
 * Builds the toolbar and the wheel once and parks the panel at the bottom of the screen.
 * showFromData adds the panel to the key window just below its bottom edge and slides it up, and
 * disappear slides it down and removes it when the animation ends. The hiding_ flag and the
 * slides_ counter keep overlapping slides apart: every slide raises slides_, and a hide removes
 * the panel only if no later slide has started.
 */
#include "projects/launch/DatePicker.h"

#include "platform/foundation/Clock.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace zt {

DatePicker::DatePicker() {
    const gfx::Size screen = ui::Screen::main().size();
    const double W = screen.width;
    setBackgroundColor(gfx::Color::white());

    toolbar_ = ui::View::create<ui::Toolbar>(gfx::Rect{0, 0, W, toolbarHeight});
    toolbar_->setTranslucent(false);
    toolbar_->setBarTintColor(gfx::Color::lightGray());
    // A container as wide as the bar carries both buttons, so Cancel sits at x 0 and Done at W -
    // 55.
    auto container = ui::View::create(gfx::Rect{0, 0, W, toolbarHeight});
    auto button = [&](const char* title, double x) {
        auto b = ui::View::create<ui::Button>(ui::ButtonType::custom, gfx::Rect{x, 0, 55, 35});
        b->setTitle(std::string(title));
        b->titleLabel()->setFont(gfx::Font::system(17));
        container->addSubview(b);
        return b;
    };
    cancelButton_ = button("取消", 0);
    doneButton_ = button("确定", W - 55);
    // The buttons live inside the panel, so they never outlive it.
    cancelButton_->addAction(ui::ControlEvent::touchUpInside, [this](ui::Control&) { actionPickerCancel(); });
    doneButton_->addAction(ui::ControlEvent::touchUpInside, [this](ui::Control&) { actionPickerDone(); });
    toolbar_->setItems({ui::BarButtonItem::withCustomView(container)});
    addSubview(toolbar_);

    // The wheel fills the 216 points under the 44-point toolbar.
    picker_ = ui::View::create<ui::DatePicker>(gfx::Rect{0, toolbarHeight, W, panelHeight - toolbarHeight});
    picker_->setDatePickerMode(ui::DatePickerMode::dateAndTime);
    picker_->setMinuteInterval(1);
    picker_->setDate(fnd::now());
    addSubview(picker_);

    // Until it is shown, the frame sits at the bottom of the screen; showFromData moves it below
    // the window before sliding it up.
    setFrame({0, screen.height - panelHeight, W, panelHeight});
}

// The slide starts before the delegate hears of the cancel.
void DatePicker::actionPickerCancel() {
    disappear();
    if (auto delegate = dateDelegate.lock()) delegate->selectDateCancel();
}

// The delegate gets the date and the showing's data before the slide away starts.
void DatePicker::actionPickerDone() {
    if (auto delegate = dateDelegate.lock()) delegate->didSelectDateFromData(picker_->date(), data_);
    disappear();
}

void DatePicker::showFromData(std::string data) {
    // The data is stored before any early return, so even a panel that is already up answers with
    // the newest data.
    data_ = std::move(data);
    auto window = ui::Window::keyWindow();
    if (superview()) {
        // Up already, or on its way out: it stays (or comes back) for the field asked for last.
        if (hiding_ && window) slideTo(window->bounds().height() - panelHeight);
        return;
    }
    // With no key window nothing is shown, though the data is still kept.
    if (!window) return;
    // The current, minimum and maximum dates apply only when the panel is freshly shown; absent
    // ones leave the wheel as it was.
    if (currentDate) picker_->setDate(*currentDate);
    if (minimumDate) picker_->setMinimumDate(minimumDate);
    if (maximumDate) picker_->setMaximumDate(maximumDate);
    picker_->setDatePickerMode(datePickerMode);
    setY(window->bounds().height());
    // While the panel is up, the window holds it through this shared pointer.
    window->addSubview(sharedAs<DatePicker>());
    slideTo(window->bounds().height() - panelHeight);
}

void DatePicker::disappear() {
    auto window = superview();
    if (!window) return;
    hiding_ = true;
    // For example, a hide takes slide 5; a showing during it calls slideTo and raises slides_ to
    // 6, so the hide's completion sees 6 ≠ 5 and leaves the panel in place.
    const unsigned slide = ++slides_;
    std::weak_ptr<DatePicker> weak = sharedAs<DatePicker>();
    ui::Animation::animate(
        slideDuration,
        [this, height = window->bounds().height()] {
            setY(height);
        },
        [weak, slide](bool) {
            auto self = weak.lock();
            // A showing meanwhile keeps it up.
            if (!self || self->slides_ != slide) return;
            self->hiding_ = false;
            self->removeFromSuperview();
        });
}

void DatePicker::slideTo(double y) {
    // Clearing hiding_ and raising slides_ cancels the removal that any running hide would do.
    hiding_ = false;
    ++slides_;
    ui::Animation::animate(slideDuration, [this, y] {
        setY(y);
    });
}

}  // namespace zt
