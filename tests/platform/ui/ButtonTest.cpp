// Buttons and the control underneath: per-state values with their fallback, touch tracking with
// its slack, taps that a form's tap recogniser must not take, and the layout hooks screens override.
#include "platform/ui/Button.h"

#include "platform/foundation/Clock.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ui::Button;
using ui::ControlEvent;
using ui::ControlState;

// A picture of side by side points filled with one colour, at scale 1; different colours give
// images that compare unequal.
gfx::PictureRef square(double side, gfx::Color color) {
    return gfx::Picture::draw({side, side}, 1, [&](gfx::Painter& p) { p.fillRect({0, 0, side, side}, color); });
}

// The button sits at (100, 300) with size 100 by 40 in a 375 by 667 window. Its four touch events
// append to events.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<fnd::ManualClock>();
        fnd::setClock(clock);
        window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 375, 667});
        button = std::make_shared<Button>(gfx::Rect{100, 300, 100, 40});
        window->addSubview(button);
        for (auto e : {ControlEvent::touchDown, ControlEvent::touchUpInside, ControlEvent::touchUpOutside,
                       ControlEvent::touchCancel}) {
            // e is captured by value, so each action logs its own event.
            button->addAction(e, [this, e](ui::Control&) { events.push_back(e); });
        }
    }
    void TearDown() override { fnd::setClock(nullptr); }

    // nullptr converts to window coordinates; with the button's frame, this centre is (150, 320).
    gfx::Point centre() const { return button->convertPointTo(button->bounds().center(), nullptr); }
    // Moves to the release point before ending, 0.05 s apart. The final second passes before the
    // next press starts.
    void press(gfx::Point down, gfx::Point up) {
        window->sendTouches(ui::TouchPhase::began, {down});
        clock->advanceBy(0.05);
        window->sendTouches(ui::TouchPhase::moved, {up});
        clock->advanceBy(0.05);
        window->sendTouches(ui::TouchPhase::ended, {up});
        clock->advanceBy(1);
    }

    std::shared_ptr<fnd::ManualClock> clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<Button> button;
    std::vector<ControlEvent> events;
};

TEST_F(ButtonTest, PerStateValuesFallBackToTheNormalState) {
    auto normalImage = square(10, gfx::Color::red());
    auto disabledImage = square(10, gfx::Color::gray());
    button->setTitle("N");
    button->setTitle("H", ControlState::highlighted);
    button->setTitle("S", ControlState::selected);
    button->setImage(normalImage);
    button->setImage(disabledImage, ControlState::disabled);

    struct Case {
        ControlState state;
        std::string title;
        gfx::PictureRef image;
    } cases[] = {
        {ControlState::normal, "N", normalImage},
        {ControlState::highlighted, "H", normalImage},
        {ControlState::selected, "S", normalImage},
        // A combination without values of its own takes the normal ones, not a neighbour's.
        {ControlState::selected | ControlState::highlighted, "N", normalImage},
        {ControlState::disabled, "N", disabledImage},
        {ControlState::disabled | ControlState::selected, "N", normalImage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.state));
        EXPECT_EQ(button->titleForState(c.state), c.title);
        EXPECT_EQ(button->imageForState(c.state), c.image);
    }

    // Changing state updates both currentTitle and the label's text.
    button->setSelected(true);
    EXPECT_EQ(button->currentTitle(), "S");
    EXPECT_EQ(button->titleLabel()->text(), "S");
    button->setSelected(false);
    button->setEnabled(false);
    EXPECT_EQ(button->currentImage(), disabledImage);
    EXPECT_EQ(button->imageView()->picture(), disabledImage);
}

TEST_F(ButtonTest, TitleColourDefaultsFollowTheType) {
    // A system button's default title colour is the system tint when normal and something else
    // when disabled. The fixture's custom button defaults to white.
    auto system = std::make_shared<Button>(ui::ButtonType::system);
    EXPECT_EQ(system->titleColorForState(ControlState::normal), Button::systemTint());
    EXPECT_NE(system->titleColorForState(ControlState::disabled), Button::systemTint());
    EXPECT_EQ(button->titleColorForState(ControlState::normal), gfx::Color::white());

    button->setTitleColor(gfx::Color::black());
    button->setTitleColor(gfx::Color::rgb(255, 217, 22), ControlState::highlighted);
    // Disabled has no colour of its own, so it falls back to the normal colour just set.
    EXPECT_EQ(button->titleColorForState(ControlState::disabled), gfx::Color::black());
    EXPECT_EQ(button->titleColorForState(ControlState::highlighted), gfx::Color::rgb(255, 217, 22));
}

TEST_F(ButtonTest, TouchUpInsideOnlyWhenReleasedInsideWithSlack) {
    struct Case {
        const char* name;
        gfx::Point offset;  // of the release from the centre
        ControlEvent expected;
    } cases[] = {
        {"inside", {10, 5}, ControlEvent::touchUpInside},
        {"just outside, within the slack", {50 + 60, 0}, ControlEvent::touchUpInside},
        {"far outside", {50 + 80, 0}, ControlEvent::touchUpOutside},
        {"far below", {0, 20 + 100}, ControlEvent::touchUpOutside},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        const gfx::Point p = centre();
        press(p, {p.x + c.offset.x, p.y + c.offset.y});
        EXPECT_EQ(events, (std::vector<ControlEvent>{ControlEvent::touchDown, c.expected}));
        // After any release the button is neither highlighted nor tracking.
        EXPECT_FALSE(button->isHighlighted());
        EXPECT_FALSE(button->isTracking());
    }
}

