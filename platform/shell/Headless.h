#pragma once
// Runs a window without a display, for tests and screenshots: touches, typing and time are driven
// by hand, and the window can be drawn to a canvas or a PNG at the device profile's pixel size.
//
// Gestures go through the window's touch routing (hit testing, gesture recognisers, then views),
// exactly as a finger would. With a manual clock installed, the clock moves between the phases of a
// gesture (firing timers and animations on the way), so recognisers see real durations and
// velocities; with the real clock the phases follow each other at once. After each gesture the main
// run loop runs until idle, as it would between two events of the real window.

#include "platform/foundation/Clock.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class Label;
class Button;
}  // namespace ui

namespace shell {

class Headless {
public:
    // Seconds the clock moves between the phases of a tap.
    static constexpr double tapHoldTime = 0.05;

    // Sets the main screen's profile and makes a key window covering it.
    explicit Headless(ui::DeviceProfile profile = ui::DeviceProfile::phone375x667);
    // Restores the real clock if this driver installed a manual one (stopping the animations that
    // ran on it).
    ~Headless();
    Headless(const Headless&) = delete;
    Headless& operator=(const Headless&) = delete;

    // Installs a manual process clock starting at `start`; kept until this driver goes. It is the
    // steady clock too (timers, animations) unless a test installed a steady clock of its own.
    fnd::ManualClock& installManualClock(double start = fnd::ManualClock::defaultStart);
    // The installed manual clock, or null.
    fnd::ManualClock* manualClock() const { return clock_.get(); }

    const std::shared_ptr<ui::Window>& window() const { return window_; }
    // The view that fills the window.
    void setRootView(std::shared_ptr<ui::View> view);
    gfx::Size size() const;
    double scale() const { return scale_; }

    // --- Touches (window coordinates) ---
    // A tap on the centre of the view's frame. False (nothing sent) when the view is not in this
    // window.
    bool tap(const ui::View& view);
    void tapAt(gfx::Point point);
    // A tap where a person aims at a text: the middle of what visibleEntryWithText picks for it (for
    // a segment's title, that segment). False (nothing sent) when nothing visible shows the text.
    bool tapText(std::string_view text);
    // A finger held still for `seconds` (on the manual clock), then lifted.
    bool longPress(const ui::View& view, double seconds = 1.0);
    void longPressAt(gfx::Point point, double seconds = 1.0);
    // A finger that comes down at `from`, moves to `to` in `steps` equal moves spread over `seconds`,
    // and lifts there at once (so it lifts at the speed of the last move).
    void drag(gfx::Point from, gfx::Point to, int steps = 10, double seconds = 0.3);
    // A drag from `from` to `to` at `velocity` points per second.
    void swipe(gfx::Point from, gfx::Point to, double velocity = 1000);

    // --- Keyboard (the first responder: a text field or a text view) ---
    // Typed text, one character (grapheme) per key press as the keyboard sends it, so that the
    // delegate is asked about each. False when no text input has the focus (or it lost the focus
    // before the last character; the rest is dropped).
    bool type(std::string_view text);
    // The text as one edit, as an input method commits a phrase or a paste arrives.
    bool commitText(std::string_view text);
    bool pressReturn();
    bool pressDelete(int times = 1);

    // --- Time and the run loop ---
    // Moves the manual clock (the steady one, and the date with it), firing timers and animations
    // on the way; needs installManualClock().
    void advance(double seconds);
    void runUntilIdle();

    // --- Finding views (depth first, in subview order, from the window) ---
    std::shared_ptr<ui::View> viewWithTag(int tag) const;
    std::shared_ptr<ui::View> findView(const std::function<bool(ui::View&)>& matches) const;
    template <typename T>
    std::shared_ptr<T> find(const std::function<bool(T&)>& matches = {}) const {
        auto found = findView([&](ui::View& v) {
            auto* t = dynamic_cast<T*>(&v);
            return t && (!matches || matches(*t));
        });
        return std::dynamic_pointer_cast<T>(found);
    }
    std::shared_ptr<ui::Label> labelWithText(std::string_view text) const;
    // The first button whose title for the normal state is `title`.
    std::shared_ptr<ui::Button> buttonWithTitle(std::string_view title) const;

    // --- Pictures ---
    // What shows where nothing in the window draws; white by default.
    void setBackgroundColor(gfx::Color color) { background_ = color; }
    // Lays out and draws the window at the profile's pixel scale.
    gfx::Canvas render();
    // Writes render() as a PNG, making the folders on the way. False when it cannot be written.
    bool writePNG(const std::string& path);

private:
    void touch(ui::TouchPhase phase, gfx::Point point);
    // Moves the manual clock if there is one; the real clock is left alone.
    void pass(double seconds);
    std::optional<gfx::Point> centreInWindow(const ui::View& view) const;

    std::shared_ptr<fnd::ManualClock> clock_;
    std::shared_ptr<ui::Window> window_;
    double scale_ = 2;
    gfx::Color background_ = gfx::Color::white();
};

}  // namespace shell
