/*
 * Tests a countdown button on a manual clock. start() turns the title red, blocks touches and
 * shows a two-digit count that drops once per second. At zero it puts back whatever title and
 * colour the button holds then, and takes taps again. The fixture's button counts from 5. Calling
 * timeFireMethord directly steps a separate counter that shows no leading zero and that start()
 * does not touch. Releasing a counting button leaves no timer on the main run loop.
 */
#include "common/ZVTimerButton.h"

#include "platform/ui/Window.h"

#include "tests/platform/ui/support/UiTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using zt::ZVTimerButton;

namespace {

// ManualClockTest supplies loop(), whose advance(seconds) moves time by hand, so ticks fire only
// when a test advances it.
class TimerButton : public testsupport::ManualClockTest {
protected:
    // Falls back to an empty string when the normal state has no title.
    std::string title() const { return button->titleForState(ui::ControlState::normal).value_or(""); }
    gfx::Color colour() const { return button->titleColorForState(ui::ControlState::normal); }

    // Held by shared_ptr so the lifetime test can watch it expire through a weak_ptr.
    std::shared_ptr<ZVTimerButton> button = std::make_shared<ZVTimerButton>(gfx::Rect{0, 0, 120, 30}, "重新发送", 5);
};

TEST_F(TimerButton, CountsFiveSecondsDownInRedThenTakesTapsAgain) {
    EXPECT_EQ(title(), "重新发送");
    EXPECT_EQ(colour(), gfx::Color::black());

    button->start();
    // The first entry is taken right after start(), before any tick, and already shows "05".
    std::vector<std::string> titles{title()};
    EXPECT_EQ(colour(), gfx::Color::red());
    EXPECT_FALSE(button->isUserInteractionEnabled());
    // Five one-second steps give 04, 03, 02, 01 and then the plain title, so six titles are
    // collected in all.
    for (int i = 0; i < 5; ++i) {
        loop().advance(1);
        titles.push_back(title());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"05秒后重新发送", "04秒后重新发送", "03秒后重新发送",
                                                "02秒后重新发送", "01秒后重新发送", "重新发送"}));
    EXPECT_EQ(colour(), gfx::Color::black());
    EXPECT_TRUE(button->isUserInteractionEnabled());
    EXPECT_FALSE(button->isCounting());
}

TEST_F(TimerButton, EndsOnTheTitleAndColourItHasThenAndOnItsLengthOfNow) {
    // The length must be set before start(); the first title then reads "03".
    button->countDownTime = 3;
    button->start();
    EXPECT_EQ(title(), "03秒后重新发送");
    // Title and colour change mid-count, and the end of the count puts back these new values
    // rather than the ones from start().
    button->title = "再次获取";
    button->titleColor = gfx::Color::blue();
    loop().advance(3);
    EXPECT_EQ(title(), "再次获取");
    EXPECT_EQ(colour(), gfx::Color::blue());
}

TEST_F(TimerButton, ResetTimeEndsTheCountAtTheNextTick) {
    button->start();
    // At 1.5 s one tick has fired. resetTime() leaves "04" on screen until the next tick at 2.0 s
    // ends the count.
    loop().advance(1.5);
    button->resetTime();
    EXPECT_EQ(title(), "04秒后重新发送");
    loop().advance(0.5);
    EXPECT_EQ(title(), "重新发送");
    EXPECT_TRUE(button->isUserInteractionEnabled());
    // resetTime() on an idle button leaves it idle.
    button->resetTime();  // idle: nothing to end
    EXPECT_FALSE(button->isCounting());
}

TEST_F(TimerButton, ATapDoesNotStartItAndTheCountGoesWithTheButton) {
    auto window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
    window->addSubview(button);
    // A full tap through the window does not start the count; only start() does.
    window->sendTouches(ui::TouchPhase::began, {button->center()});
    window->sendTouches(ui::TouchPhase::ended, {button->center()});
    EXPECT_FALSE(button->isCounting());

    button->start();
    std::weak_ptr<ZVTimerButton> weak = button;
    button->removeFromSuperview();
    // Once the last strong owner is dropped while counting, the button is gone and no timer
    // remains queued, so the count held no strong reference to it.
    button.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(fnd::RunLoop::main().nextTimerDate());
}

// The tick of the timer nothing schedules, driven by hand: the whole count, without leading zeros,
// from the copy taken at creation, and back to the length of now at the end.
TEST_F(TimerButton, TimerTicksCountTheCopyDownAndStartAgainFromTheLengthOfNow) {
    // Calls the tick directly and returns the title together with the enabled state after it.
    auto tick = [&] {
        button->timeFireMethord();
        return std::make_pair(title(), button->isEnabled());
    };
    const auto first = tick();
    // From the initial 5, the first direct tick shows 4 in red and disables the button.
    EXPECT_EQ(first, std::make_pair(std::string("4秒后重新发送"), false));
    EXPECT_EQ(colour(), gfx::Color::red());
    for (const char* expected : {"3秒后重新发送", "2秒后重新发送", "1秒后重新发送"}) {
        EXPECT_EQ(tick(), std::make_pair(std::string(expected), false));
    }
    // These are changed just before the fifth tick. That tick reaches zero, restores the title in
    // blue and enables the button; the next tick starts over from the new 12 and shows 11.
    button->countDownTime = 12;
    button->titleColor = gfx::Color::blue();
    EXPECT_EQ(tick(), std::make_pair(std::string("重新发送"), true));
    EXPECT_EQ(colour(), gfx::Color::blue());
    EXPECT_EQ(tick(), std::make_pair(std::string("11秒后重新发送"), false));
    EXPECT_FALSE(button->isCounting());  // the countdown of start() is another thing
}

}  // namespace

