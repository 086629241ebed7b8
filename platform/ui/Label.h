#pragma once
// Read-only text: plain or attributed (per-range fonts and colours, ranges in UTF-16 units), in one
// line or several, vertically centred in the bounds.

#include "platform/gfx/TextLayout.h"
#include "platform/gfx/TextStyle.h"
#include "platform/ui/View.h"

#include <optional>
#include <string>

namespace ui {

class Label : public View {
public:
    Label();
    explicit Label(const gfx::Rect& frame);
    ~Label() override;

    // Setting the plain text drops the attributed text; the plain text of an attributed text is its
    // string.
    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::optional<gfx::AttributedText>& attributedText() const { return attributed_; }
    void setAttributedText(std::optional<gfx::AttributedText> text);

    // The base style; attribute ranges override font and colour where they apply.
    const gfx::Font& font() const { return style_.font; }
    void setFont(const gfx::Font& font);
    gfx::Color textColor() const { return style_.color; }
    void setTextColor(gfx::Color color);
    gfx::TextAlignment textAlignment() const { return style_.alignment; }
    void setTextAlignment(gfx::TextAlignment alignment);
    // 0: as many lines as the text needs; 1 by default.
    int numberOfLines() const { return style_.numberOfLines; }
    void setNumberOfLines(int lines);
    gfx::LineBreakMode lineBreakMode() const { return style_.lineBreakMode; }
    void setLineBreakMode(gfx::LineBreakMode mode);
    double lineSpacing() const { return style_.lineSpacing; }
    void setLineSpacing(double spacing);

    // A single line that is too wide shrinks, but not below minimumScaleFactor of its size (0 lets
    // it shrink to a tenth).
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(double factor);

    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    std::optional<gfx::Color> highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(std::optional<gfx::Color> color);

    // Single-line labels answer their whole width; wrapping labels wrap at the given width (0 or
    // less: unbounded). Sizes are rounded up to whole points.
    gfx::Size sizeThatFits(gfx::Size size) const override;

    // Where the text goes within the bounds: the laid-out box, vertically centred.
    virtual gfx::Rect textRectForBounds(const gfx::Rect& bounds, int numberOfLines);
    // Draws the text in the rect (override to inset it, then call the base).
    virtual void drawTextInRect(gfx::Painter& painter, const gfx::Rect& rect);
    void draw(gfx::Painter& painter, const gfx::Rect& rect) override;

    // The style used for layout (the base style with the shrink setting applied).
    gfx::TextStyle effectiveStyle() const;
    // The layout drawn last (kept between frames; rebuilt when text, style or width change).
    gfx::TextLayout& layout() { return layout_; }

private:
    void changed();
    void prepareLayout(double width, double maxHeight);

    std::string text_;
    std::optional<gfx::AttributedText> attributed_;
    gfx::TextStyle style_;
    bool adjustsFontSize_ = false;
    double minimumScaleFactor_ = 0;
    bool highlighted_ = false;
    std::optional<gfx::Color> highlightedTextColor_;
    gfx::TextLayout layout_;
};

}  // namespace ui
