/*
 * Tests tap, double-tap, two-finger tap, long-press, pan, pinch and swipe recognisers by sending
 * touches to a 200 × 200 window. A manual clock serves as the platform clock, and the main run
 * loop is advanced to move time. The fixture places a TrackingView at (50, 50, 100, 100) that logs
 * the raw touches reaching it, so tests can see when a recogniser cancels them; it can also refuse
 * recognisers attached to other views. recognizer<R> attaches a recogniser whose action records
 * its state on each firing. tap and drag build touch sequences, and drag advances the clock
 * between moves.
 */
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ui;
using gfx::Point;
using gfx::Rect;

namespace {

// A view that records what reaches it, like a control tracking its touches.
struct TrackingView : View {
    using View::View;
    // Raw touch callbacks in arrival order; a recogniser that cancels the view's touches shows as
    // cancelled in place of ended.
    std::vector<std::string> log;
    bool acceptsOtherRecognizers = true;
    void touchesBegan(const TouchSet&, const Event&) override { log.push_back("began"); }
    void touchesMoved(const TouchSet&, const Event&) override { log.push_back("moved"); }
    void touchesEnded(const TouchSet&, const Event&) override { log.push_back("ended"); }
    void touchesCancelled(const TouchSet&, const Event&) override { log.push_back("cancelled"); }
    // With acceptsOtherRecognizers false, recognisers attached to other views, such as the
    // window's, are refused, while the view's own are still allowed.
    bool gestureRecognizerShouldBegin(GestureRecognizer& r) override {
        return acceptsOtherRecognizers || r.viewPtr() == this;
    }
};

class Gestures : public ::testing::Test {
protected:
    void SetUp() override { fnd::setClock(clock); }
    void TearDown() override {
        Animation::cancelAll();
        loop().advance(10);  // lets pending one-shot timers go before the next test's clock
        fnd::setClock(nullptr);
    }

    static fnd::RunLoop& loop() { return fnd::RunLoop::main(); }

    // No clock time passes between touch down and touch up.
    void tap(Point p) {
        window->sendTouches(TouchPhase::began, {p});
        window->sendTouches(TouchPhase::ended, {p});
    }
    // Moves in equal steps and advances the run loop before each one, so the drag lasts steps ×
    // secondsPerStep, 0.04 seconds with the defaults.
    void drag(Point from, Point to, int steps = 4, double secondsPerStep = 0.01) {
        window->sendTouches(TouchPhase::began, {from});
        for (int i = 1; i <= steps; ++i) {
            loop().advance(secondsPerStep);
            const double f = double(i) / steps;
            window->sendTouches(TouchPhase::moved, {{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}});
        }
        window->sendTouches(TouchPhase::ended, {to});
    }

    template <typename R>
    std::shared_ptr<R> recognizer(std::vector<GestureState>& states, View& on) {
        // states is captured by reference, so the vector must outlive every touch the recogniser
        // sees.
        auto r = GestureRecognizer::make<R>([&states](R& g) { states.push_back(g.state()); });
        on.addGestureRecognizer(r);
        return r;
    }

    std::shared_ptr<fnd::ManualClock> clock = std::make_shared<fnd::ManualClock>();
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 200, 200});
    std::shared_ptr<TrackingView> target = std::make_shared<TrackingView>(Rect{50, 50, 100, 100});

    // Members are initialised in declaration order, so the window and target both exist here. The
    // target's origin (50, 50) separates window points from target points.
    Gestures() { window->addSubview(target); }
};

}  // namespace

TEST_F(Gestures, tapOnAViewFiresItsRecogniserAndItsAncestors) {
    std::vector<GestureState> onTarget, onWindow;
    auto tapTarget = recognizer<TapGestureRecognizer>(onTarget, *target);
    recognizer<TapGestureRecognizer>(onWindow, *window);
    Point where;
    tapTarget->addAction([&](GestureRecognizer& g) { where = g.locationInView(target.get()); });

    tap({60, 70});
    EXPECT_EQ(onTarget, std::vector<GestureState>{GestureState::recognized});
    // Window point (60, 70) minus the target's origin (50, 50).
    EXPECT_EQ(where, (Point{10, 20}));
    // The first to recognise keeps the touch: the window's recogniser failed.
    EXPECT_TRUE(onWindow.empty());
    EXPECT_EQ(tapTarget->state(), GestureState::possible);  // ready for the next tap

    // (10, 10) lies outside the target, so only the window's recogniser sees this tap.
    tap({10, 10});
    EXPECT_EQ(onTarget.size(), 1u);
    EXPECT_EQ(onWindow.size(), 1u);
}

