/*
 * Tests a DesktopWindow opened on SDL's dummy video driver with the software renderer at scale 2,
 * so it needs no display. Each test builds views under the fixture's root, pushes synthetic SDL
 * events onto SDL's own queue, then calls step(0), which handles the queued events, draws if
 * anything changed, and returns false once the window has closed. SDL event coordinates are window
 * pixels, so the tests pass points times 2. The last suite checks how the scale in the environment
 * variable is parsed.
 */
#include "platform/shell/DesktopWindow.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

using gfx::Rect;

namespace {

// Counts the began and ended touch calls it gets and keeps where the first touch of the latest
// began set landed, in its own coordinates.
class Tracker : public ui::View {
public:
    using ui::View::View;
    int began = 0, ended = 0;
    gfx::Point lastBegan;
    void touchesBegan(const ui::TouchSet& t, const ui::Event&) override {
        ++began;
        lastBegan = t.front()->locationInView(this);
    }
    void touchesEnded(const ui::TouchSet&, const ui::Event&) override { ++ended; }
};

// Fails the test if SDL refuses the event. An ASSERT in a void helper leaves only the helper, so
// the test that called it carries on.
void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }

void pushKey(SDL_Keycode key) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    push(e);
}

// SDL_TEXTINPUT carries committed text and any other type is treated as an editing event, which is
// an input method's composition. SDL_strlcpy cuts the text to fit SDL's fixed buffer.
void pushText(Uint32 type, const char* text) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    if (type == SDL_TEXTINPUT) {
        SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    } else {
        SDL_strlcpy(e.edit.text, text, sizeof e.edit.text);
    }
    push(e);
}

// The integer y drops any fraction of dy, while preciseY keeps it. With the normal direction, a
// positive dy is a notch away from the user.
void pushWheel(int x, int y, float dy) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = int(dy);
    e.wheel.preciseY = dy;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    push(e);
}

// Button events always use the left button and a single click. Motion events report the left
// button mask in their state.
void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

class DesktopWindowTest : public ::testing::Test {
protected:
    // Unsetting the scale variable lets options.scale = 2 decide the scale. If open fails, the
    // ASSERT ends SetUp, shows the error text, and gtest skips the test body.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        unsetenv("ZITONG_WINDOW_SCALE");
        shell::DesktopWindow::Options options;
        options.softwareRenderer = true;
        options.scale = 2;
        std::string error;
        desktop = shell::DesktopWindow::open(options, &error);
        ASSERT_TRUE(desktop) << error;
        root = ui::View::create();
        desktop->setRootView(root);
    }

    std::unique_ptr<shell::DesktopWindow> desktop;
    std::shared_ptr<ui::View> root;
};

}  // namespace

// The box at (100, 200) sized 10 by 20 points covers pixels (200, 400) to (220, 440), so pixel
// (210, 420) is inside it. Pixel (10, 10) is outside it and shows the white background.
TEST_F(DesktopWindowTest, drawsOnlyWhenSomethingChangedAndUploadsTheChange) {
    auto box = ui::View::create(Rect{100, 200, 10, 20});
    box->setBackgroundColor(gfx::Color::blue());
    root->addSubview(box);

    ASSERT_TRUE(desktop->step(0));
    ASSERT_EQ(desktop->frameCount(), 1);
    const auto& frame = desktop->lastFrame();
    // Drawing only after a change means the second step, with nothing changed, draws no frame. A
    // new colour then redraws only the box's pixel rectangle.
    EXPECT_EQ(frame.pixelWidth(), 750);  // 375 points at a desktop scale of 2
    EXPECT_EQ(frame.pixel(2 * 105, 2 * 210), gfx::Color::blue());
    EXPECT_EQ(frame.pixel(10, 10), gfx::Color::white());

    desktop->step(0);
    EXPECT_EQ(desktop->frameCount(), 1);  // nothing changed, nothing drawn

    box->setBackgroundColor(gfx::Color::red());
    desktop->step(0);
    EXPECT_EQ(desktop->frameCount(), 2);
    // Only the changed box's pixels are uploaded: its 10 by 20 point rect at (100, 200) becomes 20
    // by 40 pixels at (200, 400).
    EXPECT_EQ(desktop->lastUploadRect(), (Rect{200, 400, 20, 40}));
}

