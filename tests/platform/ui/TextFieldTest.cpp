// Text fields: what the delegate is asked before every change (UTF-16 ranges), what the keyboard
// can type, secure entry, the clear button, return, and the keyboard notifications.
#include "platform/ui/TextField.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace {

using ui::ControlEvent;
using ui::TextField;
using ui::TextRange;

// One change query as the delegate received it: the range of the current text, in UTF-16 units,
// that the edit would replace, and the string that would replace it.
struct Asked {
    TextRange range;
    std::string replacement;
};

// Logs every delegate callback in order. Each should-query is answered from a flag that a test can
// flip mid-way, and all the flags start true, so the field runs unrestrained until a test says
// otherwise.
class RecordingDelegate : public ui::TextFieldDelegate {
public:
    // Change queries are kept apart from calls so that edits can be counted and inspected without
    // the begin, end, clear and return traffic mixed in.
    std::vector<Asked> asked;
    std::vector<std::string> calls;
    bool allowChange = true;
    bool allowClear = true;
    bool allowBegin = true;
    bool allowReturn = true;

    bool textFieldShouldBeginEditing(TextField&) override {
        calls.push_back("shouldBegin");
        return allowBegin;
    }
    void textFieldDidBeginEditing(TextField&) override { calls.push_back("didBegin"); }
    void textFieldDidEndEditing(TextField&) override { calls.push_back("didEnd"); }
    bool textFieldShouldChangeCharactersInRangeReplacementString(TextField&, TextRange range,
                                                                const std::string& replacement) override {
        asked.push_back({range, replacement});
        return allowChange;
    }
    bool textFieldShouldClear(TextField&) override {
        calls.push_back("shouldClear");
        return allowClear;
    }
    bool textFieldShouldReturn(TextField&) override {
        calls.push_back("shouldReturn");
        return allowReturn;
    }
};

class TextFieldTest : public ::testing::Test {
protected:
    // The manual clock is installed before any view is built, so touch timing depends only on
    // advanceBy. Keyboard::reset clears the shared keyboard state left by earlier tests. Both
    // fields share one window so focus can move between them. Only field gets the delegate, the
    // editingChanged counter and the text-change observer, so edits to other never reach those
    // counters.
    void SetUp() override {
        clock = std::make_shared<fnd::ManualClock>();
        fnd::setClock(clock);
        ui::Keyboard::reset();
        window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 375, 667});
        field = std::make_shared<TextField>(gfx::Rect{20, 100, 300, 40});
        other = std::make_shared<TextField>(gfx::Rect{20, 200, 300, 40});
        window->addSubview(field);
        window->addSubview(other);
        delegate = std::make_shared<RecordingDelegate>();
        field->setDelegate(delegate);
        field->addAction(ControlEvent::editingChanged, [this](ui::Control&) { ++changedEvents; });
        // A nullptr sender records keyboard notifications from any sender, while the text-change
        // observer below is limited to field.get().
        for (const char* name : {ui::Keyboard::willShowNotification, ui::Keyboard::willHideNotification}) {
            observers.push_back(fnd::NotificationCenter::defaultCenter().addObserver(
                name, nullptr, [this](const fnd::Notification& n) { keyboard.push_back(n); }));
        }
        observers.push_back(fnd::NotificationCenter::defaultCenter().addObserver(
            TextField::textDidChangeNotification, field.get(), [this](const fnd::Notification&) { ++changeNotes; }));
    }
    // The observations are dropped first, so callbacks capturing this cannot fire while the
    // keyboard resets; then the global keyboard and clock are restored for the next test.
    void TearDown() override {
        observers.clear();
        ui::Keyboard::reset();
        fnd::setClock(nullptr);
    }

    // Builds a tap from a began and an ended touch 0.05 s apart. The extra second afterwards keeps
    // consecutive taps well apart in time.
    void tapAt(gfx::Point p) {
        window->sendTouches(ui::TouchPhase::began, {p});
        clock->advanceBy(0.05);
        window->sendTouches(ui::TouchPhase::ended, {p});
        clock->advanceBy(1);
    }
    // Converts the view's bounds centre into window coordinates (nullptr target), the space that
    // sendTouches takes.
    void tap(const ui::View& view) { tapAt(view.convertPointTo(view.bounds().center(), nullptr)); }

    int count(const char* name) const {
        int n = 0;
        for (const auto& note : keyboard) n += note.name == name;
        return n;
    }

    std::shared_ptr<fnd::ManualClock> clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<TextField> field;
    std::shared_ptr<TextField> other;
    std::shared_ptr<RecordingDelegate> delegate;
    std::vector<std::shared_ptr<fnd::NotificationCenter::Observation>> observers;
    std::vector<fnd::Notification> keyboard;
    int changedEvents = 0;
    int changeNotes = 0;
};

