#include "platform/shell/DesktopWindow.h"

#include "platform/foundation/RunLoop.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

using gfx::Rect;

namespace {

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

TEST_F(DesktopWindowTest, drawsOnlyWhenSomethingChangedAndUploadsTheChange) {
    auto box = ui::View::create(Rect{100, 200, 10, 20});
    box->setBackgroundColor(gfx::Color::blue());
    root->addSubview(box);

    ASSERT_TRUE(desktop->step(0));
    ASSERT_EQ(desktop->frameCount(), 1);
    const auto& frame = desktop->lastFrame();
    EXPECT_EQ(frame.pixelWidth(), 750);  // 375 points at a desktop scale of 2
    EXPECT_EQ(frame.pixel(2 * 105, 2 * 210), gfx::Color::blue());
    EXPECT_EQ(frame.pixel(10, 10), gfx::Color::white());

    desktop->step(0);
    EXPECT_EQ(desktop->frameCount(), 1);  // nothing changed, nothing drawn

    box->setBackgroundColor(gfx::Color::red());
    desktop->step(0);
    EXPECT_EQ(desktop->frameCount(), 2);
    EXPECT_EQ(desktop->lastUploadRect(), (Rect{200, 400, 20, 40}));
}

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
    unsetenv("ZITONG_WINDOW_SCALE");
}