// A click at pixel (140, 160) is window point (70, 80). The tracker's frame starts at (50, 60), so
// the touch lands at (20, 20) in the tracker.
TEST_F(DesktopWindowTest, mouseClickIsATouchAtWindowPoints) {
    auto tracker = ui::View::create<Tracker>(Rect{50, 60, 100, 40});
    root->addSubview(tracker);
    desktop->step(0);

    pushMouse(SDL_MOUSEBUTTONDOWN, 2 * 70, 2 * 80);
    pushMouse(SDL_MOUSEBUTTONUP, 2 * 70, 2 * 80);
    desktop->step(0);
    EXPECT_EQ(tracker->began, 1);
    EXPECT_EQ(tracker->ended, 1);
    EXPECT_EQ(tracker->lastBegan, (gfx::Point{20, 20}));

    // Without a pressed button, motion and a stray release are not touches.
    pushMouse(SDL_MOUSEMOTION, 2 * 70, 2 * 80);
    pushMouse(SDL_MOUSEBUTTONUP, 2 * 70, 2 * 80);
    desktop->step(0);
    EXPECT_EQ(tracker->began, 1);
    EXPECT_EQ(tracker->ended, 1);
}

// Point (160, 322) lies inside the button's frame (100, 300, 120, 44). Stepping between press and
// release lets the test see the highlight while the mouse is down.
TEST_F(DesktopWindowTest, clickOnButtonIsATap) {
    auto button = ui::View::create<ui::Button>(Rect{100, 300, 120, 44});
    button->setTitle("投资");
    root->addSubview(button);
    int taps = 0;
    button->addAction(ui::ControlEvent::touchUpInside, [&](ui::Control&) { ++taps; });
    desktop->step(0);

    pushMouse(SDL_MOUSEBUTTONDOWN, 2 * 160, 2 * 322);
    desktop->step(0);
    EXPECT_TRUE(button->isHighlighted());
    pushMouse(SDL_MOUSEBUTTONUP, 2 * 160, 2 * 322);
    desktop->step(0);
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(button->isHighlighted());
}

// The first text is pushed before the click and handled in the same step, while no field is
// focused. The click then makes the field first responder and turns on SDL text input.
TEST_F(DesktopWindowTest, keyboardAndInputMethodTextReachTheFocusedField) {
    auto field = ui::View::create<ui::TextField>(Rect{20, 100, 300, 40});
    root->addSubview(field);
    desktop->step(0);

    pushText(SDL_TEXTINPUT, "x");  // nothing focused: dropped
    pushMouse(SDL_MOUSEBUTTONDOWN, 2 * 100, 2 * 120);
    pushMouse(SDL_MOUSEBUTTONUP, 2 * 100, 2 * 120);
    desktop->step(0);
    ASSERT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(SDL_IsTextInputActive());

    // While a composition is pending, backspace goes to the input method, so the field keeps 众筹.
    // Committing 投资 clears the composition. The later backspace removes one whole character, 资,
    // and return leaves the text unchanged.
    pushText(SDL_TEXTINPUT, "众筹");
    pushText(SDL_TEXTEDITING, "tou");  // an input method composing
    pushKey(SDLK_BACKSPACE);           // edits the composition, not the text
    desktop->step(0);
    EXPECT_EQ(field->text(), "众筹");
    EXPECT_EQ(desktop->composition(), "tou");

    pushText(SDL_TEXTINPUT, "投资");  // committed
    desktop->step(0);
    EXPECT_EQ(field->text(), "众筹投资");
    EXPECT_TRUE(desktop->composition().empty());

    pushKey(SDLK_BACKSPACE);
    pushKey(SDLK_RETURN);
    desktop->step(0);
    EXPECT_EQ(field->text(), "众筹投");
}