struct EditCase {
    const char* name;
    std::string initial;
    std::string typed;  // empty: the delete key
    TextRange range;
    std::string after;
};

// Each case resets the text, focuses the field and makes one edit at the caret, which sits at the
// end. Exactly one query must arrive, with its range counted in UTF-16 units. For example,
// "\U0001F600" is a single code point outside the BMP, so it spans two units, and typing "a" after
// it is asked at {2, 0}. The skin-tone case removes four units, two surrogate pairs, with one
// backspace. Afterwards the caret sits at the UTF-16 length of the result with nothing selected.
TEST_F(TextFieldTest, EveryEditIsOfferedAsAUtf16RangeOfThePresentText) {
    const EditCase cases[] = {
        {"typing after an emoji starts after its two units", "\U0001F600", "a", {2, 0}, "\U0001F600a"},
        {"deleting an emoji removes both units", "a\U0001F600", "", {1, 2}, "a"},
        {"Chinese characters are one unit each", "中文", "字", {2, 0}, "中文字"},
        {"deleting a Chinese character", "中文", "", {1, 1}, "中"},
        {"an emoji with a skin tone goes at once", "x\U0001F44D\U0001F3FD", "", {1, 4}, "x"},
        {"a plain letter", "abc", "", {2, 1}, "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        field->setText(c.initial);
        ASSERT_TRUE(field->becomeFirstResponder());
        // Cleared after setText and focusing, so that only the query from the single edit below is
        // counted.
        delegate->asked.clear();
        if (c.typed.empty()) {
            field->deleteBackward();
        } else {
            field->insertText(c.typed);
        }
        ASSERT_EQ(delegate->asked.size(), 1u);
        EXPECT_EQ(delegate->asked[0].range, c.range);
        EXPECT_EQ(delegate->asked[0].replacement, c.typed);
        EXPECT_EQ(field->text(), c.after);
        EXPECT_EQ(field->selectedRange(), (TextRange{fnd::Text::utf16Length(c.after), 0}));
    }
}

// With allowChange false, both the insertion and the backspace are still asked (two queries), but
// the text stays as it was. Neither the editingChanged action nor textDidChange fires. Once
// changes are allowed, one insertion produces exactly one of each.
TEST_F(TextFieldTest, RefusedChangeKeepsTheTextAndAnnouncesNothing) {
    field->setText("138");
    ASSERT_TRUE(field->becomeFirstResponder());
    delegate->allowChange = false;
    field->insertText("0");
    field->deleteBackward();
    EXPECT_EQ(field->text(), "138");
    EXPECT_EQ(delegate->asked.size(), 2u);
    EXPECT_EQ(changedEvents, 0);
    EXPECT_EQ(changeNotes, 0);

    delegate->allowChange = true;
    field->insertText("0");
    EXPECT_EQ(field->text(), "1380");
    EXPECT_EQ(changedEvents, 1);
    EXPECT_EQ(changeNotes, 1);
}

// A backspace on empty text has nothing to replace, so no query is made and no change event fires.
TEST_F(TextFieldTest, DeletingFromAnEmptyFieldAsksNothing) {
    ASSERT_TRUE(field->becomeFirstResponder());
    field->deleteBackward();
    EXPECT_TRUE(delegate->asked.empty());
    EXPECT_EQ(changedEvents, 0);
}

// field never became first responder in this test, so insertText is dropped without asking the
// delegate.
TEST_F(TextFieldTest, TypingReachesOnlyTheFieldBeingEdited) {
    field->insertText("1");
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(delegate->asked.empty());
}

// The keyboard type filters the typed string before the delegate sees it. The query carries the
// filtered string: "1a2b3" on numberPad is offered as "123". When nothing survives the filter, no
// query is made at all. numberPad drops '.' but decimalPad keeps it; phonePad keeps '+' and drops
// the space.
TEST_F(TextFieldTest, KeyboardTypeFiltersWhatCanBeTyped) {
    struct Case {
        ui::KeyboardType type;
        std::string typed;
        std::string kept;
    } cases[] = {
        {ui::KeyboardType::numberPad, "1a2b3", "123"},
        {ui::KeyboardType::numberPad, "abc", ""},
        {ui::KeyboardType::numberPad, "1.5", "15"},
        {ui::KeyboardType::decimalPad, "1.5x", "1.5"},
        {ui::KeyboardType::phonePad, "+86 138", "+86138"},
        {ui::KeyboardType::defaultType, "a中\U0001F600", "a中\U0001F600"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Emptied first so each case starts from nothing, whatever the previous case left behind.
        field->setText("");
        field->setKeyboardType(c.type);
        ASSERT_TRUE(field->becomeFirstResponder());
        delegate->asked.clear();
        field->insertText(c.typed);
        EXPECT_EQ(field->text(), c.kept);
        if (c.kept.empty()) {
            EXPECT_TRUE(delegate->asked.empty());
        } else {
            ASSERT_EQ(delegate->asked.size(), 1u);
            EXPECT_EQ(delegate->asked[0].replacement, c.kept);
        }
    }
}

// text() keeps the real content while displayedText() shows one bullet per character.
// "ab中\U0001F600" has four characters in five UTF-16 units, so it shows four bullets, and one
// backspace removes the whole emoji.
TEST_F(TextFieldTest, SecureEntryShowsBulletsButKeepsTheText) {
    field->setSecureTextEntry(true);
    ASSERT_TRUE(field->becomeFirstResponder());
    field->insertText("ab中\U0001F600");
    EXPECT_EQ(field->text(), "ab中\U0001F600");
    EXPECT_EQ(field->displayedText(), "\u2022\u2022\u2022\u2022");
    field->deleteBackward();
    EXPECT_EQ(field->text(), "ab中");
}

TEST_F(TextFieldTest, ClearButtonAsksTheDelegateFirst) {
    field->setClearButtonMode(ui::TextFieldViewMode::always);
    field->setText("13800");
    ASSERT_TRUE(field->isClearButtonVisible());
    // The tap point is the centre of the clear-button rect, converted from field coordinates into
    // window coordinates.
    const gfx::Rect clear = field->clearButtonRectForBounds(field->bounds());
    const gfx::Point onClear = field->convertPointTo(clear.center(), nullptr);

    // A refused clear leaves the text and the change count untouched, yet shouldClear must still
    // have been asked.
    delegate->allowClear = false;
    tapAt(onClear);
    EXPECT_EQ(field->text(), "13800");
    EXPECT_EQ(changedEvents, 0);
    EXPECT_NE(std::find(delegate->calls.begin(), delegate->calls.end(), "shouldClear"), delegate->calls.end());

    // An allowed clear empties the text, fires editingChanged once and leaves the field editing.
    delegate->allowClear = true;
    tapAt(onClear);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(changedEvents, 1);
    EXPECT_TRUE(field->isEditing());
    EXPECT_FALSE(field->isClearButtonVisible());  // nothing left to clear
}

// Each case gives a mode, whether the field is editing, and whether the button should show while
// the text is "x". After the text is emptied, the button must hide in every mode.
TEST_F(TextFieldTest, ClearButtonShowsByItsModeAndOnlyWithText) {
    struct Case {
        ui::TextFieldViewMode mode;
        bool editing;
        bool visible;
    } cases[] = {
        {ui::TextFieldViewMode::never, true, false},       {ui::TextFieldViewMode::always, false, true},
        {ui::TextFieldViewMode::whileEditing, true, true}, {ui::TextFieldViewMode::whileEditing, false, false},
        {ui::TextFieldViewMode::unlessEditing, false, true}, {ui::TextFieldViewMode::unlessEditing, true, false},
    };
    for (const auto& c : cases) {
        field->setClearButtonMode(c.mode);
        field->setText("x");
        if (c.editing) {
            ASSERT_TRUE(field->becomeFirstResponder());
        } else {
            ASSERT_TRUE(field->resignFirstResponder());
        }
        // The streamed mode and editing flag identify which case failed.
        EXPECT_EQ(field->isClearButtonVisible(), c.visible) << int(c.mode) << c.editing;
        field->setText("");
        EXPECT_FALSE(field->isClearButtonVisible());
    }
}

// A refused begin leaves the field unfocused and posts no willShow. An allowed begin makes
// didBegin the last delegate call.
TEST_F(TextFieldTest, TapBeginsEditingUnlessTheDelegateRefuses) {
    delegate->allowBegin = false;
    tap(*field);
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(count(ui::Keyboard::willShowNotification), 0);

    delegate->allowBegin = true;
    tap(*field);
    EXPECT_TRUE(field->isEditing());
    EXPECT_EQ(delegate->calls.back(), "didBegin");
}

// A tap on the field must start editing without firing the window's tap recognizer. The point {5,
// 600} lies outside both fields (field spans y 100 to 140, other y 200 to 240), so the recognizer
// gets that tap.
TEST_F(TextFieldTest, TapOnTheFieldIsNotTakenByTheFormsTapRecognizer) {
    int formTaps = 0;
    window->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([&](ui::GestureRecognizer&) { ++formTaps; }));
    tap(*field);
    EXPECT_TRUE(field->isEditing());
    EXPECT_EQ(formTaps, 0);
    tapAt({5, 600});
    EXPECT_EQ(formTaps, 1);
}

// With allowReturn false, return fires no editingDidEndOnExit and editing continues. With it true,
// the action fires once, editing ends and didEnd is the last delegate call.
TEST_F(TextFieldTest, ReturnAsksTheDelegateAndEndsEditingForAListeningOwner) {
    ASSERT_TRUE(field->becomeFirstResponder());
    delegate->allowReturn = false;
    int exits = 0;
    field->addAction(ControlEvent::editingDidEndOnExit, [&](ui::Control&) { ++exits; });
    field->pressReturn();
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(field->isEditing());

    delegate->allowReturn = true;
    field->pressReturn();
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(delegate->calls.back(), "didEnd");
}

// Moving focus field, other, field keeps one keyboard up: one willShow and no willHide. Resigning
// hides it. Focusing other shows it again, and the window's endEditing hides it again, for totals
// of 2 and 2.
TEST_F(TextFieldTest, KeyboardShowsOnceWhileFocusMovesBetweenFields) {
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_TRUE(other->becomeFirstResponder());
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(count(ui::Keyboard::willShowNotification), 1);
    EXPECT_EQ(count(ui::Keyboard::willHideNotification), 0);
    EXPECT_TRUE(ui::Keyboard::isVisible());

    ASSERT_TRUE(field->resignFirstResponder());
    EXPECT_EQ(count(ui::Keyboard::willHideNotification), 1);
    EXPECT_FALSE(ui::Keyboard::isVisible());

    ASSERT_TRUE(other->becomeFirstResponder());
    window->endEditing(true);
    EXPECT_EQ(count(ui::Keyboard::willShowNotification), 2);
    EXPECT_EQ(count(ui::Keyboard::willHideNotification), 2);
}

// Removing the field from its window while it edits ends editing: the keyboard posts one willHide
// and didEnd is delivered.
TEST_F(TextFieldTest, KeyboardGoesWhenTheEditedFieldLeavesTheWindow) {
    ASSERT_TRUE(field->becomeFirstResponder());
    field->removeFromSuperview();
    EXPECT_EQ(count(ui::Keyboard::willHideNotification), 1);
    EXPECT_EQ(delegate->calls.back(), "didEnd");
}

// The height is set before focusing, so the first willShow carries it. The end frame spans the
// full width of the main screen and sits at its bottom edge, with y equal to the screen height
// minus 253. The duration is 0.25 s.
TEST_F(TextFieldTest, KeyboardNotificationCarriesTheEndFrameAndDuration) {
    ui::Keyboard::setHeight(253);
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_EQ(keyboard.size(), 1u);
    const auto& info = keyboard[0].userInfo;
    // std::any_cast throws if the stored type is not gfx::Rect.
    const auto end = std::any_cast<gfx::Rect>(info.at(ui::Keyboard::frameEndKey));
    const gfx::Size screen = ui::Screen::main().size();
    EXPECT_EQ(end, (gfx::Rect{0, screen.height - 253, screen.width, 253}));
    EXPECT_DOUBLE_EQ(std::any_cast<double>(info.at(ui::Keyboard::animationDurationKey)), 0.25);
}

// The phone rule of a login form: at most 11 digits, starting with 1; the number pad keeps letters out.
class PhoneRule : public ui::TextFieldDelegate {
public:
    // Splices the replacement into the current text at the UTF-16 range to get the text as it
    // would be after the edit. It accepts only if that result is under 12 units and is either
    // empty or starts with '1'; allowing empty lets the last digit be deleted.
    bool textFieldShouldChangeCharactersInRangeReplacementString(TextField& field, TextRange range,
                                                                const std::string& replacement) override {
        const std::string next = fnd::Text::replaceUtf16(field.text(), range.location, range.length, replacement);
        return fnd::Text::utf16Length(next) < 12 && (next.empty() || next[0] == '1');
    }
};

// "2" is refused because the result would start with '2'. Of the twelve digits typed one at a
// time, the twelfth would make 12 units and is refused, leaving the eleven digits "13800138000".
// Eleven backspaces empty the field, and the last one passes because the result is empty.
TEST_F(TextFieldTest, PhoneRuleOfALoginForm) {
    auto rule = std::make_shared<PhoneRule>();
    field->setDelegate(rule);
    field->setKeyboardType(ui::KeyboardType::numberPad);
    tap(*field);
    field->insertText("2");
    EXPECT_EQ(field->text(), "");
    for (char c : std::string("138001380001")) field->insertText(std::string(1, c));
    EXPECT_EQ(field->text(), "13800138000");
    for (int i = 0; i < 11; ++i) field->deleteBackward();
    EXPECT_EQ(field->text(), "");
}

// Resetting the test's pointer expires the delegate, so the field holds no strong reference to it.
// Editing then goes ahead with no delegate, and every change is accepted.
TEST_F(TextFieldTest, DelegateIsHeldWeakly) {
    std::weak_ptr<RecordingDelegate> weak = delegate;
    delegate.reset();
    EXPECT_TRUE(weak.expired());
    ASSERT_TRUE(field->becomeFirstResponder());
    field->insertText("ok");
    EXPECT_EQ(field->text(), "ok");
}

// The delegate refuses to end editing, so resignFirstResponder fails. setEnabled(false) still ends
// editing, hides the keyboard with one willHide, and a later tap on the disabled field does not
// focus it.
TEST_F(TextFieldTest, DisablingTheEditedFieldEndsEditingEvenAgainstTheDelegate) {
    class Clingy : public ui::TextFieldDelegate {
        bool textFieldShouldEndEditing(TextField&) override { return false; }
    };
    auto clingy = std::make_shared<Clingy>();
    field->setDelegate(clingy);
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_FALSE(field->resignFirstResponder());
    field->setEnabled(false);
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(ui::Keyboard::isVisible());
    EXPECT_EQ(count(ui::Keyboard::willHideNotification), 1);
    tap(*field);
    EXPECT_FALSE(field->isFirstResponder());
}

// Editing stops when the fixture's field, other and window are reset, and the keyboard is no
// longer visible. A field in a new window can then show it again, posting the second willShow.
TEST_F(TextFieldTest, KeyboardShowsAgainAfterTheEditedFieldWasDestroyedWithItsWindow) {
    ASSERT_TRUE(field->becomeFirstResponder());
    field.reset();
    other.reset();
    window.reset();
    EXPECT_FALSE(ui::Keyboard::isVisible());
    auto next = std::make_shared<ui::Window>(gfx::Rect{0, 0, 375, 667});
    auto input = std::make_shared<TextField>(gfx::Rect{0, 0, 100, 40});
    next->addSubview(input);
    ASSERT_TRUE(input->becomeFirstResponder());
    EXPECT_EQ(count(ui::Keyboard::willShowNotification), 2);
}

// "1😀3800" is seven UTF-16 units: '1', two units for the emoji, then "3800". The selection {2, 3}
// starts on the emoji's second unit and is widened to {1, 4}, covering the emoji and "38". Typing
// "9" replaces those four units, giving "1900" with the caret at 2. Then {0, 2} is deleted as one
// query, leaving "00".
TEST_F(TextFieldTest, TypingAndDeletingReplaceTheSelection) {
    field->setText("1😀3800");
    ASSERT_TRUE(field->becomeFirstResponder());
    field->setSelectedRange({2, 3});  // starts inside the emoji: widened to take it whole
    EXPECT_EQ(field->selectedRange(), (TextRange{1, 4}));
    field->insertText("9");
    ASSERT_EQ(delegate->asked.size(), 1u);
    EXPECT_EQ(delegate->asked[0].range, (TextRange{1, 4}));
    EXPECT_EQ(field->text(), "1900");
    EXPECT_EQ(field->selectedRange(), (TextRange{2, 0}));

    field->setSelectedRange({0, 2});
    field->deleteBackward();
    EXPECT_EQ(delegate->asked.back().range, (TextRange{0, 2}));
    EXPECT_EQ(field->text(), "00");
}

}  // namespace
