/*
 * Tests animations against a manual clock installed for each test. An animation block sets the
 * model value at once, while the presentation value moves toward it only as the main run loop is
 * advanced. Completions report true when an animation reaches its end. They report false when it
 * is replaced or stopped, or when its view or value owner dies. Teardown cancels every animation,
 * turns animations back on and advances the loop before removing the clock, so whatever the
 * cancellation queued still runs under the manual clock.
 */
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/support/OwnSteadyClock.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace ui;
using gfx::Point;
using gfx::Rect;

namespace {

// Each test gets a fresh view with a 10 by 10 frame at the origin, so its centre starts at (5, 5),
// and an empty log that completions write into.
class Animations : public ::testing::Test {
protected:
    void SetUp() override { fnd::setClock(clock); }
    void TearDown() override {
        // Cancelling first and then re-enabling undoes tests that stop partway or that turn
        // animations off. The ten-second advance lets anything the cancellation left on the loop
        // run before the clock goes.
        Animation::cancelAll();
        Animation::setEnabled(true);
        loop().advance(10);
        fnd::setClock(nullptr);
    }
    // advance(seconds) is what moves animations forward here. runOnce turns the loop without
    // moving time, which the tests use to deliver completions that need no waiting.
    static fnd::RunLoop& loop() { return fnd::RunLoop::main(); }

    // A completion that appends "<name>:<finished>" to the log.
    Animation::Completion note(const std::string& name) {
        // The log is compared with exact vectors, so both the order of entries and the true or
        // false flag matter.
        return [this, name](bool finished) { log.push_back(name + (finished ? ":true" : ":false")); };
    }

    std::shared_ptr<fnd::ManualClock> clock = std::make_shared<fnd::ManualClock>();
    std::shared_ptr<View> view = View::create(Rect{0, 0, 10, 10});
    std::vector<std::string> log;
};

}  // namespace

TEST_F(Animations, modelJumpsAndThePictureFollowsToTheExactTarget) {
    AnimationOptions linear;
    linear.curve = AnimationCurve::linear;
    // A linear curve keeps the arithmetic simple: x goes from 5 to 105 over one second, so at 0.5
    // s it is about 55.
    View::animate(1.0, linear, [&] { view->setCenter({105, 5}); }, note("move"));
    EXPECT_EQ(view->center(), (Point{105, 5}));
    // Right after the block the model holds the target, but the presentation still shows the
    // starting centre.
    EXPECT_EQ(view->presentation().center, (Point{5, 5}));

    loop().advance(0.5);
    EXPECT_NEAR(view->presentation().center.x, 55, 2);
    EXPECT_TRUE(log.empty());

    loop().advance(0.5);
    EXPECT_EQ(view->presentation().center, (Point{105, 5}));
    EXPECT_EQ(log, std::vector<std::string>{"move:true"});
    // Nothing ticks once nothing animates.
    EXPECT_FALSE(Animation::isRunning());
    // No timer is left on the loop once the last animation has ended.
    EXPECT_FALSE(loop().nextTimerDate().has_value());
}

// Animations keep to the steady clock: with the date stepped an hour back, or an hour ahead, a
// quarter of the way through, the picture is halfway at half the duration and the animation ends
// at its end, neither held for an hour nor finished at once.
TEST_F(Animations, aStepOfTheDateNeitherHoldsNorEndsAnAnimation) {
    // Held for the whole test, so both passes of the loop below run under it.
    const testsupport::OwnSteadyClock own;
    AnimationOptions linear;
    linear.curve = AnimationCurve::linear;
    for (const double step : {-3600.0, 3600.0}) {
        SCOPED_TRACE(step);
        log.clear();
        // Reset each pass, because the first pass leaves the model at 105 and the second must
        // start again from x = 5.
        view->setCenter({5, 5});
        View::animate(1.0, linear, [&] { view->setCenter({105, 5}); }, note("move"));
        loop().advance(0.25);
        clock->advanceBy(step);
        // The two quarter-second advances make half the duration in steady time, whatever the date
        // step was. So x is near 5 + 100 × 0.5 = 55.
        loop().advance(0.25);
        EXPECT_NEAR(view->presentation().center.x, 55, 2);
        EXPECT_TRUE(log.empty());

        // The remaining half second brings the total to exactly the one-second duration.
        loop().advance(0.5);
        EXPECT_EQ(view->presentation().center, (Point{105, 5}));
        EXPECT_EQ(log, std::vector<std::string>{"move:true"});
    }
}

TEST_F(Animations, completionsRunInStartOrder) {
    auto other = View::create(Rect{0, 0, 10, 10});
    // a, b and empty end together at 0.3 s and must report in the order they were started. c is
    // shorter and reports first at 0.1 s.
    View::animate(0.3, [&] { view->setAlpha(0.2); }, note("a"));
    View::animate(0.3, [&] { other->setAlpha(0.2); }, note("b"));
    View::animate(0.1, [&] { view->setCenter({50, 50}); }, note("c"));
    // A block that changes nothing still waits its duration and completes with true.
    View::animate(0.3, [] {}, note("empty"));
    loop().advance(0.1);
    EXPECT_EQ(log, std::vector<std::string>{"c:true"});
    loop().advance(0.2);
    EXPECT_EQ(log, (std::vector<std::string>{"c:true", "a:true", "b:true", "empty:true"}));
}

