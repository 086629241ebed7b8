// The chat's input bar and its panels: sending typed text, the face page, the height it reports,
// holding the record button, and the more panel's entries.
#include "chat/Emoji.h"
#include "chat/FacialView.h"
#include "chat/YKMessageTextView.h"
#include "chat/views/ChatBarMoreView.h"
#include "chat/views/MessageToolBar.h"
#include "chat/views/RecordView.h"

#include "platform/shell/Headless.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Delegate that logs the bar's events as strings in call order and keeps heights in a separate
// list. It also holds the last RecordView passed to the start callback so a test can read its
// label.
struct BarReports : zt::MessageToolBarDelegate {
    void inputTextViewWillBeginEditing(zt::YKMessageTextView&) override { reports.push_back("begin"); }
    void didChangeFrameToHeight(double toHeight) override { heights.push_back(toHeight); }
    void didSendText(const std::string& text) override { reports.push_back("send " + text); }
    void didStartRecordingVoiceAction(const std::shared_ptr<zt::RecordView>& view) override {
        reports.push_back("start");
        shown = view;
    }
    void didCancelRecordingVoiceAction(const std::shared_ptr<zt::RecordView>&) override { reports.push_back("cancel"); }
    void didFinishRecoingVoiceAction(const std::shared_ptr<zt::RecordView>&) override { reports.push_back("finish"); }
    std::vector<std::string> reports;
    std::vector<double> heights;
    std::shared_ptr<zt::RecordView> shown;
};

class MessageToolBarTest : public ::testing::Test {
protected:
    // The manual clock moves only when a test calls advance. The bar starts at y 621 (667 − 46) so
    // its bottom sits on the 667-point screen edge, and flexibleTopMargin keeps that bottom fixed
    // as the height changes. The 80-point more panel is placed at y 46, just under the bar's input
    // row.
    void SetUp() override {
        headless_.installManualClock();
        root_ = std::make_shared<ui::View>();
        headless_.setRootView(root_);
        bar_ = zt::MessageToolBar::make({0, 667 - 46, 375, zt::MessageToolBar::kDefaultHeight});
        bar_->setAutoresizingMask(ui::AutoresizingMask::flexibleTopMargin);
        bar_->setDelegate(reports_);
        bar_->setMoreView(zt::ChatBarMoreView::make({0, 46, 375, 80}, zt::ChatMoreType::Chat));
        root_->addSubview(bar_);
        root_->layoutIfNeeded();
    }
    // Taps every subview of the face page whose tag equals index. ASSERT_TRUE inside this void
    // helper returns only from the helper.
    void tapFace(std::size_t index) {
        const auto& page = *bar_->faceView();
        for (const auto& view : page.subviews())
            if (view->tag() == int(index)) {
                ASSERT_TRUE(headless_.tap(*view));
            }
    }
    void tapDeleteKey() { ASSERT_TRUE(headless_.tap(*bar_->faceView()->viewWithTag(zt::FacialView::kDeleteTag))); }

    shell::Headless headless_;
    std::shared_ptr<ui::View> root_;
    std::shared_ptr<zt::MessageToolBar> bar_;
    std::shared_ptr<BarReports> reports_ = std::make_shared<BarReports>();
};

TEST_F(MessageToolBarTest, TypedTextGoesOutWithTheSendKeyAndTheFieldEmpties) {
    ASSERT_TRUE(headless_.tap(*bar_->inputTextView()));
    EXPECT_TRUE(bar_->inputTextView()->isFirstResponder());
    ASSERT_TRUE(headless_.type("你好 ok"));
    ASSERT_TRUE(headless_.pressReturn());
    EXPECT_EQ(reports_->reports, (std::vector<std::string>{"begin", "send 你好 ok"}));
    EXPECT_EQ(bar_->inputTextView()->text(), "");
    // The bar sat on the keyboard while typing; its bottom edge stays at the screen's bottom.
    EXPECT_EQ(reports_->heights.front(), 46 + ui::Keyboard::height());
    EXPECT_DOUBLE_EQ(bar_->frame().maxY(), 667);
    // With nothing typed the send key sends nothing.
    headless_.pressReturn();
    // Still two entries: pressing return on an empty field adds no "send".
    EXPECT_EQ(reports_->reports.size(), 2u);
}

