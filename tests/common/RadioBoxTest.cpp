/*
 * Tests RadioBox and RadioGroup inside a 320 by 480 window driven by the manual clock of
 * ManualClockTest. It covers frame clamping, where the sub-views of the off and on states sit, tap
 * toggling with one valueChanged per real change, and single selection in a group. SetUp builds a
 * fresh window for each test. tap delivers a began and an ended touch at a view's centre.
 * makeGroup records its boxes in creation order so that states() can read them. Animated parts
 * settle only when a test advances loop() by RadioBox::animationDuration.
 */
#include "common/RadioBox.h"
#include "common/RadioGroup.h"

#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include "tests/platform/ui/support/UiTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using gfx::Rect;
using zt::RadioBox;
using zt::RadioGroup;

namespace {

class RadioBoxes : public testsupport::ManualClockTest {
protected:
    void SetUp() override {
        // The base SetUp runs first so the manual clock is in place before any view is made.
        ManualClockTest::SetUp();
        window = std::make_shared<ui::Window>(Rect{0, 0, 320, 480});
    }

    void tap(const ui::View& view) {
        // Moves the view's local centre into the coordinates that the window's sendTouches takes.
        // For a 150 by 30 box placed at (20, 20) directly on the window, the local centre (75, 15)
        // becomes (95, 35).
        const gfx::Point p = view.convertPointTo({view.bounds().size.width / 2, view.bounds().size.height / 2}, nullptr);
        // A began followed by an ended at the same point, with no clock advance between them, is
        // what these tests count as one tap.
        window->sendTouches(ui::TouchPhase::began, {p});
        window->sendTouches(ui::TouchPhase::ended, {p});
    }

    // Three boxes with captions and values 1 to 3 in a group on the window.
    std::shared_ptr<RadioGroup> makeGroup() {
        std::vector<std::shared_ptr<ui::Control>> controls;
        for (int i = 0; i < 3; ++i) {
            // Boxes stack 40 points apart inside the group. Each is 30 high, so roundRect leaves
            // the frame as asked.
            auto box = ui::View::create<RadioBox>(Rect{0, 40.0 * i, 150, 30});
            // value is what setSelectValue matches, so boxes[i] carries i + 1. No test here reads
            // the tags 21 to 23.
            box->value = i + 1;
            box->setTag(21 + i);
            box->setText("选项" + std::to_string(i + 1));
            // The same box goes into both vectors: boxes keeps the concrete type for assertions,
            // and controls has the element type that RadioGroup's constructor takes.
            boxes.push_back(box);
            controls.push_back(box);
        }
        auto group = std::make_shared<RadioGroup>(Rect{10, 10, 200, 120}, controls);
        window->addSubview(group);
        return group;
    }

    std::vector<bool> states() const {
        std::vector<bool> out;
        // Index 0 is the box with value 1, because boxes is filled in creation order.
        for (const auto& b : boxes) out.push_back(b->isOn());
        return out;
    }

