#pragma once
// A button that counts seconds down before it can be pressed again ("59秒重新获取", "05秒后重新发送").
//
// start(n) shows n at once in the button's normal-state title, then n - 1, ... 1 one second apart on
// the process clock, and n seconds after the start puts back the title and title colour the button
// had when the count began and takes taps again. While it counts the button takes no touches.
//
// The countdown holds its button weakly and stops when the button goes; destroying the countdown
// (with the screen or the button that owns it) stops it too. Main thread only.

#include "platform/gfx/Color.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace fnd {
class Timer;
}

namespace ui {

class Button;

class Countdown {
public:
    // `format` is a printf-style text with one integer conversion ("%d秒后重发", "%ld秒重新获取",
    // "%.2d秒后重新发送"). A running colour, when given, is the title colour while counting.
    Countdown(std::weak_ptr<Button> button, std::string format, std::optional<gfx::Color> runningTitleColor = {});
    ~Countdown();
    Countdown(const Countdown&) = delete;
    Countdown& operator=(const Countdown&) = delete;

    // Starts counting from `seconds` (a running count starts over). Zero or less, or no button,
    // starts nothing.
    void start(std::int64_t seconds);
    // Ends at once, restoring the button.
    void stop();
    // The next tick ends the count.
    void endAtNextTick();

    bool isRunning() const;
    // The number shown now; 0 while idle.
    std::int64_t secondsLeft() const;

    // Called after the button has been restored at the end of a count (not after stop()).
    void setFinished(std::function<void()> finished);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace ui