TEST_F(Gestures, tapFailsWhenTheFingerSlides) {
    std::vector<GestureState> states;
    recognizer<TapGestureRecognizer>(states, *target);
    window->sendTouches(TouchPhase::began, {{60, 60}});
    // A 20-point slide fails the tap. The next tap still works, so the failure ends with the
    // touch.
    window->sendTouches(TouchPhase::moved, {{80, 60}});
    window->sendTouches(TouchPhase::ended, {{80, 60}});
    EXPECT_TRUE(states.empty());
    tap({60, 60});
    EXPECT_EQ(states.size(), 1u);
}

TEST_F(Gestures, doubleTapNeedsBothTapsInTimeAndClose) {
    std::vector<GestureState> states;
    auto r = recognizer<TapGestureRecognizer>(states, *target);
    r->numberOfTapsRequired = 2;

    tap({60, 60});
    loop().advance(0.3);
    EXPECT_TRUE(states.empty());
    // A second tap 0.3 seconds later and about two points away completes the pair.
    tap({62, 61});
    EXPECT_EQ(states.size(), 1u);

    tap({60, 60});
    loop().advance(0.4);  // too late: the series failed in between
    tap({60, 60});
    EXPECT_EQ(states.size(), 1u);
    loop().advance(0.1);
    tap({60, 60});  // ...but that late tap started a new series
    EXPECT_EQ(states.size(), 2u);

    loop().advance(1);
    tap({60, 60});
    // Eighty points off on each axis, so the pair fails.
    tap({140, 140});  // too far from the first
    EXPECT_EQ(states.size(), 2u);
}

TEST_F(Gestures, twoFingerTapNeedsTwoFingers) {
    std::vector<GestureState> states;
    auto r = recognizer<TapGestureRecognizer>(states, *target);
    r->numberOfTouchesRequired = 2;
    tap({60, 60});
    EXPECT_TRUE(states.empty());
    window->sendTouches(TouchPhase::began, {{60, 60}, {90, 90}});
    window->sendTouches(TouchPhase::ended, {{60, 60}, {90, 90}});
    EXPECT_EQ(states.size(), 1u);
}

TEST_F(Gestures, longPressBeginsAfterHalfASecondOnTheClock) {
    std::vector<GestureState> states;
    recognizer<LongPressGestureRecognizer>(states, *target);

    window->sendTouches(TouchPhase::began, {{60, 60}});
    // The press begins from the run loop's clock at 0.5 seconds, with no further touch needed.
    loop().advance(0.49);
    EXPECT_TRUE(states.empty());
    loop().advance(0.01);
    EXPECT_EQ(states, std::vector<GestureState>{GestureState::began});
    window->sendTouches(TouchPhase::moved, {{90, 60}});  // once begun, it may move
    window->sendTouches(TouchPhase::ended, {{90, 60}});
    EXPECT_EQ(states, (std::vector<GestureState>{GestureState::began, GestureState::changed, GestureState::ended}));

    // Lifted early, or moved too far while waiting: nothing.
    states.clear();
    window->sendTouches(TouchPhase::began, {{60, 60}});
    loop().advance(0.3);
    window->sendTouches(TouchPhase::ended, {{60, 60}});
    loop().advance(1);
    window->sendTouches(TouchPhase::began, {{60, 60}});
    // A 15-point move before half a second has passed ends the wait.
    window->sendTouches(TouchPhase::moved, {{75, 60}});
    loop().advance(1);
    window->sendTouches(TouchPhase::ended, {{75, 60}});
    EXPECT_TRUE(states.empty());
}

