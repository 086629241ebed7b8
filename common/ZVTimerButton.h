#pragma once
// The resend-the-code button: once started it takes no taps and counts the seconds down in red
// ("05秒后重新发送" ... "01秒后重新发送"), then shows its title again and takes taps. The owner starts
// the count; a tap by itself does nothing. The count runs on ui::Countdown and stops with the button.

#include "platform/foundation/Timer.h"
#include "platform/gfx/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Countdown.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zt {

class ZVTimerButton : public ui::Button {
public:
    static constexpr const char* countDownFormat = "%.2d秒后重新发送";
    // The title of a tick of the timer below, with the whole count.
    static constexpr const char* tickFormat = "%ld秒后重新发送";

    // Shows the title (black) and keeps the length of a count.
    ZVTimerButton(const gfx::Rect& frame, std::string title, std::int64_t countDownTime);
    ~ZVTimerButton() override;

    // Shown before and after a count, in titleColor.
    std::string title;
    gfx::Color titleColor = gfx::Color::black();
    // Kept with the button; the count itself shows red.
    gfx::Color countDownTitleColor = gfx::Color::gray();
    // Seconds of a count.
    std::int64_t countDownTime = 0;

    void initData();
    // The tap; the owner starts the count itself.
    void selfHasBeenSelected();
    // Starts a count of countDownTime seconds; a running count starts over. The button must be held
    // by a std::shared_ptr.
    void start();
    // The next tick ends the count.
    void resetTime();
    // Only taps the button, which does nothing.
    void countDownTimeWithNSTimer();
    void countDownTimeWithGCD();
    // One tick of timer_, on the count copied at creation: it counts down in red with the button
    // disabled; the tick that finds 1 stops the timer, takes the count again from countDownTime and
    // shows the title in titleColor, enabled.
    void timeFireMethord();

    bool isCounting() const;

private:
    std::unique_ptr<ui::Countdown> countdown_;
    std::int64_t countDownTimeCopy_ = 0;
    // Nothing schedules it.
    std::shared_ptr<fnd::Timer> timer_;
};

}  // namespace zt
