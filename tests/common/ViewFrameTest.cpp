/*
 * Tests the frame helpers ViewFrame, ViewExtension and ViewWKZR on plain ui::View objects. Setters
 * change one frame component and getters read edges and centre. ViewWKZR's setters store
 * single-precision values and its integer getters truncate. It also has a one-finger tap that
 * holds its target weakly, a push transition, and loading a view from a registered interface
 * builder. Only the transition test uses the manual clock; the rest build their views directly.
 */
#include "common/ViewFrame.h"
#include "common/ViewWKZR.h"

#include "platform/ui/Animation.h"
#include "platform/ui/InterfaceFiles.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include "tests/platform/ui/support/UiTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using zt::ViewExtension;
using zt::ViewFrame;
using zt::ViewWKZR;

namespace {

struct SetterCase {
    std::string name;
    // Applies one setter to the view; expected is the whole frame afterwards, so a stray change to
    // any other component fails.
    std::function<void(ui::View&)> set;
    gfx::Rect expected;
};

// Prints the row name instead of gtest's raw-byte dump, since a std::function member cannot be
// printed.
void PrintTo(const SetterCase& c, std::ostream* os) { *os << c.name; }

class FrameSetter : public testing::TestWithParam<SetterCase> {};

// Each setter changes its own component only: the view starts at (10, 20, 30, 40).
TEST_P(FrameSetter, ChangesOnlyItsComponent) {
    ui::View view(gfx::Rect{10, 20, 30, 40});
    GetParam().set(view);
    EXPECT_EQ(view.frame(), GetParam().expected);
}

// Centre setters keep the size: x becomes 100 - 30 / 2 = 85 and y becomes 100 - 40 / 2 = 80.
// resetFrameSizeHeight takes width then height, and resetFrameOriginY takes x then y.
INSTANTIATE_TEST_SUITE_P(
    ViewFrame, FrameSetter,
    testing::ValuesIn(std::vector<SetterCase>{
        {"setX", [](ui::View& v) { ViewFrame::setX(v, 5); }, {5, 20, 30, 40}},
        {"setY", [](ui::View& v) { ViewFrame::setY(v, 7); }, {10, 7, 30, 40}},
        {"setWidth", [](ui::View& v) { ViewFrame::setWidth(v, 50); }, {10, 20, 50, 40}},
        {"setHeight", [](ui::View& v) { ViewFrame::setHeight(v, 60); }, {10, 20, 30, 60}},
        {"setCenterX", [](ui::View& v) { ViewFrame::setCenterX(v, 100); }, {85, 20, 30, 40}},
        {"setCenterY", [](ui::View& v) { ViewFrame::setCenterY(v, 100); }, {10, 80, 30, 40}},
        {"setSize", [](ui::View& v) { ViewFrame::setSize(v, {1, 2}); }, {10, 20, 1, 2}},
        {"setOrigin", [](ui::View& v) { ViewFrame::setOrigin(v, {3, 4}); }, {3, 4, 30, 40}},
        {"extensionSetX", [](ui::View& v) { ViewExtension::setX(v, -2.5); }, {-2.5, 20, 30, 40}},
        {"resetFrameX", [](ui::View& v) { ViewWKZR::resetFrameX(v, 5); }, {5, 20, 30, 40}},
        {"resetFrameY", [](ui::View& v) { ViewWKZR::resetFrameY(v, 7); }, {10, 7, 30, 40}},
        {"resetFrameWidth", [](ui::View& v) { ViewWKZR::resetFrameWidth(v, 50); }, {10, 20, 50, 40}},
        {"resetFrameHeight", [](ui::View& v) { ViewWKZR::resetFrameHeight(v, 60); }, {10, 20, 30, 60}},
        {"resetFrameSizeHeight", [](ui::View& v) { ViewWKZR::resetFrameSizeHeight(v, 1, 2); }, {10, 20, 1, 2}},
        {"resetFrameOriginY", [](ui::View& v) { ViewWKZR::resetFrameOriginY(v, 3, 4); }, {3, 4, 30, 40}},
    }),
    [](const testing::TestParamInfo<SetterCase>& info) { return info.param.name; });

TEST(ViewFrame, GettersReadFrameAndCentre) {
    ui::View view(gfx::Rect{10, 20, 30, 40});
    EXPECT_EQ(ViewFrame::x(view), 10);
    EXPECT_EQ(ViewFrame::y(view), 20);
    EXPECT_EQ(ViewFrame::width(view), 30);
    EXPECT_EQ(ViewFrame::height(view), 40);
    // The centre is origin plus half the size: 10 + 15 gives 25 and 20 + 20 gives 40.
    EXPECT_EQ(ViewFrame::centerX(view), 25);
    EXPECT_EQ(ViewFrame::centerY(view), 40);
    EXPECT_EQ(ViewFrame::size(view), (gfx::Size{30, 40}));
    EXPECT_EQ(ViewFrame::origin(view), (gfx::Point{10, 20}));
}

TEST(ViewWKZR, SettersStoreTheSinglePrecisionValue) {
    ui::View view(gfx::Rect{0, 0, 10, 10});
    ViewWKZR::resetFrameX(view, 10.7f);
    // The float 10.7f widens to about 10.6999998, so the stored x equals the float's value and not
    // the double 10.7.
    EXPECT_EQ(view.x(), double(10.7f));
    EXPECT_NE(view.x(), 10.7);
    EXPECT_NEAR(view.x(), 10.69999981, 1e-8);
}

TEST(ViewWKZR, GettersTruncateTowardZero) {
    struct Case {
        double value;
        std::int64_t expected;
    };
    // Truncation goes toward zero, not down: -1.5 gives -1 where a floor would give -2, and -0.5
    // gives 0.
    for (const Case& c : std::vector<Case>{{10.7, 10}, {-0.5, 0}, {-1.5, -1}, {0.999, 0}, {320, 320}}) {
        ui::View view(gfx::Rect{c.value, c.value, 1, 1});
        EXPECT_EQ(ViewWKZR::getFrameX(view), c.expected) << c.value;
        EXPECT_EQ(ViewWKZR::GetFrameY(view), c.expected) << c.value;
    }
    // Width 99.9 truncates to 99 and height 0.4 to 0.
    ui::View sized(gfx::Rect{0, 0, 99.9, 0.4});
    EXPECT_EQ(ViewWKZR::getWidth(sized), 99);
    EXPECT_EQ(ViewWKZR::getHeight(sized), 0);
}

struct TapTarget {
    int taps = 0;
    void tapped(ui::TapGestureRecognizer&) { ++taps; }
};

TEST(ViewWKZR, OneFingerTapReachesTheTargetWhileItLives) {
    auto window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 100, 100});
    auto view = std::make_shared<ui::View>(gfx::Rect{0, 0, 100, 100});
    window->addSubview(view);
    auto target = std::make_shared<TapTarget>();
    // The target is passed as a shared pointer together with the member function to call.
    ViewWKZR::addOneFingerTapWithTargetSelector(*view, target, &TapTarget::tapped);

    window->sendTouches(ui::TouchPhase::began, {{50, 50}});
    window->sendTouches(ui::TouchPhase::ended, {{50, 50}});
    EXPECT_EQ(target->taps, 1);

    std::weak_ptr<TapTarget> weak = target;
    target.reset();
    EXPECT_TRUE(weak.expired());  // the recogniser does not keep its target
    // With the target gone, this second tap has no assertion; it only has to run without reaching
    // the freed object.
    window->sendTouches(ui::TouchPhase::began, {{50, 50}});
    window->sendTouches(ui::TouchPhase::ended, {{50, 50}});
}