TEST_F(Gestures, recognisingCancelsTheViewsTouchesUnlessToldNot) {
    std::vector<GestureState> states;
    auto r = recognizer<TapGestureRecognizer>(states, *target);
    tap({60, 60});
    // By default, recognising makes the view get cancelled in place of ended.
    EXPECT_EQ(target->log, (std::vector<std::string>{"began", "cancelled"}));
    EXPECT_EQ(states.size(), 1u);

    target->log.clear();
    r->setCancelsTouchesInView(false);
    tap({60, 60});
    EXPECT_EQ(target->log, (std::vector<std::string>{"began", "ended"}));
    EXPECT_EQ(states.size(), 2u);
}

TEST_F(Gestures, continuousRecogniserTakesTheTouchesWhenItBegins) {
    std::vector<GestureState> states;
    recognizer<PanGestureRecognizer>(states, *target);
    window->sendTouches(TouchPhase::began, {{60, 60}});
    window->sendTouches(TouchPhase::moved, {{63, 60}});  // under the hysteresis: the view still sees it
    window->sendTouches(TouchPhase::moved, {{90, 60}});  // the pan begins
    window->sendTouches(TouchPhase::moved, {{100, 60}});
    window->sendTouches(TouchPhase::ended, {{100, 60}});
    // The view sees began and the 3-point move, then cancelled once the pan begins at 30 points.
    // Later moves and the end go only to the pan.
    EXPECT_EQ(target->log, (std::vector<std::string>{"began", "moved", "cancelled"}));
    EXPECT_EQ(states, (std::vector<GestureState>{GestureState::began, GestureState::changed, GestureState::ended}));
}

