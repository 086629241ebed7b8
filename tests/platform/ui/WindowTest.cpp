/*
 * Tests how a window delivers touches, and how its root view, the key window and the screen
 * profiles behave. Touches follow each finger to the view it came down on. Exclusive-touch views
 * and tap counting are covered too, with tap counting timed by a ManualClock installed as the
 * global clock for each WindowTouches test. The Screen case changes the shared main screen and
 * puts back the 375x667 profile at the end, so later tests see the default size again.
 */
#include "platform/foundation/Clock.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ui;
using gfx::Point;
using gfx::Rect;

namespace {

// Logs each touch phase with the number of touches it received, and records the tap count of every
// finger that comes down.
struct Recorder : View {
    using View::View;
    std::vector<std::string> log;
    std::vector<int> tapCounts;
    void touchesBegan(const TouchSet& touches, const Event&) override {
        log.push_back("began " + std::to_string(touches.size()));
        for (const auto& t : touches) tapCounts.push_back(t->tapCount());
    }
    void touchesMoved(const TouchSet& touches, const Event&) override {
        log.push_back("moved " + std::to_string(touches.size()));
    }
    void touchesEnded(const TouchSet& touches, const Event&) override {
        log.push_back("ended " + std::to_string(touches.size()));
    }
};

// A 200x100 window split into two 100-point halves: points with x below 100 hit left, all others
// hit right.
class WindowTouches : public ::testing::Test {
protected:
    void SetUp() override { fnd::setClock(clock); }
    void TearDown() override { fnd::setClock(nullptr); }

    std::shared_ptr<fnd::ManualClock> clock = std::make_shared<fnd::ManualClock>();
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 200, 100});
    std::shared_ptr<Recorder> left = std::make_shared<Recorder>(Rect{0, 0, 100, 100});
    std::shared_ptr<Recorder> right = std::make_shared<Recorder>(Rect{100, 0, 100, 100});

    // The member initialisers have already run at this point, so both views exist when they are
    // added.
    WindowTouches() {
        window->addSubview(left);
        window->addSubview(right);
    }
};

}  // namespace

TEST_F(WindowTouches, eachFingerGoesToTheViewItCameDownOn) {
    // Fingers at (10,10) and (20,20) land on left, and (150,10) lands on right. As the
    // expectations show, a moved list of one point moves only the first finger, and an ended call
    // with an empty list ends every finger still down, leaving no active touches.
    window->sendTouches(TouchPhase::began, {{10, 10}, {150, 10}, {20, 20}});
    window->sendTouches(TouchPhase::moved, {{15, 10}});  // only the first finger moves
    window->sendTouches(TouchPhase::ended, {});
    EXPECT_EQ(left->log, (std::vector<std::string>{"began 2", "moved 1", "ended 2"}));
    EXPECT_EQ(right->log, (std::vector<std::string>{"began 1", "ended 1"}));
    EXPECT_TRUE(window->activeTouches().empty());
}

// The finger moves to (150,10), inside right, but its moved and ended events still go to left,
// where it began.
TEST_F(WindowTouches, fingerThatLeavesItsViewStaysWithIt) {
    window->sendTouches(TouchPhase::began, {{10, 10}});
    window->sendTouches(TouchPhase::moved, {{150, 10}});
    window->sendTouches(TouchPhase::ended, {{150, 10}});
    EXPECT_EQ(left->log, (std::vector<std::string>{"began 1", "moved 1", "ended 1"}));
    EXPECT_TRUE(right->log.empty());
}

// While left, an exclusive-touch view, tracks a finger, a second finger on right is not delivered
// at all. The reverse holds as well: left takes no new finger while right tracks one.
TEST_F(WindowTouches, exclusiveTouchViewKeepsOtherFingersOut) {
    left->setExclusiveTouch(true);
    window->sendTouches(TouchPhase::began, {{10, 10}});
    window->sendTouches(TouchPhase::began, {{150, 10}});
    window->sendTouches(TouchPhase::ended, {});
    EXPECT_EQ(left->log, (std::vector<std::string>{"began 1", "ended 1"}));
    EXPECT_TRUE(right->log.empty());

    // Nor does it take a finger while another view tracks one.
    left->log.clear();
    window->sendTouches(TouchPhase::began, {{150, 10}});
    window->sendTouches(TouchPhase::began, {{10, 10}});
    window->sendTouches(TouchPhase::ended, {});
    EXPECT_TRUE(left->log.empty());
    EXPECT_EQ(right->log, (std::vector<std::string>{"began 1", "ended 1"}));
}