class ViewWKZRTransition : public testsupport::ManualClockTest {};

TEST_F(ViewWKZRTransition, ComesFromTheRightWhateverTheSubtypeForAFloatsWorthOf0_6Seconds) {
    ui::View view(gfx::Rect{0, 0, 100, 40});
    // The subtype asked for is fromLeft, yet the transition runs fromRight.
    ViewWKZR::animationTransitionOfTypeSubType(view, "push", "fromLeft");
    const auto running = ui::Animation::transitionsOf(view);
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running.front().type, "push");
    EXPECT_EQ(running.front().side, ui::TransitionSide::fromRight);
    // 0.6 is stored as a float and then widened, which gives 0.6000000238418579 rather than 0.6.
    EXPECT_EQ(running.front().duration, 0.6000000238418579);
    EXPECT_FALSE(running.front().curve);
    // Only the presentation moves; the model frame checked next stays at its final place
    // throughout.
    EXPECT_EQ(view.presentation().frame().origin.x, 100);  // the picture starts a width to the right
    EXPECT_EQ(view.frame(), (gfx::Rect{0, 0, 100, 40}));

    // At 0.59 seconds the transition is still running, and by 0.61 it has ended with the picture
    // back at x 0.
    loop().advance(0.59);
    EXPECT_EQ(ui::Animation::transitionsOf(view).size(), 1u);
    loop().advance(0.02);
    EXPECT_TRUE(ui::Animation::transitionsOf(view).empty());
    EXPECT_EQ(view.presentation().frame().origin.x, 0);
}

TEST(ViewWKZR, LoadXibForNameAnswersTheViewTheFileBuilds) {
    int builds = 0;
    auto built = std::make_shared<ui::View>(gfx::Rect{0, 0, 50, 60});
    ui::InterfaceFiles::registerBuilder("", [&] {
        ++builds;
        return ui::InterfaceFile{built, {}};
    });
    // The panel builder returns a file whose root is built; the empty builder returns a file with
    // no view.
    ui::InterfaceFiles::registerBuilder("ViewWKZRPanel", [&] { return ui::InterfaceFile{built, {}}; });
    ui::InterfaceFiles::registerBuilder("ViewWKZREmpty", [] { return ui::InterfaceFile{}; });

    // An absent name returns nullptr, as do a file without a view and a name never registered.
    EXPECT_EQ(ViewWKZR::loadXibForName(std::nullopt), nullptr);
    EXPECT_EQ(builds, 0);  // no name reaches no file, not even one named ""
    EXPECT_EQ(ViewWKZR::loadXibForName("ViewWKZRPanel"), built);
    EXPECT_EQ(ViewWKZR::loadXibForName("ViewWKZREmpty"), nullptr);
    EXPECT_EQ(ViewWKZR::loadXibForName("ViewWKZRNeverRegistered"), nullptr);

    // Each name registered above is registered again with nullptr before the test returns. The
    // first two builders capture locals by reference that go out of scope at that point.
    for (const char* name : {"", "ViewWKZRPanel", "ViewWKZREmpty"}) ui::InterfaceFiles::registerBuilder(name, nullptr);
}

}  // namespace