TEST_F(MessageToolBarTest, ATapOnTheBarIsNotTakenByARecogniserAroundIt) {
    int outsideTaps = 0;
    // The recogniser sits on the root, so any tap that reaches the root counts as outside the bar.
    root_->addGestureRecognizer(
        ui::GestureRecognizer::make<ui::TapGestureRecognizer>([&](ui::TapGestureRecognizer&) { ++outsideTaps; }));
    ASSERT_TRUE(headless_.tap(*bar_->inputTextView()));
    EXPECT_TRUE(bar_->inputTextView()->isFirstResponder());
    headless_.advance(1);
    ASSERT_TRUE(headless_.tap(*bar_->faceButton()));
    headless_.advance(1);
    // The point is in window coordinates: 60 points in from the face panel's right edge and 3
    // points above the bar's bottom.
    headless_.tapAt({bar_->faceView()->convertRectTo(bar_->faceView()->bounds(), nullptr).maxX() - 60,
                     bar_->frame().maxY() - 3});  // the panel's edge, between keys
    headless_.advance(1);
    EXPECT_EQ(outsideTaps, 0);
    // This point is far above the bar, so it is the one tap the root recogniser should count.
    headless_.tapAt({187, 100});
    EXPECT_EQ(outsideTaps, 1);
}

TEST_F(MessageToolBarTest, ALongTextGrowsTheBarUpToItsLimitAndSendingShrinksIt) {
    ASSERT_TRUE(headless_.tap(*bar_->inputTextView()));
    // Cleared after focusing, so only heights caused by the committed text remain.
    reports_->heights.clear();
    ASSERT_TRUE(headless_.commitText(std::string(60, 'x')));
    ASSERT_FALSE(reports_->heights.empty());
    const double grown = reports_->heights.back();
    EXPECT_GT(grown, 46 + ui::Keyboard::height());
    EXPECT_GT(bar_->barHeight(), 46);
    ASSERT_TRUE(headless_.commitText(std::string(2000, 'y')));
    // 2000 characters would overflow the bar, so its height stops at the text view's maximum plus
    // 10.
    EXPECT_DOUBLE_EQ(bar_->barHeight(), zt::MessageToolBar::kTextMaxHeight + 10);
    ASSERT_TRUE(headless_.pressReturn());
    // Sending empties the field and drops the bar back to its 46-point default.
    EXPECT_DOUBLE_EQ(bar_->barHeight(), 46);
    EXPECT_EQ(reports_->heights.back(), 46 + ui::Keyboard::height());
    // Ending the editing hides the keyboard: the bar alone.
    bar_->endEditing(true);
    EXPECT_EQ(reports_->heights.back(), 46);
    EXPECT_DOUBLE_EQ(bar_->frame().size.height, 46);
    EXPECT_DOUBLE_EQ(bar_->frame().maxY(), 667);
}

TEST_F(MessageToolBarTest, TheFacePageAppendsEmojiAndItsDeleteKeyRemovesOneCharacter) {
    const auto& faces = zt::Emoji::allEmoji();
    ASSERT_TRUE(headless_.tap(*bar_->faceButton()));
    // Opening the face page with no keyboard up reports exactly one height: the row plus the face
    // panel.
    EXPECT_EQ(reports_->heights, std::vector<double>{46 + zt::MessageToolBar::kFacePanelHeight});
    // The page's keys are made as it first shows.
    EXPECT_NE(headless_.buttonWithTitle(faces[34]), nullptr);
    EXPECT_FALSE(bar_->faceView()->superview()->isHidden());
    // Tags 0 and 34 pick those emoji, and they are appended in tap order.
    tapFace(0);
    tapFace(34);
    EXPECT_EQ(bar_->inputTextView()->text(), faces[0] + faces[34]);
    tapDeleteKey();
    EXPECT_EQ(bar_->inputTextView()->text(), faces[0]);
    // A character of several code points goes as one.
    const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
    bar_->inputTextView()->setText("a" + family);
    // The delete key removes the whole multi-code-point character at the end and leaves "a".
    tapDeleteKey();
    EXPECT_EQ(bar_->inputTextView()->text(), "a");
    tapDeleteKey();
    tapDeleteKey();  // nothing left to delete
    // Deleting once more on the empty field keeps it empty.
    EXPECT_EQ(bar_->inputTextView()->text(), "");
    // The page's send key sends what was picked.
    tapFace(1);
    ASSERT_TRUE(headless_.tap(*headless_.buttonWithTitle("发送")));
    // There is no "begin" entry because the text field itself was never tapped in this test.
    EXPECT_EQ(reports_->reports, std::vector<std::string>{"send " + faces[1]});
    EXPECT_EQ(bar_->inputTextView()->text(), "");
}

