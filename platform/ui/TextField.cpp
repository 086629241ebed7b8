/*
 * Implements a single-line text field. Its text is stored as UTF-8, its selection as UTF-16
 * offsets. Typed text, deletions and clearing go through replace, which lets the delegate approve
 * the clamped range; textChanged then sends editingChanged and posts a notification. Editing means
 * an editing flag plus first-responder status. becomeFirstResponder and finishEditing set and
 * clear the flag, each around delegate hooks, control events, notifications and Keyboard calls;
 * resignFirstResponder reaches finishEditing once the delegate and the base agree. The layout
 * methods derive the rectangles of the side views, the clear button and the text from the border
 * padding. draw paints the border, then the placeholder or the text with its caret, then the clear
 * button. Methods that call out hold a strong reference to the field for the length of the call.
 */
#include "platform/ui/TextField.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/TextEditing.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

constexpr double kClearButtonSize = 19;
// The clear button's touch area reaches this many points past its drawn circle on every side.
constexpr double kClearButtonHitSlop = 6;
// Also the room kept at the right edge when long text is scrolled to its end.
constexpr double kCaretWidth = 2;
const gfx::Color kPlaceholderColor = gfx::Color::white(0.7);
const gfx::Color kCaretColor = gfx::Color::rgb(0, 122, 255);

// One line; line breaks typed or pasted into a single line become blanks.
std::string singleLine(std::string_view text) {
    std::string out(text);
    // Each break character becomes one blank, so "\r\n" becomes two blanks.
    std::replace(out.begin(), out.end(), '\n', ' ');
    std::replace(out.begin(), out.end(), '\r', ' ');
    return out;
}

}  // namespace

TextFieldDelegate::~TextFieldDelegate() = default;
// Every default allows the step, so a delegate overrides only the hooks it cares about.
bool TextFieldDelegate::textFieldShouldBeginEditing(TextField&) { return true; }
void TextFieldDelegate::textFieldDidBeginEditing(TextField&) {}
bool TextFieldDelegate::textFieldShouldEndEditing(TextField&) { return true; }
void TextFieldDelegate::textFieldDidEndEditing(TextField&) {}
bool TextFieldDelegate::textFieldShouldChangeCharactersInRangeReplacementString(TextField&, TextRange,
                                                                               const std::string&) {
    return true;
}
bool TextFieldDelegate::textFieldShouldClear(TextField&) { return true; }
bool TextFieldDelegate::textFieldShouldReturn(TextField&) { return true; }

TextField::TextField() = default;

TextField::TextField(const gfx::Rect& frame) : Control(frame) {}

TextField::~TextField() {
    // A field destroyed mid-edit still tells the keyboard that its input is gone.
    if (editing_) Keyboard::inputDestroyedWhileEditing();
}

// ---------------------------------------------------------------- properties

void TextField::setText(std::string text) {
    // Setting text in code neither asks the delegate nor sends editingChanged or the notification;
    // it only moves the caret to the end and marks layout and display.
    text = singleLine(text);
    const std::size_t end = fnd::Text::utf16Length(text);
    if (text == text_ && selection_ == TextRange{end, 0}) return;
    text_ = std::move(text);
    selection_ = {end, 0};
    setNeedsLayout();
    setNeedsDisplay();
}

void TextField::setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    setNeedsDisplay();
}

void TextField::setAttributedPlaceholder(std::optional<gfx::AttributedText> placeholder) {
    attributedPlaceholder_ = std::move(placeholder);
    setNeedsDisplay();
}

void TextField::setFont(const gfx::Font& font) {
    font_ = font;
    setNeedsDisplay();
}

void TextField::setTextColor(gfx::Color color) {
    textColor_ = color;
    setNeedsDisplay();
}

