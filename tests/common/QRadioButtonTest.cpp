/*
 * Tests radio buttons grouped by a string id: checking one unchecks the others in its group, and a
 * weakly held delegate hears each check. The fixture places buttons in a column in a 320 x 480
 * window, numbers their btnId from 1 in the order added, and taps their centres through the
 * window's touch path. Group membership is counted through the static numberOfButtonsInGroup. A
 * button leaves its group when it is destroyed or calls removeFromGroup.
 */
#include "common/QRadioButton.h"

#include "platform/gfx/Assets.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using zt::QRadioButton;

namespace {

struct Recorder : zt::QRadioButtonDelegate {
    std::vector<std::pair<std::int32_t, std::string>> calls;
    void didSelectedRadioButtonGroupId(QRadioButton& radio, const std::string& groupId) override {
        // Each call is recorded as the button's btnId and the group id, in the order the calls
        // arrive.
        calls.emplace_back(radio.btnId, groupId);
    }
};

// A window with a column of radio buttons, tapped as a finger would.
class RadioGroup : public testing::Test {
protected:
    void SetUp() override {
        window_ = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
        recorder_ = std::make_shared<Recorder>();
    }

    std::shared_ptr<QRadioButton> add(const std::string& group, std::weak_ptr<zt::QRadioButtonDelegate> delegate) {
        auto radio = std::make_shared<QRadioButton>(std::move(delegate), group);
        // Ids start at 1, so an expected call {2, ...} refers to buttons_[1].
        radio->btnId = std::int32_t(buttons_.size() + 1);
        // Buttons are 30 high and spaced 40 apart, so a tap at one centre touches only that
        // button.
        radio->setFrame({0, 40.0 * double(buttons_.size()), 110, 30});
        window_->addSubview(radio);
        buttons_.push_back(radio);
        return radio;
    }

    void tap(const ui::View& view) {
        gfx::Point p = view.center();
        window_->sendTouches(ui::TouchPhase::began, {p});
        window_->sendTouches(ui::TouchPhase::ended, {p});
    }

