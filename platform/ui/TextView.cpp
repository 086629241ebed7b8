/*
 * A scrolling, multi-line editor. Text set from code replaces the string and puts the caret at the
 * end, with no delegate question. Every user edit goes through replace, which asks the delegate
 * and then redraws, resizes the scroll content and announces the change. becomeFirstResponder and
 * resignFirstResponder switch editing_ on and off after asking the delegate and tell Keyboard;
 * finishEditing is shared by resigning and by leaving the window. draw rebuilds the layout on
 * every call and places the caret by measuring the text before it.
 */
#include "platform/ui/TextView.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/TextEditing.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// Width of the caret rectangle filled by draw, which draws it only while editing.
constexpr double kCaretWidth = 2;
const gfx::Color kCaretColor = gfx::Color::rgb(0, 122, 255);

}  // namespace

TextViewDelegate::~TextViewDelegate() = default;
bool TextViewDelegate::textViewShouldBeginEditing(TextView&) { return true; }
void TextViewDelegate::textViewDidBeginEditing(TextView&) {}
bool TextViewDelegate::textViewShouldEndEditing(TextView&) { return true; }
void TextViewDelegate::textViewDidEndEditing(TextView&) {}
bool TextViewDelegate::textViewShouldChangeTextInRangeReplacementText(TextView&, TextRange, const std::string&) {
    return true;
}
void TextViewDelegate::textViewDidChange(TextView&) {}

TextView::TextView() : TextView(gfx::Rect{}) {}

TextView::TextView(const gfx::Rect& frame) : ScrollView(frame) {
    style_.font = gfx::Font::system(12);
    style_.numberOfLines = 0;
    style_.lineBreakMode = gfx::LineBreakMode::wordWrap;
    setBackgroundColor(gfx::Color::white());
}

// A view destroyed while editing never ran finishEditing, so only Keyboard is told; no delegate
// call or notification is sent.
TextView::~TextView() {
    if (editing_) Keyboard::inputDestroyedWhileEditing();
}

void TextView::setText(std::string text) {
    text_ = std::move(text);
    attributed_.reset();
    // The caret is counted in UTF-16 units, not bytes: for "héllo" it sits at 5, although the
    // string holds 6 bytes.
    selection_ = {fnd::Text::utf16Length(text_), 0};
    updateContentSize();
    setNeedsDisplay();
}

void TextView::setAttributedText(std::optional<gfx::AttributedText> text) {
    // The plain string of the attributed text becomes text_, so editing and measuring work on the
    // same characters; nullopt empties both.
    text_ = text ? text->text : std::string();
    attributed_ = std::move(text);
    selection_ = {fnd::Text::utf16Length(text_), 0};
    updateContentSize();
    setNeedsDisplay();
}

void TextView::setFont(const gfx::Font& font) {
    style_.font = font;
    updateContentSize();
    setNeedsDisplay();
}

void TextView::setTextColor(gfx::Color color) {
    style_.color = color;
    setNeedsDisplay();
}

void TextView::setTextAlignment(gfx::TextAlignment alignment) {
    style_.alignment = alignment;
    setNeedsDisplay();
}

void TextView::setTextContainerInset(const gfx::EdgeInsets& inset) {
    containerInset_ = inset;
    updateContentSize();
    setNeedsDisplay();
}

void TextView::setEditable(bool editable) {
    editable_ = editable;
    // Resigning can be refused by the delegate, and then the view stays first responder although
    // it is no longer editable.
    if (!editable && isFirstResponder()) resignFirstResponder();
}

// Both flags are needed: editing_ can still be set after the responder chain has moved on without
// finishEditing.
bool TextView::isEditing() const { return editing_ && isFirstResponder(); }

void TextView::setSelectedRange(TextRange range) {
    selection_ = textediting::clamp(text_, range);
    setNeedsDisplay();
}

double TextView::textWidth(double viewWidth) const {
    // Example: a 320-wide view with zero side insets gives 320 - 10 = 310; very narrow views give
    // 0 instead of a negative width.
    return std::max(0.0, viewWidth - containerInset_.left - containerInset_.right - 2 * lineFragmentPadding);
}

gfx::Size TextView::sizeThatFits(gfx::Size size) const {
    const double width = size.width > 0 ? size.width : bounds().size.width;
    // Empty text is measured as " " so an empty view is still one line tall; attributed text is
    // measured only when there is text.
    const gfx::Size text = attributed_ && !text_.empty()
                               ? gfx::TextLayout::measure(*attributed_, style_, textWidth(width))
                               : gfx::TextLayout::measure(text_.empty() ? std::string(" ") : text_, style_,
                                                          textWidth(width));
    return {width, std::ceil(text.height + containerInset_.top + containerInset_.bottom)};
}

void TextView::updateContentSize() {
    const double width = bounds().size.width;
    setContentSize({width, sizeThatFits({width, 0}).height});
}

void TextView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // The base layout may change the width, which changes the wrapping, so the content height is
    // measured again.
    updateContentSize();
}

// ---------------------------------------------------------------- editing

