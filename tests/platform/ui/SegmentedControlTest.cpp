// Segmented control: selection from code is silent, taps through the window send one action.
#include "platform/ui/SegmentedControl.h"

#include "platform/foundation/Clock.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using ui::SegmentedControl;

// Each touch runs through the window, so hit-testing decides which segment is hit. The action
// records the index selected after each value change.
class SegmentedControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::setClock(clock);
        window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
        // The control starts at x=20 and is 300 wide, so the segments cover window x 20–120,
        // 120–220 and 220–320. In the tests, x=70 hits segment 0, 170 hits segment 1 and 270 hits
        // segment 2.
        control = std::make_shared<SegmentedControl>(gfx::Rect{20, 20, 300, 40});  // segments 100 wide
        for (const char* title : {"我要支持", "我已支持", "支持我的"}) {
            // Inserting at the current count appends, without animation, so titles keep their
            // listed order.
            control->insertSegmentWithTitle(title, control->numberOfSegments(), false);
        }
        control->setSelectedSegmentIndex(0);
        control->addAction(ui::ControlEvent::valueChanged, [this](ui::Control& c) {
            changes.push_back(static_cast<SegmentedControl&>(c).selectedSegmentIndex());
        });
        window->addSubview(control);
    }
    void TearDown() override { fnd::setClock(nullptr); }

    // Began, then 0.05s on the manual clock itself (not the run loop), then a move to the lift
    // point, then ended there. A still tap passes the same point twice.
    void touch(gfx::Point down, gfx::Point up) {
        window->sendTouches(ui::TouchPhase::began, {down});
        clock->advanceBy(0.05);
        window->sendTouches(ui::TouchPhase::moved, {up});
        window->sendTouches(ui::TouchPhase::ended, {up});
    }

    std::shared_ptr<fnd::ManualClock> clock = std::make_shared<fnd::ManualClock>();
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<SegmentedControl> control;
    std::vector<int> changes;
};

}  // namespace

TEST_F(SegmentedControlTest, CodeSelectsSilentlyAndTapsSendOneAction) {
    control->setSelectedSegmentIndex(2);
    control->setSelectedSegmentIndex(1);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(control->selectedSegmentIndex(), 1);

    touch({70, 40}, {70, 40});  // segment 0
    EXPECT_EQ(changes, (std::vector<int>{0}));
    EXPECT_EQ(control->selectedSegmentIndex(), 0);

    touch({70, 40}, {70, 40});  // the selected one again: nothing changes
    EXPECT_EQ(changes.size(), 1u);

    touch({70, 40}, {270, 40});  // slides onto segment 2 and lifts there
    EXPECT_EQ(changes, (std::vector<int>{0, 2}));

    // y=200 is below the control, which spans y 20–60. Lifting there must neither change the
    // selection nor send an action.
    touch({170, 40}, {170, 200});  // lifts outside the control
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_EQ(control->selectedSegmentIndex(), 2);

    // Segment 1 is disabled, so a tap on it is ignored and no action is sent.
    control->setEnabledForSegmentAtIndex(false, 1);
    touch({170, 40}, {170, 40});
    EXPECT_EQ(changes.size(), 2u);

    // With three segments, index 7 is out of range. The selection becomes noSegment, and no action
    // is sent.
    control->setSelectedSegmentIndex(7);
    EXPECT_EQ(control->selectedSegmentIndex(), SegmentedControl::noSegment);
    EXPECT_EQ(changes.size(), 2u);
}

// Inserting at 0 moves the selected segment from index 1 to 2, and it keeps its title. Removing
// the selected segment clears the selection silently.
TEST_F(SegmentedControlTest, SegmentsInsertedBeforeTheSelectionKeepIt) {
    control->setSelectedSegmentIndex(1);
    control->insertSegmentWithTitle("新", 0);
    EXPECT_EQ(control->numberOfSegments(), 4);
    EXPECT_EQ(control->selectedSegmentIndex(), 2);
    EXPECT_EQ(control->titleForSegmentAtIndex(2), "我已支持");
    control->removeSegmentAtIndex(2);
    EXPECT_EQ(control->selectedSegmentIndex(), SegmentedControl::noSegment);
    EXPECT_TRUE(changes.empty());
}

// Segment 0 is selected from setup. With only a tint, the unselected label takes the tint colour
// and the selected one white.
TEST_F(SegmentedControlTest, TitlesTakeTheAttributesOfTheirState) {
    const gfx::Color yellow = gfx::Color::rgb(253, 212, 14);
    control->setTintColor(yellow);
    EXPECT_EQ(control->labelForSegmentAtIndex(1)->textColor(), yellow);
    EXPECT_EQ(control->labelForSegmentAtIndex(0)->textColor(), gfx::Color::white());

    const gfx::Font font = gfx::Font::named("AppleGothic", 17);
    control->setTitleTextAttributes({gfx::Color::black(), font}, ui::ControlState::normal);
    control->setTitleTextAttributes({gfx::Color::white(), font}, ui::ControlState::highlighted);
    // The selected segment falls back to the normal attributes.
    EXPECT_EQ(control->labelForSegmentAtIndex(0)->textColor(), gfx::Color::black());
    EXPECT_EQ(control->labelForSegmentAtIndex(1)->textColor(), gfx::Color::black());
    EXPECT_EQ(control->labelForSegmentAtIndex(1)->font(), font);

    // Pressing segment 1 switches its label to the highlighted attributes. After the lift, segment
    // 1 is the selected one and shows the normal attributes again, since no selected ones were
    // set.
    window->sendTouches(ui::TouchPhase::began, {{170, 40}});
    EXPECT_EQ(control->labelForSegmentAtIndex(1)->textColor(), gfx::Color::white());
    window->sendTouches(ui::TouchPhase::ended, {{170, 40}});
    EXPECT_EQ(control->labelForSegmentAtIndex(1)->textColor(), gfx::Color::black());
}
