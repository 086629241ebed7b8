/*
 * Draws plain or attributed text inside its bounds, centred vertically and clipped, through one
 * gfx::TextLayout that is reused for every measurement and draw. Setters that can change the
 * text's size call changed(), which also asks the superview for layout; colour, alignment and
 * highlight setters only redraw. The stored style leaves the shrink factor out: effectiveStyle()
 * adds it only when font shrinking is on, while sizeThatFits() always measures at full size.
 */
#include "platform/ui/Label.h"

#include "platform/gfx/Painter.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// The shrink limit used when shrinking is on but the minimum scale factor is 0.
constexpr double kSmallestShrink = 0.1;

}  // namespace

Label::Label() { setUserInteractionEnabled(false); }

Label::Label(const gfx::Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

Label::~Label() = default;

void Label::changed() {
    setNeedsDisplay();
    // The label's fitting size may have changed, so the superview lays out again.
    if (auto parent = superview()) parent->setNeedsLayout();
}

void Label::setText(std::string text) {
    // Identical plain text still goes on when attributed text is set, so setText() always drops
    // the attributed version.
    if (text == text_ && !attributed_) return;
    text_ = std::move(text);
    attributed_.reset();
    changed();
}

void Label::setAttributedText(std::optional<gfx::AttributedText> text) {
    if (text == attributed_) return;
    // text_ mirrors the attributed string, so the emptiness checks in sizeThatFits() and
    // drawTextInRect() cover both kinds of text.
    text_ = text ? text->text : std::string();
    attributed_ = std::move(text);
    changed();
}

void Label::setFont(const gfx::Font& font) {
    if (font == style_.font) return;
    style_.font = font;
    changed();
}

void Label::setTextColor(gfx::Color color) {
    if (color == style_.color) return;
    style_.color = color;
    setNeedsDisplay();
}

void Label::setTextAlignment(gfx::TextAlignment alignment) {
    if (alignment == style_.alignment) return;
    style_.alignment = alignment;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines) {
    // Negative counts become 0.
    lines = std::max(0, lines);
    if (lines == style_.numberOfLines) return;
    style_.numberOfLines = lines;
    changed();
}

void Label::setLineBreakMode(gfx::LineBreakMode mode) {
    if (mode == style_.lineBreakMode) return;
    style_.lineBreakMode = mode;
    changed();
}

void Label::setLineSpacing(double spacing) {
    if (spacing == style_.lineSpacing) return;
    style_.lineSpacing = spacing;
    changed();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts) {
    if (adjusts == adjustsFontSize_) return;
    adjustsFontSize_ = adjusts;
    changed();
}

void Label::setMinimumScaleFactor(double factor) {
    // Clamped to the range 0 to 1; 0 means the 0.1 floor applies once shrinking is on.
    factor = std::clamp(factor, 0.0, 1.0);
    if (factor == minimumScaleFactor_) return;
    minimumScaleFactor_ = factor;
    changed();
}

void Label::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    setNeedsDisplay();
}

void Label::setHighlightedTextColor(std::optional<gfx::Color> color) {
    if (color == highlightedTextColor_) return;
    highlightedTextColor_ = color;
    setNeedsDisplay();
}

gfx::TextStyle Label::effectiveStyle() const {
    gfx::TextStyle s = style_;
    s.minimumScaleFactor = 0;
    // With shrinking on and a factor of 0, text may shrink to a tenth of its size; with shrinking
    // off, it never shrinks.
    if (adjustsFontSize_) s.minimumScaleFactor = minimumScaleFactor_ > 0 ? minimumScaleFactor_ : kSmallestShrink;
    // The highlighted colour replaces the normal one only while both highlighting and the
    // highlighted colour are set.
    if (highlighted_ && highlightedTextColor_) s.color = *highlightedTextColor_;
    return s;
}

gfx::Size Label::sizeThatFits(gfx::Size size) const {
    if (text_.empty()) return {0, 0};
    gfx::TextStyle s = style_;
    // Measured at full font size, so the fitting size never reflects shrinking.
    s.minimumScaleFactor = 0;
    // One-line labels pass 0 instead of the proposed width, and a negative proposal also becomes
    // 0.
    const double width = style_.numberOfLines == 1 ? 0 : std::max(0.0, size.width);
    gfx::Size fit = attributed_ ? gfx::TextLayout::measure(*attributed_, s, width)
                                : gfx::TextLayout::measure(text_, s, width);
    // Rounded up to whole points: 12.3 × 17.6 gives 13 × 18.
    return {std::ceil(fit.width), std::ceil(fit.height)};
}

// Loads layout_ with the current text and effective style; every measuring or drawing call runs
// this first, because the layout object is shared.
void Label::prepareLayout(double width, double maxHeight) {
    if (attributed_) {
        layout_.setAttributedText(*attributed_);
    } else {
        layout_.setText(text_);
    }
    layout_.setStyle(effectiveStyle());
    layout_.setWidth(width);
    layout_.setMaxHeight(maxHeight);
}

gfx::Rect Label::textRectForBounds(const gfx::Rect& bounds, int numberOfLines) {
    (void)numberOfLines;
    prepareLayout(bounds.size.width, bounds.size.height);
    const gfx::Size s = layout_.size();
    // The height is capped at the bounds and centred: bounds 40 high holding 20 of text give a
    // rect starting at y+10, 20 high.
    const double h = std::min(s.height, bounds.size.height);
    return {bounds.origin.x, bounds.origin.y + (bounds.size.height - h) / 2, bounds.size.width, h};
}

void Label::drawTextInRect(gfx::Painter& painter, const gfx::Rect& rect) {
    if (text_.empty()) return;
    prepareLayout(rect.size.width, rect.size.height);
    const gfx::Size s = layout_.size();
    // Vertically centred, as phones draw labels: only lines that fit are laid out, but a single line
    // taller than the rect (a big font in a tight frame) loses its leading evenly above and below
    // instead of the lower half of its glyphs.
    const double y = rect.origin.y + (rect.size.height - s.height) / 2;
    // Save and restore keep the clip from reaching whatever the painter draws after the label.
    painter.save();
    painter.clipToRect(rect);
    painter.drawText(layout_, {rect.origin.x, y});
    painter.restore();
}

void Label::draw(gfx::Painter& painter, const gfx::Rect& rect) {
    (void)rect;
    // The whole text is laid out and drawn every time, whatever the dirty rect.
    drawTextInRect(painter, bounds());
}

}  // namespace ui
