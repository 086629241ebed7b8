#pragma once
// Several lines of editable text that scroll. Like a text field, every change is offered to the
// delegate first as a UTF-16 range and its replacement (a line break is "\n"), and an accepted
// change is announced with textViewDidChange and textDidChangeNotification.

#include "platform/gfx/TextLayout.h"
#include "platform/gfx/TextStyle.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextInput.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

class TextView;

// Every operation has an empty (accepting) default.
class TextViewDelegate {
public:
    virtual ~TextViewDelegate();
    virtual bool textViewShouldBeginEditing(TextView& textView);
    virtual void textViewDidBeginEditing(TextView& textView);
    virtual bool textViewShouldEndEditing(TextView& textView);
    virtual void textViewDidEndEditing(TextView& textView);
    virtual bool textViewShouldChangeTextInRangeReplacementText(TextView& textView, TextRange range,
                                                                const std::string& text);
    virtual void textViewDidChange(TextView& textView);
};

class TextView : public ScrollView, public TextInput {
public:
    // Posted with the text view as sender.
    static constexpr const char* textDidBeginEditingNotification = "ui.TextViewTextDidBeginEditing";
    static constexpr const char* textDidChangeNotification = "ui.TextViewTextDidChange";
    static constexpr const char* textDidEndEditingNotification = "ui.TextViewTextDidEndEditing";
    // Blank space at each end of a line, inside the container inset.
    static constexpr double lineFragmentPadding = 5;

    TextView();
    explicit TextView(const gfx::Rect& frame);
    ~TextView() override;

    const std::string& text() const { return text_; }
    // From code: no delegate question, no announcement; the caret moves to the end. The setters
    // redraw; subclasses that draw more (a placeholder) override them and call the base.
    virtual void setText(std::string text);
    // Per-range fonts and colours over the base style; the first edit by the user makes the text
    // plain again.
    const std::optional<gfx::AttributedText>& attributedText() const { return attributed_; }
    virtual void setAttributedText(std::optional<gfx::AttributedText> text);
    const gfx::Font& font() const { return style_.font; }
    virtual void setFont(const gfx::Font& font);
    gfx::Color textColor() const { return style_.color; }
    void setTextColor(gfx::Color color);
    gfx::TextAlignment textAlignment() const { return style_.alignment; }
    virtual void setTextAlignment(gfx::TextAlignment alignment);
    gfx::EdgeInsets textContainerInset() const { return containerInset_; }
    void setTextContainerInset(const gfx::EdgeInsets& inset);
    bool isEditable() const { return editable_; }
    // A text view that stops being editable while edited gives up the keyboard.
    void setEditable(bool editable);

    KeyboardType keyboardType() const override { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    ReturnKeyType returnKeyType() const override { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    // The return key does nothing while there is no text.
    bool enablesReturnKeyAutomatically() const { return enablesReturnKey_; }
    void setEnablesReturnKeyAutomatically(bool enables) { enablesReturnKey_ = enables; }

    std::shared_ptr<TextViewDelegate> textViewDelegate() const { return textDelegate_.lock(); }
    void setTextViewDelegate(std::weak_ptr<TextViewDelegate> delegate) { textDelegate_ = std::move(delegate); }

    bool isEditing() const;
    TextRange selectedRange() const { return selection_; }
    void setSelectedRange(TextRange range);

    // --- Editing by the user ---
    void insertText(std::string_view text) override;
    void deleteBackward() override;
    // Inserts a line break (offered to the delegate as "\n").
    void pressReturn() override;
    bool hasText() const override { return !text_.empty(); }

    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // The text's height at the view's width, with the container inset.
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;
    void draw(gfx::Painter& painter, const gfx::Rect& rect) override;
    void willMoveToWindow(Window* newWindow) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;

private:
    bool replace(TextRange range, const std::string& replacement);
    void finishEditing();
    void updateContentSize();
    double textWidth(double viewWidth) const;

    std::string text_;
    std::optional<gfx::AttributedText> attributed_;
    gfx::TextStyle style_;
    gfx::EdgeInsets containerInset_{8, 0, 8, 0};
    bool editable_ = true;
    KeyboardType keyboardType_ = KeyboardType::defaultType;
    ReturnKeyType returnKeyType_ = ReturnKeyType::defaultType;
    bool enablesReturnKey_ = false;
    std::weak_ptr<TextViewDelegate> textDelegate_;
    bool editing_ = false;
    TextRange selection_;
    gfx::TextLayout layout_;
};

}  // namespace ui