    std::vector<bool> checks() const {
        std::vector<bool> out;
        for (const auto& b : buttons_) out.push_back(b->checked());
        return out;
    }

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<Recorder> recorder_;
    std::vector<std::shared_ptr<QRadioButton>> buttons_;
};

using Calls = std::vector<std::pair<std::int32_t, std::string>>;

TEST_F(RadioGroup, OneCheckedAtATimeAndTheDelegateHearsEachCheck) {
    for (int i = 0; i < 3; ++i) add("groupId1", recorder_);

    tap(*buttons_[1]);
    EXPECT_EQ(checks(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(recorder_->calls, (Calls{{2, "groupId1"}}));

    tap(*buttons_[2]);
    EXPECT_EQ(checks(), (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(buttons_[1]->isSelected());
    EXPECT_EQ(recorder_->calls, (Calls{{2, "groupId1"}, {3, "groupId1"}}));

    // Tapping a checked button neither unchecks it nor reports it again.
    tap(*buttons_[2]);  // a checked button stays checked
    EXPECT_EQ(checks(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(recorder_->calls.size(), 2u);
}

TEST_F(RadioGroup, SettingCheckedUnchecksTheOthersButOnlyCheckingIsReported) {
    for (int i = 0; i < 3; ++i) add("groupId1", recorder_);
    buttons_[0]->setChecked(true);
    buttons_[2]->setChecked(true);
    EXPECT_EQ(checks(), (std::vector<bool>{false, false, true}));
    // Checking in code is reported just as a tap is, and it unchecks the rest of the group.
    EXPECT_EQ(recorder_->calls, (Calls{{1, "groupId1"}, {3, "groupId1"}}));

    buttons_[2]->setChecked(false);
    // Unchecking is never reported, and unchecking an already unchecked button changes nothing.
    buttons_[2]->setChecked(false);
    EXPECT_EQ(checks(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(recorder_->calls.size(), 2u);
}

TEST_F(RadioGroup, GroupsDoNotAffectEachOther) {
    add("banks", recorder_);
    add("banks", recorder_);
    add("cards", recorder_);
    add("cards", recorder_);
    tap(*buttons_[0]);
    tap(*buttons_[3]);
    EXPECT_EQ(checks(), (std::vector<bool>{true, false, false, true}));
    tap(*buttons_[1]);
    EXPECT_EQ(checks(), (std::vector<bool>{false, true, false, true}));
    // Each group keeps its own checked button, and each report names the group it came from.
    EXPECT_EQ(recorder_->calls, (Calls{{1, "banks"}, {4, "cards"}, {2, "banks"}}));
}

TEST_F(RadioGroup, WithoutDelegateTheGroupStillWorks) {
    // An empty delegate and one that has already expired must both be tolerated without stopping
    // the group logic.
    add("quiet", {});
    add("quiet", {});
    auto gone = std::make_shared<Recorder>();
    add("quiet", gone);
    gone.reset();
    tap(*buttons_[0]);
    tap(*buttons_[2]);
    EXPECT_EQ(checks(), (std::vector<bool>{false, false, true}));
}

TEST_F(RadioGroup, DestroyedButtonLeavesItsGroup) {
    add("closing", recorder_);
    add("closing", recorder_);
    {
        // A chooser that was closed: its buttons are released.
        QRadioButton earlier(recorder_, "closing");
        earlier.setChecked(true);
        EXPECT_EQ(QRadioButton::numberOfButtonsInGroup("closing"), 3u);
    }
    EXPECT_EQ(QRadioButton::numberOfButtonsInGroup("closing"), 2u);
    tap(*buttons_[1]);
    EXPECT_EQ(checks(), (std::vector<bool>{false, true}));

    buttons_.clear();
    window_->removeAllSubviews();
    // The fixture's vector and the window held the only references shown, so releasing both
    // destroys the buttons. The group count then drops to zero.
    EXPECT_EQ(QRadioButton::numberOfButtonsInGroup("closing"), 0u);
}

TEST_F(RadioGroup, RemovingTheLastButtonDropsTheGroup) {
    auto first = add("short", recorder_);
    first->setChecked(true);
    // Removing the last member drops the group. A new button of the same name starts a fresh group
    // that does not reach the removed one.
    first->removeFromGroup();
    EXPECT_EQ(QRadioButton::numberOfButtonsInGroup("short"), 0u);

    auto second = add("short", recorder_);
    EXPECT_EQ(QRadioButton::numberOfButtonsInGroup("short"), 1u);
    second->setChecked(true);
    EXPECT_TRUE(first->checked());  // no longer in the group
}

TEST_F(RadioGroup, DelegateMayReleaseTheButtonItWasToldAbout) {
    struct Closer : zt::QRadioButtonDelegate {
        std::shared_ptr<ui::Window> window;
        void didSelectedRadioButtonGroupId(QRadioButton&, const std::string&) override { window->removeAllSubviews(); }
    };
    auto closer = std::make_shared<Closer>();
    closer->window = window_;
    std::weak_ptr<QRadioButton> weak = add("closer", closer);
    // After this clear the window holds the button. The delegate empties the window from inside
    // the callback, so the button is released during its own touch handling.
    buttons_.clear();
    // The point is taken before the touches so that no strong reference from the lock outlives
    // this line.
    const gfx::Point p = weak.lock()->center();
    window_->sendTouches(ui::TouchPhase::began, {p});
    window_->sendTouches(ui::TouchPhase::ended, {p});
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(QRadioButton::numberOfButtonsInGroup("closer"), 0u);
}

TEST_F(RadioGroup, CheckBoxSitsLeftWithTheRestBesideIt) {
    auto radio = add("layout", recorder_);
    // The 16 x 16 box is centred on the 30-point height, (30 - 16) / 2 = 7. The title starts at 16
    // + 5 = 21 and keeps the remaining 110 - 21 = 89.
    EXPECT_EQ(radio->imageRectForContentRect({0, 0, 110, 30}), (gfx::Rect{0, 7, 16, 16}));
    EXPECT_EQ(radio->titleRectForContentRect({0, 0, 110, 30}), (gfx::Rect{21, 0, 89, 30}));
    EXPECT_EQ(radio->backgroundRectForBounds({0, 0, 110, 30}), (gfx::Rect{21, 0, 89, 30}));
    EXPECT_TRUE(radio->isExclusiveTouch());

    ASSERT_TRUE(gfx::Assets::named("选择框@x") && gfx::Assets::named("选择后@x"));
    // Images are compared by surface: one asset for the unchecked state and another once the
    // button is checked.
    EXPECT_EQ(radio->currentImage()->surface(), gfx::Assets::named("选择框@x")->surface());
    radio->setChecked(true);
    EXPECT_EQ(radio->currentImage()->surface(), gfx::Assets::named("选择后@x")->surface());
}

}  // namespace
