// Scroll views driven by real touch sequences through the window and by the manual clock: paging
// lands on exact multiples of the width, animated offsets land exactly, and the delegate hears
// every step.
#include "platform/ui/ScrollView.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"

#include "tests/platform/ui/support/UiTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ui::ScrollView;

// Delegate that logs each phase callback by name into calls and the x offset of every scroll into
// xs, so tests can compare exact sequences. Tests clear the two vectors separately.
class Recorder : public ui::ScrollViewDelegate {
public:
    std::vector<std::string> calls;
    std::vector<double> xs;  // offset x at each didScroll

    void scrollViewDidScroll(ScrollView& sv) override { xs.push_back(sv.contentOffset().x); }
    void scrollViewWillBeginDragging(ScrollView&) override { calls.push_back("willBeginDragging"); }
    void scrollViewDidEndDraggingWillDecelerate(ScrollView&, bool decelerate) override {
        calls.push_back(decelerate ? "didEndDragging(decelerate)" : "didEndDragging");
    }
    void scrollViewWillBeginDecelerating(ScrollView&) override { calls.push_back("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(ScrollView&) override { calls.push_back("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { calls.push_back("didEndScrollingAnimation"); }
};

class ScrollViewTest : public ::testing::Test {
protected:
    // The manual clock is installed before any view is built, so animation and deceleration timing
    // follow the clock. The 320-wide view with 960 of content has three pages, at offsets 0, 320
    // and 640. The recorder is held here because the view is given a shared pointer to it.
    void SetUp() override {
        clock = std::make_shared<fnd::ManualClock>();
        fnd::setClock(clock);
        window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
        scroll = std::make_shared<ScrollView>(gfx::Rect{0, 0, 320, 150});
        scroll->setContentSize({960, 150});
        window->addSubview(scroll);
        recorder = std::make_shared<Recorder>();
        scroll->setDelegate(recorder);
    }
    // Advancing five seconds first lets pending decelerations and bounces finish. Remaining
    // animations are cancelled before the clock is cleared, so nothing runs after the test without
    // a clock.
    void TearDown() override {
        fnd::RunLoop::main().advance(5);
        ui::Animation::cancelAll();
        fnd::setClock(nullptr);
    }

    // A finger from `from` to `to` in equal steps over `seconds`, then lifted there.
    void drag(gfx::Point from, gfx::Point to, double seconds, int steps = 10) {
        testsupport::drag(*window, from, to, seconds, steps);
    }

    std::shared_ptr<fnd::ManualClock> clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ScrollView> scroll;
    std::shared_ptr<Recorder> recorder;
};

// Every case drags along y=75 from a page-aligned start. A 200-point move in 0.2s is a flick; the
// 2.0s drags are slow. Case three moves 40 points from 320 and expects 320 again. Case four moves
// 200 points, past the 160 midpoint between 320 and 640, and expects 640. The last case starts at
// 640, the furthest offset (960 - 320), and expects to stay there.
TEST_F(ScrollViewTest, PagingSettlesOnExactMultiplesOfTheWidth) {
    struct Case {
        const char* name;
        double start;
        double fromX, toX, seconds;
        double landing;
    } cases[] = {
        {"a flick to the left turns to the next page", 320, 300, 100, 0.2, 640},
        {"a flick to the right turns to the previous page", 320, 100, 300, 0.2, 0},
        {"a short slow drag falls back", 320, 200, 160, 2.0, 320},
        {"a slow drag past the middle goes on", 320, 300, 100, 2.0, 640},
        {"a flick past the last page stays on it", 640, 300, 100, 0.2, 640},
    };
    scroll->setPagingEnabled(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scroll->setContentOffset({c.start, 0});
        // Clearing per case means calls.front() is the first event of this drag, not a leftover
        // from the previous case.
        recorder->calls.clear();
        drag({c.fromX, 75}, {c.toX, 75}, c.seconds);
        // One second on the run loop lets any deceleration or bounce-back settle before the
        // landing is checked.
        fnd::RunLoop::main().advance(1);
        EXPECT_EQ(scroll->contentOffset(), (gfx::Point{c.landing, 0}));
        EXPECT_FALSE(scroll->isDecelerating());
        EXPECT_FALSE(scroll->isDragging());
        ASSERT_FALSE(recorder->calls.empty());
        EXPECT_EQ(recorder->calls.front(), "willBeginDragging");
    }
}

// A fast 200-point flick from page 1 is still moving when the finger lifts. The test expects an
// indicator then and none once deceleration ends at 640, with the four phase callbacks in this
// order.
TEST_F(ScrollViewTest, DragThenDecelerationReportsEveryPhaseInOrder) {
    scroll->setPagingEnabled(true);
    scroll->setContentOffset({320, 0});
    recorder->xs.clear();
    drag({300, 75}, {100, 75}, 0.2);
    EXPECT_TRUE(scroll->isDecelerating());
    EXPECT_NE(scroll->horizontalScrollIndicator(), nullptr);
    // The count at lift splits scroll reports made by the ten drag steps from those made by
    // deceleration.
    const std::size_t scrolledWhileDragging = recorder->xs.size();
    EXPECT_GT(scrolledWhileDragging, 5u);
    fnd::RunLoop::main().advance(1);
    EXPECT_GT(recorder->xs.size(), scrolledWhileDragging + 5);
    EXPECT_EQ(recorder->xs.back(), 640);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"willBeginDragging", "didEndDragging(decelerate)",
                                                         "willBeginDecelerating", "didEndDecelerating"}));
    EXPECT_EQ(scroll->horizontalScrollIndicator(), nullptr);
}