// The list spans window y 100 to 400, and the pager is its first 100 points of content, so window
// y 100 to 200. Pixel (200, 300) is point (100, 150), which is over the pager. A wheel of -2 moves
// the list 80 points, which is 40 points per notch.
TEST_F(DesktopWindowTest, wheelScrollsTheScrollViewUnderThePointer) {
    auto list = ui::View::create<ui::ScrollView>(Rect{0, 100, 375, 300});
    list->setContentSize({375, 1000});
    list->addSubview(ui::View::create(Rect{0, 0, 375, 1000}));
    auto pager = ui::View::create<ui::ScrollView>(Rect{0, 0, 375, 100});
    pager->setContentSize({375 * 3, 100});
    pager->setPagingEnabled(true);
    list->addSubview(pager);
    root->addSubview(list);
    desktop->step(0);

    // Over the horizontal pager, a vertical wheel scrolls the list around it.
    pushWheel(2 * 100, 2 * 150, -2);  // two notches towards the user: content moves up
    desktop->step(0);
    EXPECT_EQ(list->contentOffset(), (gfx::Point{0, 80}));
    EXPECT_EQ(pager->contentOffset(), (gfx::Point{0, 0}));

    // A wheel of 5 would scroll the list up by 200 points, from offset 80 to -120. The offset is
    // held at the top, 0.
    pushWheel(2 * 100, 2 * 150, 5);  // past the top: stops there
    desktop->step(0);
    EXPECT_EQ(list->contentOffset(), (gfx::Point{0, 0}));

    // Point (100, 50) is above the list, so no scroll view takes the wheel.
    pushWheel(2 * 100, 2 * 50, -1);  // outside any scroll view
    desktop->step(0);
    EXPECT_EQ(list->contentOffset(), (gfx::Point{0, 0}));
}

// A post from another thread puts a user event on SDL's queue. The next step runs the posted work
// and takes the event off the queue.
TEST_F(DesktopWindowTest, postFromAnotherThreadQueuesAWakeEvent) {
    desktop->step(0);
    ASSERT_FALSE(SDL_HasEvents(SDL_USEREVENT, SDL_LASTEVENT));
    bool ran = false;
    std::thread worker([&] { fnd::RunLoop::main().post([&] { ran = true; }); });
    worker.join();
    // An event in SDL's queue is what ends the window's wait for the next event.
    EXPECT_TRUE(SDL_HasEvents(SDL_USEREVENT, SDL_LASTEVENT));
    desktop->step(0);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(SDL_HasEvents(SDL_USEREVENT, SDL_LASTEVENT));
}

// After a quit event, step returns false and the window reports closed. Dropping the window before
// opening a new one checks that SDL can start again.
TEST_F(DesktopWindowTest, closesOnQuitEvent) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_FALSE(desktop->step(0));
    EXPECT_TRUE(desktop->isClosed());
    desktop.reset();

    // Closed cleanly: another window can open afterwards.
    shell::DesktopWindow::Options options;
    options.softwareRenderer = true;
    EXPECT_TRUE(shell::DesktopWindow::open(options));
}

// Per the table, plain decimals such as 1.5 and 0.5 are accepted. Non-numbers, trailing text, zero
// and 100 give no scale.
TEST(DesktopWindowScale, environmentScaleMustBeASaneNumber) {
    struct Case {
        const char* text;
        std::optional<double> scale;
    } cases[] = {{"1.5", 1.5}, {"0.5", 0.5}, {"abc", std::nullopt}, {"2x", std::nullopt},
                 {"0", std::nullopt}, {"100", std::nullopt}, {"", std::nullopt}};
    for (const auto& c : cases) {
        setenv("ZITONG_WINDOW_SCALE", c.text, 1);
        EXPECT_EQ(shell::DesktopWindow::scaleFromEnvironment(), c.scale) << c.text;
    }
    // The variable is removed so later tests do not pick up the last case.
    unsetenv("ZITONG_WINDOW_SCALE");
}