void TextField::setTextAlignment(gfx::TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void TextField::setBorderStyle(TextBorderStyle style) {
    borderStyle_ = style;
    setNeedsLayout();
    setNeedsDisplay();
}

void TextField::setLeftView(std::shared_ptr<View> view) {
    if (view == leftView_) return;
    // The old view is removed only if it is still this field's subview, so a view already moved
    // elsewhere stays where it is.
    if (leftView_ && leftView_->superviewPtr() == this) leftView_->removeFromSuperview();
    leftView_ = std::move(view);
    if (leftView_) addSubview(leftView_);
    setNeedsLayout();
}

void TextField::setLeftViewMode(TextFieldViewMode mode) {
    leftViewMode_ = mode;
    setNeedsLayout();
}

void TextField::setRightView(std::shared_ptr<View> view) {
    if (view == rightView_) return;
    if (rightView_ && rightView_->superviewPtr() == this) rightView_->removeFromSuperview();
    rightView_ = std::move(view);
    if (rightView_) addSubview(rightView_);
    setNeedsLayout();
}

void TextField::setRightViewMode(TextFieldViewMode mode) {
    rightViewMode_ = mode;
    setNeedsLayout();
}

void TextField::setClearButtonMode(TextFieldViewMode mode) {
    if (mode == clearButtonMode_) return;
    clearButtonMode_ = mode;
    setNeedsLayout();
    setNeedsDisplay();
}

void TextField::setSecureTextEntry(bool secure) {
    secure_ = secure;
    setNeedsDisplay();
}

// Both are needed: the flag can stay set for a moment after first-responder status moves
// elsewhere.
bool TextField::isEditing() const { return editing_ && isFirstResponder(); }

void TextField::setSelectedRange(TextRange range) {
    // Cut to the text and kept off the middle of surrogate pairs.
    selection_ = textediting::clamp(text_, range);
    setNeedsDisplay();
}

bool TextField::shows(TextFieldViewMode mode) const {
    switch (mode) {
        case TextFieldViewMode::never:
            return false;
        case TextFieldViewMode::whileEditing:
            return isEditing();
        case TextFieldViewMode::unlessEditing:
            return !isEditing();
        case TextFieldViewMode::always:
            return true;
    }
    return false;
}

// Besides its mode, the clear button needs some text to clear.
bool TextField::isClearButtonVisible() const { return !text_.empty() && shows(clearButtonMode_); }
bool TextField::isLeftViewVisible() const { return leftView_ && shows(leftViewMode_); }
bool TextField::isRightViewVisible() const { return rightView_ && shows(rightViewMode_); }

std::string TextField::displayedText() const {
    if (!secure_) return text_;
    std::string bullets;
    // One bullet per user-perceived character, so an emoji with modifiers shows as a single
    // bullet.
    const std::size_t n = textediting::characterCount(text_);
    for (std::size_t i = 0; i < n; ++i) bullets += "\u2022";
    return bullets;
}

// ---------------------------------------------------------------- editing

bool TextField::replace(TextRange range, const std::string& replacement) {
    // Keeps the field alive while the delegate and the action targets run, in case one of them
    // releases it.
    auto keep = weak_from_this().lock();
    const bool accepted = textediting::replace(text_, selection_, range, replacement, [&](TextRange asked) {
        auto d = delegate();
        // With no delegate every change is accepted; the delegate sees the range after clamping.
        return !d || d->textFieldShouldChangeCharactersInRangeReplacementString(*this, asked, replacement);
    });
    if (accepted) textChanged();
    return accepted;
}

void TextField::textChanged() {
    setNeedsLayout();
    setNeedsDisplay();
    // Targets of editingChanged run before notification observers.
    sendActionsForControlEvents(ControlEvent::editingChanged);
    fnd::NotificationCenter::defaultCenter().post(textDidChangeNotification, this);
}

void TextField::insertText(std::string_view typed) {
    if (!isEditing()) return;
    // Line breaks become blanks before the keyboard type's filter runs; if the filter leaves
    // nothing, no change is offered.
    const std::string text = Keyboard::filter(keyboardType_, singleLine(typed));
    if (text.empty()) return;
    replace(selection_, text);
}

void TextField::deleteBackward() {
    if (!isEditing()) return;
    const TextRange range = textediting::deletionRange(text_, selection_);
    // With nothing before the caret and no selection, the delegate is not asked at all.
    if (range.length > 0) replace(range, "");
}

void TextField::pressReturn() {
    // With enablesReturnKey_ set, return is ignored while the text is empty.
    if (!isEditing() || (enablesReturnKey_ && text_.empty())) return;
    auto keep = weak_from_this().lock();
    if (auto d = delegate(); d && !d->textFieldShouldReturn(*this)) return;
    // A field whose owner listens for the return key is done with editing once it is pressed.
    const bool ends = hasActions(ControlEvent::editingDidEndOnExit);
    sendActionsForControlEvents(ControlEvent::editingDidEndOnExit);
    if (ends) resignFirstResponder();
}

void TextField::clearButtonPressed() {
    auto keep = weak_from_this().lock();
    // A press on a field that is not editing first starts editing, and does nothing if that fails.
    if (!isEditing() && !becomeFirstResponder()) return;
    if (auto d = delegate(); d && !d->textFieldShouldClear(*this)) return;
    // Clearing an already empty field sends no change event.
    if (text_.empty()) return;
    text_.clear();
    selection_ = {0, 0};
    textChanged();
}

// ---------------------------------------------------------------- first responder

bool TextField::canBecomeFirstResponder() const { return isEnabled(); }

void TextField::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    if (!enabled && isFirstResponder()) {
        auto keep = weak_from_this().lock();
        // A delegate that refuses to end editing is overridden by the window's forced end;
        // finishEditing then returns at once if that already ended editing.
        if (!resignFirstResponder()) {
            // The delegate cannot keep a disabled field in editing.
            if (Window* w = windowPtr()) w->endEditing(true);
            finishEditing();
        }
    }
}

