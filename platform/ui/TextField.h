#pragma once
// A single line of editable text with a placeholder, side views, a clear button and a delegate that
// decides on every change.
//
// Every change the user makes (typing, deleting, pasting) is first offered to the delegate as a
// UTF-16 range of the present text and its replacement; a refusal leaves the text as it was and
// sends nothing. An accepted change sends editingChanged and posts textDidChangeNotification. Text
// set from code is neither offered nor announced.
//
// The caret stays where the last edit ended (the end of the text by default); typing replaces the
// selected range when there is one.

#include "platform/gfx/TextLayout.h"
#include "platform/gfx/TextStyle.h"
#include "platform/ui/Control.h"
#include "platform/ui/TextInput.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

class TextField;

// Every operation has an empty (accepting) default, so a delegate implements only what it needs.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate();
    virtual bool textFieldShouldBeginEditing(TextField& field);
    virtual void textFieldDidBeginEditing(TextField& field);
    virtual bool textFieldShouldEndEditing(TextField& field);
    virtual void textFieldDidEndEditing(TextField& field);
    // range: UTF-16 units of the present text; replacement: "" for a deletion.
    virtual bool textFieldShouldChangeCharactersInRangeReplacementString(TextField& field, TextRange range,
                                                                        const std::string& replacement);
    virtual bool textFieldShouldClear(TextField& field);
    virtual bool textFieldShouldReturn(TextField& field);
};

enum class TextBorderStyle { none, line, bezel, roundedRect };
enum class TextFieldViewMode { never, whileEditing, unlessEditing, always };

class TextField : public Control, public TextInput {
public:
    // Posted with the field as sender.
    static constexpr const char* textDidBeginEditingNotification = "ui.TextFieldTextDidBeginEditing";
    static constexpr const char* textDidChangeNotification = "ui.TextFieldTextDidChange";
    static constexpr const char* textDidEndEditingNotification = "ui.TextFieldTextDidEndEditing";

    TextField();
    explicit TextField(const gfx::Rect& frame);
    ~TextField() override;

    const std::string& text() const { return text_; }
    // From code: no delegate question, no event; the caret moves to the end.
    void setText(std::string text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);
    // Overrides the plain placeholder when set.
    const std::optional<gfx::AttributedText>& attributedPlaceholder() const { return attributedPlaceholder_; }
    void setAttributedPlaceholder(std::optional<gfx::AttributedText> placeholder);

    const gfx::Font& font() const { return font_; }
    void setFont(const gfx::Font& font);
    gfx::Color textColor() const { return textColor_; }
    void setTextColor(gfx::Color color);
    gfx::TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(gfx::TextAlignment alignment);
    TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle style);

    const std::shared_ptr<View>& leftView() const { return leftView_; }
    void setLeftView(std::shared_ptr<View> view);
    TextFieldViewMode leftViewMode() const { return leftViewMode_; }
    void setLeftViewMode(TextFieldViewMode mode);
    const std::shared_ptr<View>& rightView() const { return rightView_; }
    void setRightView(std::shared_ptr<View> view);
    TextFieldViewMode rightViewMode() const { return rightViewMode_; }
    void setRightViewMode(TextFieldViewMode mode);
    // The clear button shows by its mode, and only while there is text.
    TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(TextFieldViewMode mode);
    bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
    void setClearsOnBeginEditing(bool clears) { clearsOnBeginEditing_ = clears; }

    KeyboardType keyboardType() const override { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    ReturnKeyType returnKeyType() const override { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    // The return key does nothing while there is no text.
    bool enablesReturnKeyAutomatically() const { return enablesReturnKey_; }
    void setEnablesReturnKeyAutomatically(bool enables) { enablesReturnKey_ = enables; }
    // Draws a bullet per character; text() keeps the real text.
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool secure);

    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }

    bool isEditing() const;
    TextRange selectedRange() const { return selection_; }
    // Clamped to the text; boundaries inside a character move outward.
    void setSelectedRange(TextRange range);

    // --- Editing by the user ---
    void insertText(std::string_view text) override;
    void deleteBackward() override;
    void pressReturn() override;
    bool hasText() const override { return !text_.empty(); }
    // The clear button's action: begins editing if needed, asks the delegate, empties the text.
    void clearButtonPressed();

    // The name of the clear button (a picture alone) for assistive tools and the driver.
    static constexpr const char* clearButtonAccessibilityLabel = "清除";
    bool isClearButtonVisible() const;
    bool isLeftViewVisible() const;
    bool isRightViewVisible() const;

    // Disabling a field that is being edited ends the editing.
    void setEnabled(bool enabled) override;

    // --- First responder ---
    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // --- Layout hooks (bounds coordinates) ---
    virtual gfx::Rect borderRectForBounds(const gfx::Rect& bounds);
    virtual gfx::Rect textRectForBounds(const gfx::Rect& bounds);
    virtual gfx::Rect placeholderRectForBounds(const gfx::Rect& bounds);
    virtual gfx::Rect editingRectForBounds(const gfx::Rect& bounds);
    virtual gfx::Rect clearButtonRectForBounds(const gfx::Rect& bounds);
    virtual gfx::Rect leftViewRectForBounds(const gfx::Rect& bounds);
    virtual gfx::Rect rightViewRectForBounds(const gfx::Rect& bounds);
    virtual void drawTextInRect(gfx::Painter& painter, const gfx::Rect& rect);
    virtual void drawPlaceholderInRect(gfx::Painter& painter, const gfx::Rect& rect);

    // What is drawn for the text: the text, or a bullet per character with secure entry.
    std::string displayedText() const;

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;
    void draw(gfx::Painter& painter, const gfx::Rect& rect) override;
    void willMoveToWindow(Window* newWindow) override;

protected:
    void endTracking(const Touch* touch, const Event& event) override;

private:
    bool shows(TextFieldViewMode mode) const;
    // Offers the change to the delegate and applies it; false when refused.
    bool replace(TextRange range, const std::string& replacement);
    void textChanged();
    void finishEditing();
    gfx::TextStyle textStyle() const;
    gfx::EdgeInsets borderPadding() const;

    std::string text_;
    std::string placeholder_;
    std::optional<gfx::AttributedText> attributedPlaceholder_;
    gfx::Font font_ = gfx::Font::system(17);
    gfx::Color textColor_ = gfx::Color::black();
    gfx::TextAlignment alignment_ = gfx::TextAlignment::natural;
    TextBorderStyle borderStyle_ = TextBorderStyle::none;
    std::shared_ptr<View> leftView_;
    std::shared_ptr<View> rightView_;
    TextFieldViewMode leftViewMode_ = TextFieldViewMode::never;
    TextFieldViewMode rightViewMode_ = TextFieldViewMode::never;
    TextFieldViewMode clearButtonMode_ = TextFieldViewMode::never;
    bool clearsOnBeginEditing_ = false;
    KeyboardType keyboardType_ = KeyboardType::defaultType;
    ReturnKeyType returnKeyType_ = ReturnKeyType::defaultType;
    bool enablesReturnKey_ = false;
    bool secure_ = false;
    std::weak_ptr<TextFieldDelegate> delegate_;
    bool editing_ = false;
    TextRange selection_;
    gfx::TextLayout textLayout_;
    gfx::TextLayout placeholderLayout_;
};

}  // namespace ui