// An animated set leaves the offset untouched at once. It moves only as the run loop advances, so
// after 0.1s x lies strictly between 0 and 640. No phase callback arrives until the end, and the
// final report is exactly 640.
TEST_F(ScrollViewTest, AnimatedOffsetScrollsOnTheClockAndLandsExactly) {
    scroll->setContentOffset({0, 0});
    recorder->xs.clear();
    scroll->setContentOffset({640, 0}, true);
    EXPECT_EQ(scroll->contentOffset().x, 0);
    fnd::RunLoop::main().advance(0.1);
    ASSERT_FALSE(recorder->xs.empty());
    EXPECT_GT(recorder->xs.back(), 0);
    EXPECT_LT(recorder->xs.back(), 640);
    EXPECT_TRUE(recorder->calls.empty());
    fnd::RunLoop::main().advance(1);
    EXPECT_EQ(scroll->contentOffset(), (gfx::Point{640, 0}));
    EXPECT_EQ(recorder->xs.back(), 640);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"didEndScrollingAnimation"}));
    // Each recorded x is at least the one before, so the animation never overshoots and comes
    // back.
    for (std::size_t i = 1; i < recorder->xs.size(); ++i) EXPECT_GE(recorder->xs[i], recorder->xs[i - 1]);
}

// A plain set made mid-animation must win: a second later the offset is still 100. No
// didEndScrollingAnimation is sent for the interrupted animation.
TEST_F(ScrollViewTest, OffsetSetWithoutAnimationStopsAnAnimatedScroll) {
    scroll->setContentOffset({640, 0}, true);
    fnd::RunLoop::main().advance(0.1);
    scroll->setContentOffset({100, 0});
    fnd::RunLoop::main().advance(1);
    EXPECT_EQ(scroll->contentOffset(), (gfx::Point{100, 0}));
    EXPECT_TRUE(recorder->calls.empty());
}

// The banner's endless pager: three slots, re-centred on the middle one whenever an end slot shows.
class EndlessPager : public ui::ScrollViewDelegate {
public:
    int page = 0;
    int endedAnimations = 0;
    // This runs inside didScroll, so its own setContentOffset calls re-enter the scroll view. With
    // w=320, reaching x=640 counts one page forward and snaps back to 320. Reaching x=0 counts one
    // page back.
    void scrollViewDidScroll(ScrollView& sv) override {
        const double w = sv.bounds().size.width;
        // Converting through long truncates toward zero. For example, 639.7 becomes 639 and does
        // not yet count as the third slot, and -0.5 becomes 0 and counts as the first.
        const double x = double(long(sv.contentOffset().x));
        if (x >= 2 * w) {
            ++page;
            sv.setContentOffset({w, 0});
        }
        if (x <= 0) {
            --page;
            sv.setContentOffset({w, 0});
        }
    }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { ++endedAnimations; }
};