bool TextField::becomeFirstResponder() {
    // Already first responder: succeeds without asking the delegate again.
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder() || !windowPtr()) return false;
    auto keep = weak_from_this().lock();
    if (auto d = delegate(); d && !d->textFieldShouldBeginEditing(*this)) return false;
    Keyboard::FocusChange change;
    if (!Control::becomeFirstResponder()) return false;
    // Set before the clear and the callbacks below, so isEditing is already true inside them.
    editing_ = true;
    if (clearsOnBeginEditing_ && !text_.empty()) {
        auto d = delegate();
        // Clearing on begin asks textFieldShouldClear but sends no editingChanged and no change
        // notification.
        if (!d || d->textFieldShouldClear(*this)) text_.clear();
    }
    // Each editing session starts with the caret at the end.
    selection_ = {fnd::Text::utf16Length(text_), 0};
    setNeedsLayout();
    setNeedsDisplay();
    // Order: delegate, then editingDidBegin targets, then notification observers.
    if (auto d = delegate()) d->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(ControlEvent::editingDidBegin);
    fnd::NotificationCenter::defaultCenter().post(textDidBeginEditingNotification, this);
    // Any of those callbacks may have resigned the field, so the keyboard is told, and success
    // reported, only if it is still first responder.
    if (isFirstResponder()) Keyboard::inputBecameFirstResponder();
    return isFirstResponder();
}

bool TextField::resignFirstResponder() {
    // Resigning a field that is not first responder always succeeds.
    if (!isFirstResponder()) return true;
    if (!canResignFirstResponder()) return false;
    auto keep = weak_from_this().lock();
    // The delegate may refuse, and the field then keeps editing.
    if (auto d = delegate(); d && !d->textFieldShouldEndEditing(*this)) return false;
    if (!Control::resignFirstResponder()) return false;
    finishEditing();
    return true;
}

void TextField::finishEditing() {
    // Guards against running twice, as setEnabled and willMoveToWindow can call it after editing
    // has already ended.
    if (!editing_) return;
    editing_ = false;
    // Leaving editing also drops any selection, putting the caret at the end.
    selection_ = {fnd::Text::utf16Length(text_), 0};
    setNeedsLayout();
    setNeedsDisplay();
    if (auto d = delegate()) d->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(ControlEvent::editingDidEnd);
    fnd::NotificationCenter::defaultCenter().post(textDidEndEditingNotification, this);
    Keyboard::inputResigned();
}

void TextField::willMoveToWindow(Window* newWindow) {
    // Leaving the window ends editing even when the delegate wanted to go on.
    if (editing_ && newWindow != windowPtr()) {
        auto keep = weak_from_this().lock();
        finishEditing();
    }
    Control::willMoveToWindow(newWindow);
}

void TextField::endTracking(const Touch* touch, const Event& event) {
    // The base updates tracking first; only a touch that ends inside the field acts.
    Control::endTracking(touch, event);
    if (!touch || !isTouchInside()) return;
    auto keep = weak_from_this().lock();
    const gfx::Point p = touch->locationInView(this);
    if (isClearButtonVisible() &&
        clearButtonRectForBounds(bounds()).inset(-kClearButtonHitSlop, -kClearButtonHitSlop).contains(p)) {
        clearButtonPressed();
        return;
    }
    // A tap elsewhere in the field starts editing.
    if (!isFirstResponder()) becomeFirstResponder();
}

// ---------------------------------------------------------------- layout

gfx::EdgeInsets TextField::borderPadding() const {
    switch (borderStyle_) {
        case TextBorderStyle::none:
            return {};
        case TextBorderStyle::line:
            return {2, 2, 2, 2};
        case TextBorderStyle::bezel:
            return {3, 3, 3, 3};
        case TextBorderStyle::roundedRect:
            return {0, 7, 0, 7};
    }
    return {};
}

gfx::Rect TextField::borderRectForBounds(const gfx::Rect& b) { return b; }

