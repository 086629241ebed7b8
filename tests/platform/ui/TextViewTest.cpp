// Text views: changes offered to the delegate (line breaks included), announcements, growth of the
// content, and the keyboard shared with text fields.
#include "platform/ui/TextView.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ui::TextRange;
using ui::TextView;

// Records each change query and counts didChange. When refuseLineBreaks is set, it refuses only a
// replacement that is exactly "\n".
class Recorder : public ui::TextViewDelegate {
public:
    std::vector<std::pair<TextRange, std::string>> asked;
    int changes = 0;
    bool refuseLineBreaks = false;
    bool textViewShouldChangeTextInRangeReplacementText(TextView&, TextRange range, const std::string& text) override {
        asked.emplace_back(range, text);
        return !(refuseLineBreaks && text == "\n");
    }
    void textViewDidChange(TextView&) override { ++changes; }
};

class TextViewTest : public ::testing::Test {
protected:
    // Same setup as the text-field fixture. The view occupies 300×80 at (10, 10), so the window
    // point {100, 40} used by TapStartsEditing falls inside it.
    void SetUp() override {
        clock = std::make_shared<fnd::ManualClock>();
        fnd::setClock(clock);
        ui::Keyboard::reset();
        window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
        view = std::make_shared<TextView>(gfx::Rect{10, 10, 300, 80});
        window->addSubview(view);
        recorder = std::make_shared<Recorder>();
        view->setTextViewDelegate(recorder);
        observers.push_back(fnd::NotificationCenter::defaultCenter().addObserver(
            TextView::textDidChangeNotification, view.get(), [this](const fnd::Notification&) { ++notes; }));
        observers.push_back(fnd::NotificationCenter::defaultCenter().addObserver(
            ui::Keyboard::willShowNotification, nullptr, [this](const fnd::Notification&) { ++shows; }));
    }
    void TearDown() override {
        observers.clear();
        ui::Keyboard::reset();
        fnd::setClock(nullptr);
    }

    std::shared_ptr<fnd::ManualClock> clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<TextView> view;
    std::shared_ptr<Recorder> recorder;
    std::vector<std::shared_ptr<fnd::NotificationCenter::Observation>> observers;
    int notes = 0;
    int shows = 0;
};

// Return reaches the delegate as a "\n" insertion at the caret. After four characters of one
// UTF-16 unit each, that is {4, 0}. Each accepted edit gives one didChange and one textDidChange
// notification.
TEST_F(TextViewTest, ReturnIsOfferedAsALineBreak) {
    ASSERT_TRUE(view->becomeFirstResponder());
    view->insertText("说点什么");
    view->pressReturn();
    ASSERT_EQ(recorder->asked.size(), 2u);
    EXPECT_EQ(recorder->asked[1].first, (TextRange{4, 0}));
    EXPECT_EQ(recorder->asked[1].second, "\n");
    EXPECT_EQ(view->text(), "说点什么\n");
    EXPECT_EQ(recorder->changes, 2);
    EXPECT_EQ(notes, 2);
}

// The refused line break leaves the text and the change count at 1, from the insertion alone. The
// next backspace is asked at {1, 2} and removes both units of the emoji.
TEST_F(TextViewTest, RefusedChangeKeepsTheTextAndAnnouncesNothing) {
    recorder->refuseLineBreaks = true;
    ASSERT_TRUE(view->becomeFirstResponder());
    view->insertText("a\U0001F600");
    view->pressReturn();
    EXPECT_EQ(view->text(), "a\U0001F600");
    EXPECT_EQ(recorder->changes, 1);
    view->deleteBackward();
    EXPECT_EQ(recorder->asked.back().first, (TextRange{1, 2}));
    EXPECT_EQ(view->text(), "a");
}

// oneLine is the height of one line without the vertical insets. Nine line breaks make ten lines,
// expected within 10 points of ten times that. The content offset equals the content height minus
// the bounds height, which scrolls the last line to the bottom of the view.
TEST_F(TextViewTest, ContentGrowsWithLinesAndKeepsTheEndInView) {
    ASSERT_TRUE(view->becomeFirstResponder());
    view->insertText("一");
    const double inset = view->textContainerInset().top + view->textContainerInset().bottom;
    const double oneLine = view->contentSize().height - inset;
    for (int i = 0; i < 9; ++i) {
        view->pressReturn();
        view->insertText("行");
    }
    EXPECT_NEAR(view->contentSize().height - inset, 10 * oneLine, 10);
    EXPECT_DOUBLE_EQ(view->contentOffset().y, view->contentSize().height - view->bounds().size.height);
}

// Moving focus from the field to the view keeps the keyboard up with a single willShow. Making the
// view non-editable resigns it and hides the keyboard.
TEST_F(TextViewTest, SharesTheKeyboardWithTextFields) {
    auto field = std::make_shared<ui::TextField>(gfx::Rect{10, 200, 300, 40});
    window->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_TRUE(view->becomeFirstResponder());
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(ui::Keyboard::isVisible());
    view->setEditable(false);
    EXPECT_FALSE(view->isFirstResponder());
    EXPECT_FALSE(ui::Keyboard::isVisible());
}

// Unlike tapAt in the text-field tests, there is no pause after the ended touch; editing and the
// single willShow already follow that touch.
TEST_F(TextViewTest, TapStartsEditing) {
    const gfx::Point p{100, 40};
    window->sendTouches(ui::TouchPhase::began, {p});
    clock->advanceBy(0.05);
    window->sendTouches(ui::TouchPhase::ended, {p});
    EXPECT_TRUE(view->isEditing());
    EXPECT_EQ(shows, 1);
}

// The single run styles both characters. text() gives the plain string, and the first insertion
// drops the attributed text entirely.
TEST_F(TextViewTest, AttributedTextTurnsPlainAtTheFirstEdit) {
    view->setAttributedText(gfx::AttributedText{"回复", {{0, 2, gfx::Font::boldSystem(16), gfx::Color::red()}}});
    EXPECT_EQ(view->text(), "回复");
    ASSERT_TRUE(view->becomeFirstResponder());
    view->insertText("：");
    EXPECT_EQ(view->text(), "回复：");
    EXPECT_FALSE(view->attributedText().has_value());
}

// With automatic return-key enabling, return on empty text is not offered at all. Once there is
// text, it is offered as "\n".
TEST_F(TextViewTest, ReturnKeyWaitsForTextWhenAskedTo) {
    view->setEnablesReturnKeyAutomatically(true);
    ASSERT_TRUE(view->becomeFirstResponder());
    view->pressReturn();
    EXPECT_TRUE(recorder->asked.empty());
    view->insertText("发");
    view->pressReturn();
    EXPECT_EQ(recorder->asked.back().second, "\n");
}

}  // namespace