TEST_F(MessageToolBarTest, TheMoreButtonShowsTheMorePanelBelowTheBar) {
    ASSERT_TRUE(headless_.tap(*bar_->moreButton()));
    // The more panel's 80 points from SetUp give a reported height of 126.
    EXPECT_EQ(reports_->heights, std::vector<double>{46 + 80});
    EXPECT_FALSE(bar_->moreView()->isHidden());
    // The panel sits right under the 46-point row while the bar's bottom stays on the screen edge.
    EXPECT_DOUBLE_EQ(bar_->moreView()->frame().minY(), 46);
    EXPECT_DOUBLE_EQ(bar_->frame().maxY(), 667);
    // From the more panel to the face page, then all of it away.
    ASSERT_TRUE(headless_.tap(*bar_->faceButton()));
    EXPECT_TRUE(bar_->moreView()->isHidden());
    EXPECT_EQ(reports_->heights.back(), 46 + zt::MessageToolBar::kFacePanelHeight);
    // Back to typing: the keyboard takes the panel's place.
    ASSERT_TRUE(headless_.tap(*bar_->inputTextView()));
    EXPECT_TRUE(bar_->faceView()->superview()->isHidden());
    EXPECT_EQ(reports_->heights.back(), 46 + ui::Keyboard::height());
    bar_->endEditing(true);
    EXPECT_EQ(reports_->heights.back(), 46);
    EXPECT_FALSE(bar_->inputTextView()->isFirstResponder());
}

TEST_F(MessageToolBarTest, HoldingTheRecordButtonRecordsAndReleasingOutsideCancels) {
    // The style button switches to talk mode, which shows the record button and hides the text
    // field.
    ASSERT_TRUE(headless_.tap(*bar_->styleChangeButton()));
    const auto record = bar_->recordButton();
    ASSERT_FALSE(record->isHidden());
    EXPECT_TRUE(bar_->inputTextView()->isHidden());
    // The button's centre in window coordinates is the start point for the drags below.
    const auto centre = record->convertRectTo(record->bounds(), nullptr).center();

    ASSERT_TRUE(headless_.tap(*record));
    // A tap is a press followed by a lift inside, so recording starts and then finishes.
    EXPECT_EQ(reports_->reports, (std::vector<std::string>{"start", "finish"}));
    ASSERT_TRUE(reports_->shown);
    EXPECT_EQ(reports_->shown->textLabel()->text(), zt::RecordView::kSlideUpText);

    // Up and away: the hint changes on the way, and the lift cancels.
    reports_->reports.clear();
    // Moving 300 points up leaves the button. The label switches to kReleaseText, and the lift
    // outside cancels.
    headless_.drag(centre, {centre.x, centre.y - 300});
    EXPECT_EQ(reports_->reports, (std::vector<std::string>{"start", "cancel"}));
    EXPECT_EQ(reports_->shown->textLabel()->text(), zt::RecordView::kReleaseText);

    // Out and back in: the lift inside finishes.
    reports_->reports.clear();
    headless_.drag(centre, {centre.x, centre.y - 300}, 5);
    // This drag's reports are thrown away. Only the next drag, which moves 5 points sideways and
    // lifts inside, is checked.
    reports_->reports.clear();
    headless_.drag(centre, {centre.x + 5, centre.y}, 3);
    EXPECT_EQ(reports_->reports, (std::vector<std::string>{"start", "finish"}));
    EXPECT_EQ(reports_->shown->textLabel()->text(), zt::RecordView::kSlideUpText);
}

TEST_F(MessageToolBarTest, TalkingKeepsTheBarLowAndTypingAgainRestoresTheText) {
    bar_->inputTextView()->setText(std::string(120, 'x'));
    // textViewDidChange is called directly so the bar measures the 120 characters and grows before
    // the mode switch.
    bar_->textViewDidChange(*bar_->inputTextView());
    const double typed = bar_->frame().size.height;
    ASSERT_GT(typed, 46);
    ASSERT_TRUE(headless_.tap(*bar_->styleChangeButton()));
    // Talk mode shows a single 46-point row, whatever text is held.
    EXPECT_DOUBLE_EQ(bar_->frame().size.height, 46);
    EXPECT_EQ(reports_->heights.back(), 46);
    ASSERT_TRUE(headless_.tap(*bar_->styleChangeButton()));
    EXPECT_FALSE(bar_->inputTextView()->isHidden());
    EXPECT_TRUE(bar_->inputTextView()->isFirstResponder());
    // Switching back focuses the field and restores the grown height plus the keyboard, with the
    // text unchanged.
    EXPECT_EQ(reports_->heights.back(), typed + ui::Keyboard::height());
    EXPECT_EQ(bar_->inputTextView()->text(), std::string(120, 'x'));
}