gfx::Rect TextField::leftViewRectForBounds(const gfx::Rect& b) {
    // With no view, a zero rect at the left edge, so the max in textRectForBounds leaves the
    // text's left edge unchanged.
    if (!leftView_) return {b.origin.x, b.origin.y, 0, 0};
    const gfx::Size s = leftView_->bounds().size;
    // The view keeps its own size and is centred vertically.
    return {b.origin.x, b.origin.y + (b.size.height - s.height) / 2, s.width, s.height};
}

gfx::Rect TextField::rightViewRectForBounds(const gfx::Rect& b) {
    // Likewise a zero rect at the right edge, so min calls leave the right edge unchanged.
    if (!rightView_) return {b.origin.x + b.size.width, b.origin.y, 0, 0};
    const gfx::Size s = rightView_->bounds().size;
    return {b.origin.x + b.size.width - s.width, b.origin.y + (b.size.height - s.height) / 2, s.width, s.height};
}

gfx::Rect TextField::clearButtonRectForBounds(const gfx::Rect& b) {
    // In a 200-point-wide field whose padding is 7 on the right and no right view, right is 193
    // and the button's x is 174.
    double right = b.origin.x + b.size.width - borderPadding().right;
    if (isRightViewVisible()) right = std::min(right, rightViewRectForBounds(b).origin.x);
    return {right - kClearButtonSize, b.origin.y + (b.size.height - kClearButtonSize) / 2, kClearButtonSize,
            kClearButtonSize};
}

gfx::Rect TextField::textRectForBounds(const gfx::Rect& b) {
    gfx::Rect r = b.inset(borderPadding());
    double left = r.origin.x;
    double right = r.origin.x + r.size.width;
    if (isLeftViewVisible()) left = std::max(left, leftViewRectForBounds(b).maxX());
    if (isRightViewVisible()) right = std::min(right, rightViewRectForBounds(b).origin.x);
    if (isClearButtonVisible()) right = std::min(right, clearButtonRectForBounds(b).origin.x);
    // The text area narrows for each visible side view and the clear button; its width never goes
    // below zero.
    return {left, r.origin.y, std::max(0.0, right - left), r.size.height};
}

gfx::Rect TextField::placeholderRectForBounds(const gfx::Rect& b) { return textRectForBounds(b); }

gfx::Rect TextField::editingRectForBounds(const gfx::Rect& b) { return textRectForBounds(b); }

gfx::Size TextField::sizeThatFits(gfx::Size) const {
    gfx::TextStyle style = textStyle();
    // An empty field is sized for its plain placeholder; the proposed size is ignored.
    const gfx::Size text = gfx::TextLayout::measure(displayedText().empty() ? placeholder_ : displayedText(), style);
    double width = text.width;
    double height = std::max(text.height, font_.lineHeight());
    // Both side views count whenever set, whatever their mode; the clear button adds no width.
    for (const auto* v : {&leftView_, &rightView_}) {
        if (!*v) continue;
        width += (*v)->bounds().size.width;
        height = std::max(height, (*v)->bounds().size.height);
    }
    const gfx::EdgeInsets pad = borderPadding();
    return {std::ceil(width + pad.left + pad.right), std::ceil(height + pad.top + pad.bottom)};
}

void TextField::layoutSubviews() {
    const gfx::Rect b = bounds();
    if (leftView_) {
        leftView_->setFrame(leftViewRectForBounds(b));
        // Views are always framed; their mode only shows or hides them.
        leftView_->setHidden(!isLeftViewVisible());
    }
    if (rightView_) {
        rightView_->setFrame(rightViewRectForBounds(b));
        rightView_->setHidden(!isRightViewVisible());
    }
}

// ---------------------------------------------------------------- drawing

gfx::TextStyle TextField::textStyle() const {
    gfx::TextStyle s;
    s.font = font_;
    s.color = textColor_;
    s.alignment = alignment_;
    s.numberOfLines = 1;
    s.lineBreakMode = gfx::LineBreakMode::clip;
    return s;
}