TEST_F(ButtonTest, HighlightedWhileTheFingerIsInside) {
    const gfx::Point p = centre();
    window->sendTouches(ui::TouchPhase::began, {p});
    EXPECT_TRUE(button->isHighlighted());
    // 200 points to the right lies beyond the slack, so the highlight goes off and comes back when
    // the finger returns.
    window->sendTouches(ui::TouchPhase::moved, {{p.x + 200, p.y}});
    EXPECT_FALSE(button->isHighlighted());
    window->sendTouches(ui::TouchPhase::moved, {p});
    EXPECT_TRUE(button->isHighlighted());
    window->sendTouches(ui::TouchPhase::cancelled, {p});
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(events.back(), ControlEvent::touchCancel);
}

TEST_F(ButtonTest, FormTapRecognizerDoesNotTakeTheButtonsTapUnlessDisabled) {
    int formTaps = 0;
    // The recogniser sits on the window, above the button in the hierarchy.
    window->addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>([&](ui::GestureRecognizer&) { ++formTaps; }));
    press(centre(), centre());
    EXPECT_EQ(events.back(), ControlEvent::touchUpInside);
    EXPECT_EQ(formTaps, 0);

    events.clear();
    button->setEnabled(false);
    press(centre(), centre());
    // A disabled button sends no events, and the tap goes to the window's recogniser.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(formTaps, 1);
}

TEST_F(ButtonTest, ActionMayDropTheLastOwnerOfTheButton) {
    std::weak_ptr<Button> weak = button;
    // The window holds the only other reference, so removing the button from its superview drops
    // its last owner in the middle of the touch.
    button->addAction(ControlEvent::touchUpInside, [](ui::Control& sender) { sender.removeFromSuperview(); });
    const gfx::Point p = centre();
    button.reset();
    press(p, p);
    EXPECT_TRUE(weak.expired());
    // The logging action added in SetUp still ran for the release.
    EXPECT_EQ(events.back(), ControlEvent::touchUpInside);
}

TEST_F(ButtonTest, RemovedActionsAreNotSent) {
    int n = 0;
    // One action for two events. removeActions below strips only touchUpOutside from it, so
    // releases 500 points away no longer count.
    auto id = button->addAction(ControlEvent::touchUpInside | ControlEvent::touchUpOutside, [&](ui::Control&) { ++n; });
    button->removeActions(ControlEvent::touchUpOutside);
    press(centre(), {centre().x + 500, centre().y});
    EXPECT_EQ(n, 0);
    press(centre(), centre());
    EXPECT_EQ(n, 1);
    // removeAction with the id from addAction removes the action from the events it still had.
    button->removeAction(id);
    press(centre(), centre());
    EXPECT_EQ(n, 1);
}

TEST_F(ButtonTest, PictureAndTitleSitSideBySideInTheContentRect) {
    button->setImage(square(16, gfx::Color::red()));
    button->setTitle("登录");
    button->layoutIfNeeded();
    const gfx::Rect image = button->imageView()->frame();
    const gfx::Rect title = button->titleLabel()->frame();
    // The image's right edge meets the title's left edge, and the pair is centred on x = 50 and y
    // = 20, half of 100 by 40.
    EXPECT_DOUBLE_EQ(image.maxX(), title.minX());
    EXPECT_NEAR((image.minX() + title.maxX()) / 2, 50, 1e-9);  // the pair is centred
    EXPECT_NEAR(image.midY(), 20, 1e-9);

    button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::left);
    // Left alignment with an 8-point left inset starts the image at x = 8.
    button->setContentEdgeInsets({0, 8, 0, 0});
    button->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(button->imageView()->frame().minX(), 8);
}

// A check box lays its picture and title out itself, as screens do by overriding the hooks.
class CheckBox : public Button {
public:
    using Button::Button;
    // The content rect of a 20-point-high box puts the image at y = (20 − 15) / 2 = 2.5, always 15
    // by 15, whatever the picture's size.
    gfx::Rect imageRectForContentRect(const gfx::Rect& r) override {
        return {0, (r.size.height - 15) / 2, 15, 15};
    }
    gfx::Rect titleRectForContentRect(const gfx::Rect& r) override {
        // The title starts at x = 20 and takes the rest of the width: 200 − 20 = 180.
        return {20, 0, r.size.width - 20, r.size.height};
    }
};

TEST_F(ButtonTest, OverriddenRectHooksPlaceThePictureAndTitle) {
    auto box = std::make_shared<CheckBox>(gfx::Rect{0, 5, 200, 20});
    box->setImage(square(30, gfx::Color::gray()));
    box->setImage(square(30, gfx::Color::green()), ControlState::selected);
    box->setTitle("我已经看过并同意");
    box->layoutIfNeeded();
    EXPECT_EQ(box->imageView()->frame(), (gfx::Rect{0, 2.5, 15, 15}));
    EXPECT_EQ(box->titleLabel()->frame(), (gfx::Rect{20, 0, 180, 20}));
}

TEST_F(ButtonTest, SizeThatFitsGrowsWithTheTitleAndCoversTheBackground) {
    Button shortTitle, longTitle;
    shortTitle.setTitle("注册");
    longTitle.setTitle("获取验证码并注册");
    const gfx::Size a = shortTitle.sizeThatFits({0, 0});
    const gfx::Size b = longTitle.sizeThatFits({0, 0});
    EXPECT_GT(a.width, 0);
    EXPECT_GT(b.width, a.width);
    // Only the width follows the title; both titles give the same height.
    EXPECT_DOUBLE_EQ(a.height, b.height);

    Button back;
    back.setBackgroundImage(square(25, gfx::Color::black()));
    // With no title, the size is that of the background picture.
    EXPECT_EQ(back.sizeThatFits({0, 0}), (gfx::Size{25, 25}));
}

}  // namespace