TEST_F(Gestures, aViewMayKeepItsTapsFromAnAncestorsRecogniser) {
    std::vector<GestureState> states;
    recognizer<TapGestureRecognizer>(states, *window);
    // The target's gestureRecognizerShouldBegin refuses the window's recogniser, so the view keeps
    // the whole tap.
    target->acceptsOtherRecognizers = false;
    tap({60, 60});
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(target->log, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(Gestures, disabledRecogniserSeesNothing) {
    std::vector<GestureState> states;
    auto r = recognizer<TapGestureRecognizer>(states, *target);
    // A disabled recogniser does not cancel the view's touches either.
    r->setEnabled(false);
    tap({60, 60});
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(target->log, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(Gestures, panReportsTranslationAndVelocityInTheViewsCoordinates) {
    std::vector<GestureState> states;
    auto pan = recognizer<PanGestureRecognizer>(states, *target);
    target->setTransform(gfx::AffineTransform::scale(2, 2));  // one view point is two window points
    std::vector<Point> translations;
    pan->addAction([&](GestureRecognizer&) { translations.push_back(pan->translationInView(target.get())); });

    window->sendTouches(TouchPhase::began, {{100, 100}});
    loop().advance(0.1);
    window->sendTouches(TouchPhase::moved, {{120, 100}});
    EXPECT_EQ(pan->translationInView(nullptr), (Point{20, 0}));
    // 20 window points in 0.1 seconds is 200 points per second, and 100 in the target's doubled
    // scale.
    EXPECT_NEAR(pan->velocityInView(nullptr).x, 200, 0.01);
    EXPECT_NEAR(pan->velocityInView(target.get()).x, 100, 0.01);
    EXPECT_EQ(pan->velocityInView(target.get()).y, 0);
    // Zeroing the translation makes later translations count from here. The next (10, 10) window
    // move is (5, 5) in target points, seen on change and again on end, after the first action saw
    // 20 / 2 = 10.
    pan->setTranslation({0, 0}, nullptr);
    loop().advance(0.1);
    window->sendTouches(TouchPhase::moved, {{130, 110}});
    window->sendTouches(TouchPhase::ended, {{130, 110}});
    EXPECT_EQ(translations, (std::vector<Point>{{10, 0}, {5, 5}, {5, 5}}));
}

TEST_F(Gestures, panVelocityFadesWhenTheFingerRestsBeforeLifting) {
    std::vector<GestureState> states;
    auto pan = recognizer<PanGestureRecognizer>(states, *target);
    std::vector<double> speeds;
    pan->addAction([&](GestureRecognizer&) { speeds.push_back(pan->velocityInView(nullptr).x); });
    // 80 points in four 0.01-second steps is 2000 points per second.
    drag({60, 60}, {140, 60}, 4, 0.01);
    ASSERT_FALSE(speeds.empty());
    EXPECT_NEAR(speeds.back(), 2000, 1);

    speeds.clear();
    window->sendTouches(TouchPhase::began, {{60, 60}});
    loop().advance(0.01);
    window->sendTouches(TouchPhase::moved, {{100, 60}});
    // Half a second at rest before lifting brings the velocity to exactly zero.
    loop().advance(0.5);
    window->sendTouches(TouchPhase::ended, {{100, 60}});
    EXPECT_EQ(speeds.back(), 0);
}

TEST_F(Gestures, pinchScalesWithTheFingerDistance) {
    std::vector<GestureState> states;
    auto pinch = recognizer<PinchGestureRecognizer>(states, *target);
    std::vector<double> scales;
    pinch->addAction([&](GestureRecognizer&) { scales.push_back(pinch->scale()); });
    window->sendTouches(TouchPhase::began, {{80, 100}, {120, 100}});
    // Finger distance 40 going to 80 gives scale 2. setScale(1) makes 80 the new base, so 60 gives
    // 0.75, reported again at the end, after which the scale returns to 1.
    window->sendTouches(TouchPhase::moved, {{60, 100}, {140, 100}});
    pinch->setScale(1);
    window->sendTouches(TouchPhase::moved, {{70, 100}, {130, 100}});
    window->sendTouches(TouchPhase::ended, {{70, 100}, {130, 100}});
    EXPECT_EQ(scales, (std::vector<double>{2, 0.75, 0.75}));
    EXPECT_EQ(states, (std::vector<GestureState>{GestureState::began, GestureState::changed, GestureState::ended}));
    EXPECT_EQ(pinch->scale(), 1);  // reset for the next pinch
}

TEST_F(Gestures, swipeNeedsItsDirectionDistanceAndSpeed) {
    struct Case {
        const char* name;
        SwipeDirection direction;
        Point to;
        double secondsPerStep;
        bool recognised;
    };
    // Every drag starts at (100, 100) in four steps. Passing drags cover 70 points in 0.04
    // seconds; too short covers 30, too slow takes 0.8 seconds, and too slanted goes 60 across for
    // 70 along.
    const Case cases[] = {
        {"right", SwipeDirection::right, {170, 100}, 0.01, true},
        {"wrong way", SwipeDirection::left, {170, 100}, 0.01, false},
        {"left or up, going up", SwipeDirection::left | SwipeDirection::up, {100, 30}, 0.01, true},
        {"too short", SwipeDirection::right, {130, 100}, 0.01, false},
        {"too slow", SwipeDirection::right, {170, 100}, 0.2, false},
        {"too slanted", SwipeDirection::right, {170, 160}, 0.01, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GestureState> states;
        auto swipe = recognizer<SwipeGestureRecognizer>(states, *window);
        swipe->direction = c.direction;
        drag({100, 100}, c.to, 4, c.secondsPerStep);
        EXPECT_EQ(states.size(), c.recognised ? 1u : 0u);
        // Removed each round so that later rounds' drags do not reach it, since its action writes
        // to this round's vector, which is about to end.
        window->removeGestureRecognizer(swipe.get());
    }
}

TEST_F(Gestures, recogniserOfADeadViewIsDetached) {
    std::vector<GestureState> states;
    std::shared_ptr<TapGestureRecognizer> r;
    {
        auto temporary = View::create(Rect{0, 0, 10, 10});
        r = recognizer<TapGestureRecognizer>(states, *temporary);
        EXPECT_EQ(r->view(), temporary);
    }
    // The recogniser does not keep its view alive: once the view is destroyed, view() gives null
    // while the recogniser lives on.
    EXPECT_EQ(r->view(), nullptr);
}