void TextField::drawTextInRect(gfx::Painter& painter, const gfx::Rect& rect) {
    const std::string shown = displayedText();
    gfx::TextStyle style = textStyle();
    textLayout_.setText(shown);
    textLayout_.setStyle(style);
    textLayout_.setWidth(0);
    const gfx::Size size = textLayout_.size();
    double x = rect.origin.x;
    // Alignment applies only when the text fits. Longer text starts at the left edge, except while
    // editing.
    if (size.width <= rect.size.width) {
        if (alignment_ == gfx::TextAlignment::center) x += (rect.size.width - size.width) / 2;
        if (alignment_ == gfx::TextAlignment::right) x += rect.size.width - size.width;
    } else if (isEditing()) {
        // A text longer than the field shows its end while it is typed.
        x += rect.size.width - size.width - kCaretWidth;
    }
    const double y = rect.origin.y + (rect.size.height - size.height) / 2;
    painter.save();
    painter.clipToRect(rect);
    if (!shown.empty()) painter.drawText(textLayout_, {x, y});
    if (isEditing()) {
        // The caret at the end of the selection.
        const std::size_t caret = selection_.location + selection_.length;
        double caretX = x;
        if (caret > 0) {
            // In secure mode the caret is placed by the bullets: each takes three bytes in UTF-8,
            // one per character of the real text before the caret.
            const std::string before = secure_ ? displayedText().substr(0, 3 * textediting::characterCount(
                                                                                 fnd::Text::prefixUtf16(text_, caret)))
                                               : fnd::Text::prefixUtf16(text_, caret);
            caretX += gfx::TextLayout::measure(before, style).width;
        }
        const double lineHeight = font_.lineHeight();
        // The caret is one line high, centred vertically in the rect.
        painter.fillRect({caretX, rect.origin.y + (rect.size.height - lineHeight) / 2, kCaretWidth, lineHeight},
                         kCaretColor);
    }
    painter.restore();
}

void TextField::drawPlaceholderInRect(gfx::Painter& painter, const gfx::Rect& rect) {
    gfx::TextStyle style = textStyle();
    // The plain placeholder is drawn in a fixed light colour.
    style.color = kPlaceholderColor;
    if (attributedPlaceholder_) {
        placeholderLayout_.setAttributedText(*attributedPlaceholder_);
    } else {
        placeholderLayout_.setText(placeholder_);
    }
    placeholderLayout_.setStyle(style);
    // Unlike the text, the placeholder is laid out at the rect's width.
    placeholderLayout_.setWidth(rect.size.width);
    const gfx::Size size = placeholderLayout_.size();
    painter.save();
    painter.clipToRect(rect);
    painter.drawText(placeholderLayout_, {rect.origin.x, rect.origin.y + (rect.size.height - size.height) / 2});
    painter.restore();
}

void TextField::draw(gfx::Painter& painter, const gfx::Rect&) {
    const gfx::Rect b = bounds();
    const gfx::Rect border = borderRectForBounds(b);
    switch (borderStyle_) {
        case TextBorderStyle::none:
            break;
        case TextBorderStyle::line:
            // The half-point inset keeps the one-point stroke inside the border rect.
            painter.strokeRect(border.inset(0.5, 0.5), gfx::Color::black(), 1);
            break;
        case TextBorderStyle::bezel:
            painter.strokeRect(border.inset(0.5, 0.5), gfx::Color::gray(), 1);
            painter.drawLine({border.minX() + 1, border.minY() + 1.5}, {border.maxX() - 1, border.minY() + 1.5},
                             gfx::Color::lightGray(), 1);
            break;
        case TextBorderStyle::roundedRect:
            painter.fillRoundedRect(border, 5, gfx::Color::white());
            painter.strokeRoundedRect(border.inset(0.25, 0.25), 5, gfx::Color::white(0.8), 0.5);
            break;
    }
    const gfx::Rect rect = isEditing() ? editingRectForBounds(b) : textRectForBounds(b);
    // A set attributed placeholder takes precedence over the plain one, even when its text is
    // empty.
    const bool hasPlaceholder = attributedPlaceholder_ ? !attributedPlaceholder_->text.empty() : !placeholder_.empty();
    if (text_.empty() && hasPlaceholder) {
        drawPlaceholderInRect(painter, placeholderRectForBounds(b));
        // An empty field being edited shows its placeholder plus the caret, which drawTextInRect
        // draws even with nothing to show.
        if (isEditing()) drawTextInRect(painter, rect);
    } else {
        drawTextInRect(painter, rect);
    }
    if (isClearButtonVisible()) {
        const gfx::Rect c = clearButtonRectForBounds(b);
        painter.fillEllipse(c, gfx::Color::white(0.7));
        const gfx::Point m = c.center();
        // Half the length of each stroke of the cross drawn inside the circle.
        const double d = 3.5;
        painter.drawLine({m.x - d, m.y - d}, {m.x + d, m.y + d}, gfx::Color::white(), 1.5);
        painter.drawLine({m.x - d, m.y + d}, {m.x + d, m.y - d}, gfx::Color::white(), 1.5);
    }
}

}  // namespace ui
