/*
 * Tests a countdown that disables its button, gives the title a running colour and rewrites the
 * title from a format once a second. It puts the button's title, colour and interaction back when
 * the count reaches zero, is stopped, or is destroyed. Time moves through loop() from the
 * testsupport::ManualClockTest base. The tests check that the main run loop has no timer left once
 * a countdown ends. The fixture gives the button a title and a white title colour for the
 * countdown to restore.
 */
#include "platform/ui/Countdown.h"

#include "platform/ui/Button.h"

#include "tests/platform/ui/support/UiTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class CountdownTest : public testsupport::ManualClockTest {
protected:
    void SetUp() override {
        ManualClockTest::SetUp();
        button->setTitle("获取验证码");
        button->setTitleColor(gfx::Color::white());
    }

    // Reads the normal-state title, treating a missing title as an empty string.
    std::string title() const { return button->titleForState(ui::ControlState::normal).value_or(""); }

    // The title at each whole second from now, up to `seconds`.
    std::vector<std::string> titlesOver(int seconds) {
        // Starts with the current title, so the result holds seconds + 1 entries.
        std::vector<std::string> seen{title()};
        for (int i = 0; i < seconds; ++i) {
            loop().advance(1);
            seen.push_back(title());
        }
        return seen;
    }

    std::shared_ptr<ui::Button> button = ui::View::create<ui::Button>(gfx::Rect{0, 0, 100, 30});
};

TEST_F(CountdownTest, ShowsEachSecondFromTheStartAndRestoresTheButtonAtZero) {
    ui::Countdown countdown(button, "%.2d秒后重新发送", gfx::Color::red());
    int finished = 0;
    countdown.setFinished([&] { ++finished; });

    countdown.start(5);
    EXPECT_TRUE(countdown.isRunning());
    EXPECT_FALSE(button->isUserInteractionEnabled());
    EXPECT_EQ(button->titleColorForState(ui::ControlState::normal), gfx::Color::red());

    // start(5) shows 05 at once and four one-second advances reach 01. The fifth advance reaches
    // zero and restores the original title.
    EXPECT_EQ(titlesOver(5), (std::vector<std::string>{"05秒后重新发送", "04秒后重新发送", "03秒后重新发送",
                                                        "02秒后重新发送", "01秒后重新发送", "获取验证码"}));
    EXPECT_FALSE(countdown.isRunning());
    EXPECT_TRUE(button->isUserInteractionEnabled());
    EXPECT_EQ(button->titleColorForState(ui::ControlState::normal), gfx::Color::white());
    EXPECT_EQ(finished, 1);

    loop().advance(10);  // nothing ticks afterwards
    EXPECT_EQ(title(), "获取验证码");
    EXPECT_FALSE(fnd::RunLoop::main().nextTimerDate());
}

TEST_F(CountdownTest, FormatsTheNumberAsItsFormatAsks) {
    const struct {
        const char* format;
        std::int64_t seconds;
        const char* shown;
    } cases[] = {
        {"%ld秒重新获取", 59, "59秒重新获取"},
        {"%d秒后重发", 7, "7秒后重发"},
        {"%.2d秒后重新发送", 60, "60秒后重新发送"},  // the whole count, not its minutes' remainder
        {"%.2d秒后重新发送", 120, "120秒后重新发送"},
        {"剩余%s秒", 3, "3"},  // a conversion that does not take a number shows the number alone
    };
    for (const auto& c : cases) {
        ui::Countdown countdown(button, c.format);
        countdown.start(c.seconds);
        EXPECT_EQ(title(), c.shown) << c.format;
        EXPECT_EQ(button->titleColorForState(ui::ControlState::normal), gfx::Color::white()) << "no running colour";
    }
    EXPECT_EQ(title(), "获取验证码");  // each countdown put the button back when it went
    EXPECT_TRUE(button->isUserInteractionEnabled());
}

TEST_F(CountdownTest, EndAtNextTickStopAndRestart) {
    ui::Countdown countdown(button, "%d");
    countdown.start(10);
    loop().advance(2);
    countdown.endAtNextTick();
    // Ending at the next tick leaves the 8 shown after two seconds of a 10-second count. The
    // button is restored at the next whole second.
    EXPECT_EQ(title(), "8");
    loop().advance(1);
    EXPECT_EQ(title(), "获取验证码");
    EXPECT_FALSE(countdown.isRunning());

    // Starting again while counting starts over with one timer, and stop() ends at once.
    countdown.start(10);
    loop().advance(3.5);
    // Restarted half-way through a second, the new count shows 4 at once. It then ticks a whole
    // second after the restart, not at the old timer's times.
    countdown.start(4);
    EXPECT_EQ(titlesOver(2), (std::vector<std::string>{"4", "3", "2"}));
    countdown.stop();
    EXPECT_EQ(title(), "获取验证码");
    EXPECT_TRUE(button->isUserInteractionEnabled());
    EXPECT_FALSE(fnd::RunLoop::main().nextTimerDate());

    // A count of zero never starts.
    countdown.start(0);
    EXPECT_FALSE(countdown.isRunning());
}

TEST_F(CountdownTest, StopsWhenTheButtonOrTheCountdownGoes) {
    {
        ui::Countdown countdown(button, "%d");
        countdown.start(30);
        loop().advance(1);
    }  // the screen holding it closed
    EXPECT_EQ(title(), "获取验证码");
    EXPECT_TRUE(button->isUserInteractionEnabled());
    EXPECT_FALSE(fnd::RunLoop::main().nextTimerDate());

    ui::Countdown countdown(button, "%d");
    std::weak_ptr<ui::Button> weak = button;
    countdown.start(30);
    // The countdown holds the button only weakly, so dropping the test's pointer destroys the
    // button. The next tick then finds it gone and stops the countdown.
    button.reset();
    EXPECT_TRUE(weak.expired());  // not kept alive by the count
    loop().advance(1);
    EXPECT_FALSE(countdown.isRunning());
    EXPECT_FALSE(fnd::RunLoop::main().nextTimerDate());
    countdown.start(5);  // no button: nothing starts
    EXPECT_FALSE(countdown.isRunning());
}

}  // namespace