// The animated move from 320 to 640 triggers the re-centre inside didScroll. The animation is
// still expected to report its end exactly once, and the view rests on the middle slot. Each swipe
// then moves the page count by one and returns to 320.
TEST_F(ScrollViewTest, EndlessPagerReCentresDuringDragsAndTimedAdvances) {
    auto pager = std::make_shared<EndlessPager>();
    scroll->setDelegate(pager);
    scroll->setPagingEnabled(true);
    scroll->setContentOffset({320, 0});

    // A timed advance: one width further, animated.
    scroll->setContentOffset({scroll->contentOffset().x + 320, 0}, true);
    fnd::RunLoop::main().advance(1);
    EXPECT_EQ(pager->page, 1);
    EXPECT_EQ(scroll->contentOffset(), (gfx::Point{320, 0}));
    EXPECT_EQ(pager->endedAnimations, 1);

    // Swipes both ways.
    drag({300, 75}, {100, 75}, 0.2);
    fnd::RunLoop::main().advance(1);
    EXPECT_EQ(pager->page, 2);
    EXPECT_EQ(scroll->contentOffset(), (gfx::Point{320, 0}));
    drag({100, 75}, {300, 75}, 0.2);
    fnd::RunLoop::main().advance(1);
    EXPECT_EQ(pager->page, 1);
    EXPECT_EQ(scroll->contentOffset(), (gfx::Point{320, 0}));
}

// Paging is left off here. A 100-point move in 0.05s over five steps gives a high release speed,
// so deceleration is expected to carry to the content edge at 640 and stop there.
TEST_F(ScrollViewTest, FlingDeceleratesAndStopsAtTheEdge) {
    scroll->setContentOffset({0, 0});
    drag({300, 75}, {200, 75}, 0.05, 5);
    EXPECT_TRUE(scroll->isDecelerating());
    fnd::RunLoop::main().advance(5);
    EXPECT_EQ(scroll->contentOffset(), (gfx::Point{640, 0}));
    EXPECT_EQ(recorder->calls.back(), "didEndDecelerating");
}

// Dragging right from offset 0 pulls the offset below zero while the finger is down, and the run
// loop brings it back to 0. With bounces off, the same drag never leaves 0.
TEST_F(ScrollViewTest, DragPastTheEdgeBouncesBack) {
    scroll->setContentOffset({0, 0});
    drag({100, 75}, {200, 75}, 2.0);
    EXPECT_LT(scroll->contentOffset().x, 0);
    fnd::RunLoop::main().advance(1);
    EXPECT_EQ(scroll->contentOffset(), (gfx::Point{0, 0}));

    scroll->setBounces(false);
    drag({100, 75}, {200, 75}, 2.0);
    EXPECT_EQ(scroll->contentOffset(), (gfx::Point{0, 0}));
}

// The drag starts on the button, which sits inside the scroll view's content. The pan must win: no
// press, no highlight left behind, and a positive offset afterwards.
TEST_F(ScrollViewTest, DragOverAButtonScrollsInsteadOfPressingIt) {
    auto button = std::make_shared<ui::Button>(gfx::Rect{50, 50, 200, 50});
    scroll->addSubview(button);
    int presses = 0;
    button->addAction(ui::ControlEvent::touchUpInside, [&](ui::Control&) { ++presses; });

    drag({150, 75}, {100, 75}, 0.3);
    fnd::RunLoop::main().advance(2);
    EXPECT_EQ(presses, 0);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_GT(scroll->contentOffset().x, 0);

    // The button centre is converted to a point for the window's touch delivery. A still tap
    // there, with no movement, must reach the button as one touch-up-inside.
    const gfx::Point onButton = button->convertPointTo(button->bounds().center(), nullptr);
    window->sendTouches(ui::TouchPhase::began, {onButton});
    window->sendTouches(ui::TouchPhase::ended, {onButton});
    EXPECT_EQ(presses, 1);
}

// With scrolling disabled the drag neither moves the offset nor produces any delegate phase
// callback.
TEST_F(ScrollViewTest, DisabledScrollingLeavesTheOffsetAlone) {
    scroll->setScrollEnabled(false);
    drag({300, 75}, {100, 75}, 0.2);
    fnd::RunLoop::main().advance(1);
    EXPECT_EQ(scroll->contentOffset(), (gfx::Point{0, 0}));
    EXPECT_TRUE(recorder->calls.empty());
}