    std::shared_ptr<ui::Window> window;
    std::vector<std::shared_ptr<RadioBox>> boxes;
};

// Heights above 31 drop to 31, and heights or widths under 25 rise to 25. Origins and widths
// already in range are kept, so (5, 6, 20, 12) becomes (5, 6, 25, 25).
TEST_F(RadioBoxes, FramesAreKeptBetween25And31PointsHigh) {
    const struct {
        Rect asked;
        Rect kept;
    } cases[] = {
        {{0, 0, 150, 30}, {0, 0, 150, 30}},
        {{5, 6, 150, 44}, {5, 6, 150, 31}},
        {{5, 6, 20, 12}, {5, 6, 25, 25}},
        {{0, 0, 0, 0}, {0, 0, 25, 25}},
    };
    for (const auto& c : cases) {
        // The same rule is checked through four routes: roundRect, the constructor, setFrame and
        // setBounds.
        EXPECT_EQ(RadioBox::roundRect(c.asked), c.kept);
        EXPECT_EQ(RadioBox(c.asked).frame(), c.kept);
        RadioBox box;
        box.setFrame(c.asked);
        EXPECT_EQ(box.frame(), c.kept);
        box.setBounds({0, 0, c.asked.size.width, c.asked.size.height});
        // Only sizes are compared here, because the bounds asked for start at the origin.
        EXPECT_EQ(box.bounds().size, c.kept.size);
    }
}

TEST_F(RadioBoxes, EachStateHasItsCirclesAndDot) {
    auto box = ui::View::create<RadioBox>(Rect{0, 0, 150, 30});
    window->addSubview(box);
    // layoutIfNeeded places the sub-views so that their frames can be read.
    window->layoutIfNeeded();

    // Off: a grey ring (the white inner circle on the grey one), no dot.
    EXPECT_FALSE(box->isOn());
    EXPECT_EQ(box->offBoxView()->frame(), (Rect{0, 0, 30, 30}));
    EXPECT_EQ(box->offBoxView()->backgroundColor(), gfx::Color::white(0.75));
    EXPECT_EQ(box->onBoxView()->frame().size, (gfx::Size{0, 0}));
    // The inner circle is inset by 2 on each side, so 30 - 4 gives 26. The zero-sized dot sits at
    // the centre (15, 15).
    EXPECT_EQ(box->offKnobView()->frame(), (Rect{2, 2, 26, 26}));
    EXPECT_EQ(box->offKnobView()->backgroundColor(), gfx::Color::white(1.0));
    EXPECT_EQ(box->knobView()->frame(), (Rect{15, 15, 0, 0}));
    // The caption starts 40 points in and fills the remaining 110 of the box's 150 width.
    EXPECT_EQ(box->lbText()->frame(), (Rect{40, 0, 110, 30}));

    // On: the dot grows at once; the blue circle takes the outside once the dot is done.
    box->setOn(true);
    // The dot is 18 across and centred, so (30 - 18) / 2 gives the offset 6. This holds before any
    // clock advance.
    EXPECT_EQ(box->knobView()->frame(), (Rect{6, 6, 18, 18}));
    EXPECT_EQ(box->knobView()->backgroundColor(), RadioBox::onColor);
    loop().advance(RadioBox::animationDuration);
    EXPECT_EQ(box->onBoxView()->frame(), (Rect{0, 0, 30, 30}));
    EXPECT_EQ(box->onBoxView()->backgroundColor(), RadioBox::onColor);
    // Once on, the grey outer circle has collapsed to zero size.
    EXPECT_EQ(box->offBoxView()->frame().size, (gfx::Size{0, 0}));

    box->setOn(false);
    // The state is checked only after the full duration, so the off geometry at its end is all
    // that is asserted.
    loop().advance(RadioBox::animationDuration);
    EXPECT_EQ(box->knobView()->frame(), (Rect{15, 15, 0, 0}));
    EXPECT_EQ(box->offBoxView()->frame(), (Rect{0, 0, 30, 30}));
    EXPECT_EQ(box->onBoxView()->frame().size, (gfx::Size{0, 0}));

    // The colours reach their parts.
    box->setTintColor(gfx::Color::red());
    box->setBoxBgColor(gfx::Color::green());
    box->setBoxColor(gfx::Color::black());
    EXPECT_EQ(box->offBoxView()->backgroundColor(), gfx::Color::red());
    EXPECT_EQ(box->offKnobView()->backgroundColor(), gfx::Color::green());
    EXPECT_EQ(box->knobView()->backgroundColor(), gfx::Color::black());
}

TEST_F(RadioBoxes, ATapInvertsTheBoxAndEveryChangeIsSentOnce) {
    auto box = ui::View::create<RadioBox>(Rect{20, 20, 150, 30});
    window->addSubview(box);
    int changes = 0;
    // Counts each valueChanged delivery; changes outlives the box's last action in this test.
    box->addAction(ui::ControlEvent::valueChanged, [&](ui::Control&) { ++changes; });

    tap(*box);
    EXPECT_TRUE(box->isOn());
    // isClick marks that the state came from a user tap.
    EXPECT_TRUE(box->isClick);
    tap(*box);
    EXPECT_FALSE(box->isOn());
    EXPECT_EQ(changes, 2);

    box->setOn(false);  // no change, nothing sent
    EXPECT_EQ(changes, 2);
    // A programmatic change that really flips the state is sent too, which brings the count to 3.
    box->setOn(true);
    EXPECT_EQ(changes, 3);
}

TEST_F(RadioBoxes, TheGroupKeepsTheBoxTheUserChoseLast) {
    auto group = makeGroup();
    // selectText holds no value before any box is chosen.
    EXPECT_FALSE(group->selectText);

    tap(*boxes[1]);
    // Tapping an off box in a group turns it on and every other box off.
    EXPECT_EQ(states(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(group->selectText, "选项2");

    tap(*boxes[2]);
    EXPECT_EQ(states(), (std::vector<bool>{false, false, true}));
    // The group clears isClick on the box it turned off, not only its isOn.
    EXPECT_FALSE(boxes[1]->isClick);
    EXPECT_EQ(group->selectText, "选项3");

    tap(*boxes[0]);
    EXPECT_EQ(states(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(group->selectText, "选项1");
}

TEST_F(RadioBoxes, SelectValueChoosesTheBoxWithThatValue) {
    auto group = makeGroup();
    tap(*boxes[0]);

    // Value 3 belongs to boxes[2] because makeGroup numbers the values from 1.
    group->setSelectValue(3);
    EXPECT_EQ(states(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(group->selectText, "选项3");

    group->setSelectValue(3);  // already chosen: stays so
    EXPECT_EQ(states(), (std::vector<bool>{false, false, true}));

    group->setSelectValue(9);  // no such box: nothing changes
    EXPECT_EQ(states(), (std::vector<bool>{false, false, true}));

    // After a programmatic choice, taps still move the selection and its caption.
    tap(*boxes[1]);
    EXPECT_EQ(states(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(group->selectText, "选项2");
}

TEST_F(RadioBoxes, TheGroupPassesItsLooksToEveryBox) {
    auto group = makeGroup();
    // Each group setter is forwarded to every box. Text colour and font end up on each box's
    // caption label.
    group->setTintColor(gfx::Color::red());
    group->setOnTintColor(gfx::Color::green());
    group->setBoxBgColor(gfx::Color::gray());
    group->setBoxColor(gfx::Color::black());
    group->setTextColor(gfx::Color::blue());
    group->setTextFont(gfx::Font::system(12));
    for (const auto& box : boxes) {
        EXPECT_EQ(box->tintColor(), gfx::Color::red());
        EXPECT_EQ(box->onTintColor(), gfx::Color::green());
        EXPECT_EQ(box->boxBgColor(), gfx::Color::gray());
        EXPECT_EQ(box->boxColor(), gfx::Color::black());
        EXPECT_EQ(box->lbText()->textColor(), gfx::Color::blue());
        EXPECT_EQ(box->lbText()->font(), gfx::Font::system(12));
    }
}

}  // namespace