// The second tap comes 0.2 s later and 2 points away, and counts as 2. The third comes 0.5 s after
// that at the same place and starts again at 1. So 0.2 s and 2 points fall inside the limits for a
// repeated tap, and 0.5 s falls outside them.
TEST_F(WindowTouches, quickTapsInThePlaceCountUp) {
    auto tap = [&](Point p) {
        window->sendTouches(TouchPhase::began, {p});
        window->sendTouches(TouchPhase::ended, {p});
    };
    tap({10, 10});
    clock->advanceBy(0.2);
    tap({12, 10});
    clock->advanceBy(0.5);
    tap({12, 10});
    EXPECT_EQ(left->tapCounts, (std::vector<int>{1, 2, 1}));
}

// The child is made without a frame and gets its size only in layoutSubviews. The touch at (10,10)
// can reach it only if the window lays out pending views before it hit-tests.
TEST_F(WindowTouches, layoutRunsBeforeHitTesting) {
    struct Placing : View {
        std::shared_ptr<Recorder> child = std::make_shared<Recorder>();
        Placing() { addSubview(child); }
        void layoutSubviews() override { child->setFrame(bounds()); }
    };
    auto placing = std::make_shared<Placing>();
    placing->setFrame({0, 0, 50, 50});
    window->addSubview(placing);
    window->sendTouches(TouchPhase::began, {{10, 10}});
    window->sendTouches(TouchPhase::ended, {{10, 10}});
    EXPECT_EQ(placing->child->log, (std::vector<std::string>{"began 1", "ended 1"}));
}

// The root view takes the window's frame and follows later frame changes. Setting a new root view
// detaches the old one, leaving the new one as the only subview.
TEST(Window, rootViewFillsTheWindowAndFollowsItsSize) {
    auto window = std::make_shared<Window>(Rect{0, 0, 320, 480});
    auto first = View::create();
    auto second = View::create();
    window->setRootView(first);
    EXPECT_EQ(first->frame(), (Rect{0, 0, 320, 480}));
    window->setFrame({0, 0, 375, 667});
    EXPECT_EQ(first->frame(), (Rect{0, 0, 375, 667}));
    window->setRootView(second);
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(window->subviews(), std::vector<std::shared_ptr<View>>{second});
}

// Only one window is key at a time. After b, the key window, is destroyed, keyWindow() returns
// null rather than falling back to a.
TEST(Window, oneKeyWindowAtATime) {
    auto a = std::make_shared<Window>(Rect{0, 0, 10, 10});
    auto b = std::make_shared<Window>(Rect{0, 0, 10, 10});
    a->makeKeyAndVisible();
    EXPECT_TRUE(a->isKeyWindow());
    b->makeKeyWindow();
    EXPECT_FALSE(a->isKeyWindow());
    EXPECT_EQ(Window::keyWindow(), b);
    b.reset();
    EXPECT_EQ(Window::keyWindow(), nullptr);
}

// Each named profile sets the main screen's size and scale. A Window made with no frame takes the
// screen's full size.
TEST(Screen, deviceProfiles) {
    struct Case {
        const char* name;
        gfx::Size size;
        double scale;
    };
    const Case cases[] = {
        {"320x480", {320, 480}, 2}, {"320x568", {320, 568}, 2}, {"375x667", {375, 667}, 2}, {"414x736", {414, 736}, 3}};
    Screen& screen = Screen::main();
    EXPECT_EQ(screen.profile(), DeviceProfile::phone375x667);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto profile = Screen::profileNamed(c.name);
        ASSERT_TRUE(profile);
        screen.setProfile(*profile);
        EXPECT_EQ(screen.size(), c.size);
        EXPECT_EQ(screen.scale(), c.scale);
        EXPECT_EQ(Window().frame(), (Rect{{0, 0}, c.size}));
    }
    // An unknown name gives an empty result.
    EXPECT_FALSE(Screen::profileNamed("1024x768"));
    screen.setProfile(DeviceProfile::phone375x667);
}