bool TextView::replace(TextRange range, const std::string& replacement) {
    // Holds a strong reference, when one exists, so a delegate that drops the last owner cannot
    // destroy the view mid-call.
    auto keep = weak_from_this().lock();
    // The lambda answers the delegate question for the range textediting settles on; without a
    // delegate every edit is accepted.
    const bool accepted = textediting::replace(text_, selection_, range, replacement, [&](TextRange asked) {
        auto d = textViewDelegate();
        return !d || d->textViewShouldChangeTextInRangeReplacementText(*this, asked, replacement);
    });
    if (!accepted) return false;
    // Attribute ranges would no longer match the edited text, so the text becomes plain.
    attributed_.reset();
    updateContentSize();
    // Keeps the end of the text in view while typing at the end.
    if (selection_.location == fnd::Text::utf16Length(text_)) {
        // Example: content 400 tall in a 300-tall view gives 100; the view scrolls only down,
        // never up.
        const double bottom = contentSize().height - bounds().size.height;
        if (bottom > contentOffset().y) setContentOffset({contentOffset().x, bottom});
    }
    setNeedsDisplay();
    // The delegate hears of the change before the notification's observers do.
    if (auto d = textViewDelegate()) d->textViewDidChange(*this);
    fnd::NotificationCenter::defaultCenter().post(textDidChangeNotification, this);
    return true;
}

void TextView::insertText(std::string_view typed) {
    if (!isEditing()) return;
    const std::string text = Keyboard::filter(keyboardType_, typed);
    // When the keyboard filter drops every character, nothing is offered to the delegate.
    if (text.empty()) return;
    replace(selection_, text);
}

void TextView::deleteBackward() {
    if (!isEditing()) return;
    const TextRange range = textediting::deletionRange(text_, selection_);
    // At the start of the text with no selection the range is empty and nothing is offered.
    if (range.length > 0) replace(range, "");
}

void TextView::pressReturn() {
    if (!isEditing() || (enablesReturnKey_ && text_.empty())) return;
    replace(selection_, "\n");
}

// ---------------------------------------------------------------- first responder

bool TextView::canBecomeFirstResponder() const { return editable_; }

bool TextView::becomeFirstResponder() {
    // Already first responder: succeeds without asking the delegate again and without moving the
    // caret.
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder() || !windowPtr()) return false;
    auto keep = weak_from_this().lock();
    if (auto d = textViewDelegate(); d && !d->textViewShouldBeginEditing(*this)) return false;
    Keyboard::FocusChange change;
    if (!ScrollView::becomeFirstResponder()) return false;
    editing_ = true;
    selection_ = {fnd::Text::utf16Length(text_), 0};
    setNeedsDisplay();
    if (auto d = textViewDelegate()) d->textViewDidBeginEditing(*this);
    fnd::NotificationCenter::defaultCenter().post(textDidBeginEditingNotification, this);
    // A delegate or observer may resign during the callbacks above, so Keyboard is told and
    // success reported only if still first responder.
    if (isFirstResponder()) Keyboard::inputBecameFirstResponder();
    return isFirstResponder();
}

bool TextView::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (!canResignFirstResponder()) return false;
    auto keep = weak_from_this().lock();
    if (auto d = textViewDelegate(); d && !d->textViewShouldEndEditing(*this)) return false;
    if (!ScrollView::resignFirstResponder()) return false;
    // Runs only after the base class gave up first responder, so a refusal leaves editing
    // untouched.
    finishEditing();
    return true;
}

void TextView::finishEditing() {
    // The guard lets resigning and leaving the window both call this without announcing the end
    // twice.
    if (!editing_) return;
    editing_ = false;
    setNeedsDisplay();
    if (auto d = textViewDelegate()) d->textViewDidEndEditing(*this);
    fnd::NotificationCenter::defaultCenter().post(textDidEndEditingNotification, this);
    Keyboard::inputResigned();
}

void TextView::willMoveToWindow(Window* newWindow) {
    // Leaving for another window, or for none, ends editing without asking the delegate.
    if (editing_ && newWindow != windowPtr()) {
        auto keep = weak_from_this().lock();
        finishEditing();
    }
    ScrollView::willMoveToWindow(newWindow);
}

void TextView::touchesEnded(const TouchSet& touches, const Event& event) {
    // A tap (a drag is taken by the scroll recogniser first) starts editing.
    if (editable_ && !isFirstResponder() && !isDragging()) {
        becomeFirstResponder();
        return;
    }
    ScrollView::touchesEnded(touches, event);
}

// ---------------------------------------------------------------- drawing

void TextView::draw(gfx::Painter& painter, const gfx::Rect&) {
    const double width = textWidth(bounds().size.width);
    const gfx::Point origin{containerInset_.left + lineFragmentPadding, containerInset_.top};
    if (attributed_) {
        layout_.setAttributedText(*attributed_);
    } else {
        layout_.setText(text_);
    }
    layout_.setStyle(style_);
    layout_.setWidth(width);
    if (!text_.empty()) painter.drawText(layout_, origin);
    if (!isEditing()) return;
    // The caret after the text before it: on its last line, after that line's width.
    const std::string before = fnd::Text::prefixUtf16(text_, selection_.location + selection_.length);
    const std::size_t lineStart = before.rfind('\n');
    const std::string lastLine = lineStart == std::string::npos ? before : before.substr(lineStart + 1);
    const gfx::Size all = gfx::TextLayout::measure(before.empty() ? std::string(" ") : before, style_, width);
    const double lineHeight = style_.font.lineHeight();
    // Approximates wrapping: a last line measuring 650 in a 300 width gives an offset of 50.
    const double lastWidth = lastLine.empty() ? 0 : std::fmod(gfx::TextLayout::measure(lastLine, style_).width, std::max(1.0, width));
    // Example: text before the caret 60 tall with 20-tall lines puts the caret 40 below the
    // origin; empty text puts it at the top.
    const double y = origin.y + std::max(0.0, all.height - lineHeight);
    painter.fillRect({origin.x + lastWidth, y, kCaretWidth, lineHeight}, kCaretColor);
}

}  // namespace ui