TEST(MessageToolBarWidth, ATextSetBeforeTheBarIsLaidOutIsMeasuredAtItsFinalWidth) {
    auto bar = zt::MessageToolBar::make({0, 600, 375, zt::MessageToolBar::kDefaultHeight});
    bar->inputTextView()->setText(std::string(18, 'x'));  // one line at the bar's width, two at 100
    bar->textViewDidChange(*bar->inputTextView());
    // Layout runs after the text change. A 46-point height shows the text was measured at the
    // bar's 375-point width.
    bar->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(bar->barHeight(), 46);
    EXPECT_DOUBLE_EQ(bar->frame().size.height, 46);
    // The 600-point origin plus 46 puts the bottom at 646.
    EXPECT_DOUBLE_EQ(bar->frame().maxY(), 646);
}

TEST_F(MessageToolBarTest, ACancelledRecordingIgnoresTheLaterLift) {
    ASSERT_TRUE(headless_.tap(*bar_->styleChangeButton()));
    // The control events are sent directly instead of through a tap, so the lift can come after
    // the cancel.
    bar_->recordButton()->sendActionsForControlEvents(ui::ControlEvent::touchDown);
    // The record view is added to the root so the test can see the cancel remove it.
    root_->addSubview(reports_->shown);
    bar_->cancelTouchRecord();
    EXPECT_FALSE(reports_->shown->superview());
    bar_->recordButton()->sendActionsForControlEvents(ui::ControlEvent::touchUpInside);
    // Neither the late lift nor a second cancel adds anything after the first "cancel".
    bar_->cancelTouchRecord();
    EXPECT_EQ(reports_->reports, (std::vector<std::string>{"start", "cancel"}));
}

TEST(RecordViewLevels, TheLevelIsClampedAndLightsItsShareOfTheBars) {
    auto view = zt::RecordView::make({0, 0, 140, 140});
    struct Case {
        double level;
        int bars;
    };
    // The level is clamped to the range 0 to 1, and the lit count matches level × 6 rounded up.
    // For example, 0.5 gives 3 exactly, 0.51 gives 3.06 and lights 4, and 7 clamps to 1 and lights
    // all 6.
    for (const auto& c : {Case{-1, 0}, Case{0, 0}, Case{0.5, 3}, Case{0.51, 4}, Case{1, 6}, Case{7, 6}}) {
        view->setVoiceLevel(c.level);
        EXPECT_EQ(view->litBars(), c.bars) << c.level;
    }
}

// Delegate that logs each more-panel action by a short name, in call order.
struct MoreReports : zt::ChatBarMoreViewDelegate {
    void moreViewPhotoAction(zt::ChatBarMoreView&) override { heard.push_back("photo"); }
    void moreViewTakePicAction(zt::ChatBarMoreView&) override { heard.push_back("camera"); }
    void moreViewLocationAction(zt::ChatBarMoreView&) override { heard.push_back("location"); }
    void moreViewAudioCallAction(zt::ChatBarMoreView&) override { heard.push_back("audio"); }
    void moreViewVideoCallAction(zt::ChatBarMoreView&) override { heard.push_back("video"); }
    std::vector<std::string> heard;
};

TEST(ChatBarMoreViewEntries, EachEntryReportsItsAction) {
    shell::Headless headless;
    headless.installManualClock();
    auto root = std::make_shared<ui::View>();
    headless.setRootView(root);
    auto more = zt::ChatBarMoreView::make({0, 500, 375, 80}, zt::ChatMoreType::Chat);
    root->addSubview(more);
    root->layoutIfNeeded();
    using Entry = zt::ChatBarMoreView::Entry;
    // The entries are listed in the order their reports are expected.
    const std::vector<Entry> entries = {Entry::photo, Entry::camera, Entry::location, Entry::audioCall, Entry::videoCall};
    // Without a delegate nothing is reported (and nothing breaks).
    ASSERT_TRUE(headless.tap(*more->buttonForEntry(Entry::photo)));
    auto reports = std::make_shared<MoreReports>();
    more->setDelegate(reports);
    for (auto entry : entries) {
        const auto button = more->buttonForEntry(entry);
        // Every entry's button must lie inside the panel's bounds and carry a normal-state title.
        EXPECT_TRUE(more->bounds().contains(button->frame()));
        EXPECT_TRUE(button->titleForState(ui::ControlState::normal).has_value());
        ASSERT_TRUE(headless.tap(*button));
    }
    // The five taps report in list order. The earlier tap made without a delegate adds nothing.
    EXPECT_EQ(reports->heard, (std::vector<std::string>{"photo", "camera", "location", "audio", "video"}));
}

}  // namespace