TEST_F(Animations, replacedAnimationCompletesWithFalse) {
    View::animate(1.0, [&] { view->setAlpha(0); }, note("out"));
    loop().advance(0.25);
    // Only bounds are checked because the default curve's shape is not pinned down here.
    const double midway = view->presentation().alpha;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 1);

    View::animate(1.0, [&] { view->setAlpha(1); }, note("in"));
    // The new animation starts from what was on screen.
    EXPECT_DOUBLE_EQ(view->presentation().alpha, midway);
    // One turn of the loop without moving time is enough for the replaced animation's false
    // completion to arrive.
    loop().runOnce();
    EXPECT_EQ(log, std::vector<std::string>{"out:false"});
    loop().advance(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"out:false", "in:true"}));
    // Both model and picture end on the second animation's target, not the first.
    EXPECT_EQ(view->alpha(), 1);
    EXPECT_EQ(view->presentation().alpha, 1);
}

TEST_F(Animations, settingWithoutAnimationStopsTheRunningOne) {
    View::animate(1.0, [&] { view->setFrame({20, 20, 40, 40}); }, note("grow"));
    loop().advance(0.5);
    // A plain setter outside any animation block cancels the running frame animation and snaps the
    // picture to the new frame.
    view->setFrame({1, 2, 3, 4});
    loop().runOnce();
    EXPECT_EQ(log, std::vector<std::string>{"grow:false"});
    EXPECT_EQ(view->presentation().frame(), (Rect{1, 2, 3, 4}));
}

TEST_F(Animations, delayHoldsTheOldPictureUntilTheStart) {
    AnimationOptions delayed;
    delayed.delay = 0.5;
    View::animate(0.5, delayed, [&] { view->setAlpha(0); }, note("fade"));
    // The model takes the target at once, even while the delay is still running.
    EXPECT_EQ(view->alpha(), 0);
    loop().advance(0.45);
    // At 0.45 s the 0.5 s delay has not passed, so the picture still shows full alpha.
    EXPECT_EQ(view->presentation().alpha, 1);
    loop().advance(0.3);
    EXPECT_LT(view->presentation().alpha, 1);
    EXPECT_TRUE(log.empty());
    // Delay 0.5 plus duration 0.5 ends at 1.0 s, which these advances reach: 0.45 + 0.3 + 0.25.
    loop().advance(0.25);
    EXPECT_EQ(log, std::vector<std::string>{"fade:true"});
}

TEST_F(Animations, transformAndColourEndExactly) {
    const auto turned = gfx::AffineTransform::rotation(1.234).scaled(1.5, 0.7);
    const gfx::Color colour = gfx::Color::rgb(12, 34, 56, 0.78);
    View::animate(0.7, [&] {
        view->setTransform(turned);
        view->setBackgroundColor(colour);
        view->setBounds({3, 4, 17.3, 9.1});
    });
    loop().advance(0.35);
    // Halfway through, the transform is still between its start and its target.
    EXPECT_NE(view->presentation().transform, turned);
    loop().advance(0.35);
    // Exact equality, not a tolerance: at the end, transform, colour and bounds must equal the
    // targets rather than an interpolated value close to them.
    EXPECT_EQ(view->presentation().transform, turned);
    EXPECT_EQ(view->presentation().backgroundColor, colour);
    EXPECT_EQ(view->presentation().bounds, (Rect{3, 4, 17.3, 9.1}));
}

TEST_F(Animations, valueWithASetterStepsAndEndsExactly) {
    // The shared int only marks the value's lifetime. Its contents are never read.
    auto owner = std::make_shared<int>(0);
    std::vector<double> values;
    View::animate(0.5, [&] {
        Animation::animateValue(owner, "offset", 0, 320, [&](double v) { values.push_back(v); });
    }, note("scroll"));
    // Inside the block the setter has not been called yet; values arrive only as the loop is
    // advanced.
    EXPECT_TRUE(values.empty());
    loop().advance(0.5);
    // At least ten steps over half a second, rising monotonically from 0 and ending exactly on
    // 320.
    ASSERT_GE(values.size(), 10u);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(values.back(), 320);
    EXPECT_EQ(log, std::vector<std::string>{"scroll:true"});

    // Outside an animation block the setter gets the target at once.
    values.clear();
    Animation::animateValue(owner, "offset", 320, 640, [&](double v) { values.push_back(v); });
    EXPECT_EQ(values, std::vector<double>{640});
}

TEST_F(Animations, valueAnimationStopsWithItsOwner) {
    auto owner = std::make_shared<int>(0);
    int calls = 0;
    View::animate(1.0, [&] { Animation::animateValue(owner, "x", 0, 1, [&](double) { ++calls; }); }, note("x"));
    loop().advance(0.2);
    const int before = calls;
    // Dropping the last owner stops the setter calls and makes the animation complete with false.
    owner.reset();
    loop().advance(1.0);
    EXPECT_EQ(calls, before);
    EXPECT_EQ(log, std::vector<std::string>{"x:false"});
}

