#pragma once
// The text field of the chat's input bar: a multi-line text view that shows a placeholder while it
// is empty, and line-count estimates for a message. A long placeholder is cut between characters
// (never inside an emoji or a UTF-16 pair) and ends in "...".

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TextView.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace zt {

class YKMessageTextView : public ui::TextView {
public:
    explicit YKMessageTextView(const gfx::Rect& frame);
    ~YKMessageTextView() override;

    const std::optional<std::string>& placeHolder() const { return placeHolder_; }
    void setPlaceHolder(std::optional<std::string> placeHolder);
    gfx::Color placeHolderTextColor() const { return placeHolderTextColor_; }
    void setPlaceHolderTextColor(gfx::Color color);

    void setText(std::string text) override;
    void setAttributedText(std::optional<gfx::AttributedText> text) override;
    void setFont(const gfx::Font& font) override;
    void setTextAlignment(gfx::TextAlignment alignment) override;

    std::size_t numberOfLinesOfText() const;
    // 33 on a phone, 109 on any other device.
    static std::size_t maxCharactersPerLine();
    // UTF-16 length / maxCharactersPerLine + 1.
    static std::size_t numberOfLinesForMessage(const std::string& text);

    void draw(gfx::Painter& painter, const gfx::Rect& rect) override;

    // Whether the view runs on a phone (tests choose).
    static void setPhoneForTesting(std::optional<bool> phone);

private:
    void setup();

    std::optional<std::string> placeHolder_;
    gfx::Color placeHolderTextColor_ = gfx::Color::lightGray();
    std::shared_ptr<fnd::NotificationCenter::Observation> textChange_;
};

}  // namespace zt