// The 150-high pager is nested in a vertically scrolling 320x480 view with 1000 of content. A
// 100-point upward drag that starts inside the pager at y=140 must move the outer view, not the
// pager.
TEST_F(ScrollViewTest, VerticalDragOnAHorizontalPagerScrollsTheOuterView) {
    auto outer = std::make_shared<ScrollView>(gfx::Rect{0, 0, 320, 480});
    outer->setContentSize({320, 1000});
    window->addSubview(outer);
    // The pager is detached from the window before it is added to the outer view, so it has one
    // superview.
    scroll->removeFromSuperview();
    outer->addSubview(scroll);

    drag({160, 140}, {160, 40}, 1.0);
    EXPECT_EQ(scroll->contentOffset().x, 0);
    EXPECT_GT(outer->contentOffset().y, 50);
}

// A pull-down header: when released far enough it keeps its space open with the top inset.
class PullHeader : public ui::ScrollViewDelegate {
public:
    // If the finger lifts with the content pulled at least 54 points past the top, this counts a
    // refresh. It then sets a 54-point top inset, so the view settles at y=-54 instead of 0.
    int refreshes = 0;
    void scrollViewDidEndDraggingWillDecelerate(ScrollView& sv, bool) override {
        if (sv.contentOffset().y <= -54) {
            ++refreshes;
            sv.setContentInset({54, 0, 0, 0});
        }
    }
};

// The header is an observer, not the delegate. Both must receive callbacks, and the inset the
// observer sets when the drag ends decides where the 300-point pull settles.
TEST_F(ScrollViewTest, ObserversHearEverythingAndMayHoldContentOpen) {
    auto list = std::make_shared<ScrollView>(gfx::Rect{0, 0, 320, 480});
    list->setContentSize({320, 2000});
    window->addSubview(list);
    auto delegate = std::make_shared<Recorder>();
    auto header = std::make_shared<PullHeader>();
    list->setDelegate(delegate);
    list->addObserver(header);

    drag({160, 100}, {160, 400}, 1.0);
    fnd::RunLoop::main().advance(1);
    EXPECT_EQ(header->refreshes, 1);
    EXPECT_EQ(list->contentOffset(), (gfx::Point{0, -54}));
    EXPECT_FALSE(delegate->calls.empty());  // the delegate still hears everything

    // Once the observer is removed, the inset and offset are reset. The same pull must then bounce
    // back to 0 without another refresh.
    list->removeObserver(header.get());
    list->setContentInset({});
    list->setContentOffset({0, 0});
    drag({160, 100}, {160, 400}, 1.0);
    fnd::RunLoop::main().advance(1);
    EXPECT_EQ(header->refreshes, 1);
    EXPECT_EQ(list->contentOffset(), (gfx::Point{0, 0}));
}

// The list is 400 high with 4000 of content, and indicator insets of 10 top, 10 bottom and 8
// right. The test checks near the top, middle and bottom. The visible rect starts at the current
// offset, so the indicator's frame is compared in the list's content coordinates.
TEST_F(ScrollViewTest, IndicatorStaysWithinItsInsetsWhileScrolling) {
    auto list = std::make_shared<ScrollView>(gfx::Rect{0, 0, 320, 400});
    list->setContentSize({320, 4000});
    list->setScrollIndicatorInsets({10, 0, 10, 8});
    window->addSubview(list);
    for (double y : {0.0, 1800.0, 3600.0}) {
        list->setContentOffset({0, y});
        // A 1-point animated move is what brings up the indicator. Checking 0.1s later catches it
        // mid-animation, and one more second must remove it.
        list->setContentOffset({0, y + 1}, true);
        fnd::RunLoop::main().advance(0.1);
        auto bar = list->verticalScrollIndicator();
        ASSERT_NE(bar, nullptr);
        const gfx::Rect visible{0, list->contentOffset().y, 320, 400};
        EXPECT_GE(bar->frame().minY(), visible.minY() + 10);
        EXPECT_LE(bar->frame().maxY(), visible.maxY() - 10);
        EXPECT_LE(bar->frame().maxX(), visible.maxX() - 8);
        fnd::RunLoop::main().advance(1);
        EXPECT_EQ(list->verticalScrollIndicator(), nullptr);
    }
}

}  // namespace