TEST_F(Animations, viewDyingMidAnimationCompletesWithFalse) {
    View::animate(1.0, [&] { view->setAlpha(0); }, note("fade"));
    // The fixture's pointer was the only owner, so the view dies with its fade in flight.
    view.reset();
    loop().advance(1.0);
    EXPECT_EQ(log, std::vector<std::string>{"fade:false"});
}

TEST_F(Animations, disabledAnimationsApplyAndCompleteAtOnce) {
    Animation::setEnabled(false);
    // With animations off, the completion runs with true before animate returns, and the picture
    // equals the model.
    View::animate(1.0, [&] { view->setAlpha(0.25); }, note("instant"));
    EXPECT_EQ(log, std::vector<std::string>{"instant:true"});
    EXPECT_EQ(view->presentation().alpha, 0.25);
    EXPECT_FALSE(Animation::isRunning());
}

TEST_F(Animations, drawingShowsThePresentation) {
    // The red view fills the 10 by 10 window, so pixel (5, 5) shows the view's presented alpha.
    auto window = std::make_shared<Window>(Rect{0, 0, 10, 10});
    window->addSubview(view);
    view->setBackgroundColor(gfx::Color::red());
    view->setAlpha(0);
    AnimationOptions linear;
    linear.curve = AnimationCurve::linear;
    View::animate(1.0, linear, [&] { view->setAlpha(1); });
    loop().advance(0.5);
    // The animation's progress alone marks the window as needing a redraw.
    EXPECT_TRUE(window->needsRedraw());
    gfx::Canvas canvas(gfx::Size{10, 10}, 1);
    gfx::Painter painter(canvas);
    window->renderTree(painter);
    // Linear from 0 to 1, so at half time the drawn alpha is about 0.5.
    EXPECT_NEAR(canvas.pixel(5, 5).a, 0.5, 0.05);
}

TEST_F(Animations, transitionFadesTheViewIn) {
    // The change in the block applies at once, and the transition fades the view in from alpha 0
    // over 0.4 s.
    View::transition(*view, 0.4, [&] { view->setTag(3); }, note("swap"));
    EXPECT_EQ(view->tag(), 3);
    EXPECT_EQ(view->presentation().alpha, 0);
    loop().advance(0.4);
    EXPECT_EQ(view->presentation().alpha, 1);
    EXPECT_EQ(log, std::vector<std::string>{"swap:true"});
}

TEST_F(Animations, transitionsSlideInFromTheirSideOrFadeAndEndOnTheirOwn) {
    struct Case {
        std::string type;
        TransitionSide side;
        Point startOffset;  // where the picture starts, against the model
    };
    // Slides start a full frame width or height away on their side, for example (10, 0) from the
    // right. Fade and cube start in place at alpha 0.
    const Case cases[] = {
        {"push", TransitionSide::fromRight, {10, 0}},  {"moveIn", TransitionSide::fromLeft, {-10, 0}},
        {"push", TransitionSide::fromTop, {0, -10}},   {"moveIn", TransitionSide::fromBottom, {0, 10}},
        {"fade", TransitionSide::fromRight, {0, 0}},   {"cube", TransitionSide::fromRight, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Each pass adds one transition; the previous pass's transition must already have removed
        // itself for the size to be 1.
        Animation::addTransition(*view, {c.type, c.side, 0.5});
        ASSERT_EQ(Animation::transitionsOf(*view).size(), 1u);
        EXPECT_EQ(Animation::transitionsOf(*view).front().type, c.type);
        EXPECT_EQ(view->presentation().frame().origin, c.startOffset);
        const bool slides = c.startOffset != Point{0, 0};
        EXPECT_EQ(view->presentation().alpha, slides ? 1 : 0);

        loop().advance(0.25);  // linear pacing unless told otherwise: half way at half time (to the clock's grain)
        // For example, a push from the right starts at x = 10 and is at x = 5 after 0.25 of the
        // 0.5 s.
        EXPECT_NEAR(view->presentation().frame().origin.x, c.startOffset.x / 2, 1e-4);
        EXPECT_NEAR(view->presentation().frame().origin.y, c.startOffset.y / 2, 1e-4);
        if (!slides) {
            EXPECT_NEAR(view->presentation().alpha, 0.5, 1e-5);
        }

        loop().advance(0.25);
        // A finished transition removes itself, and the picture returns to the model frame at full
        // alpha.
        EXPECT_TRUE(Animation::transitionsOf(*view).empty());
        EXPECT_EQ(view->presentation().frame(), view->frame());
        EXPECT_EQ(view->presentation().alpha, 1);
        EXPECT_FALSE(Animation::isRunning());
    }
    // The model never moved, and with animations off nothing runs.
    EXPECT_EQ(view->frame(), (Rect{0, 0, 10, 10}));
    Animation::setEnabled(false);
    // With animations off, addTransition records nothing at all.
    Animation::addTransition(*view, {"push", TransitionSide::fromRight, 0.5});
    EXPECT_TRUE(Animation::transitionsOf(*view).empty());
}
