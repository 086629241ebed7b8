#pragma once
// A laid-out block of text, kept between uses: the layout is rebuilt only when the text, the
// style, the width or the attributes change. Measuring and drawing use the same layout, so the
// measured box is the drawn box. Text is laid out with one shared pango context: main thread only.

#include "platform/gfx/Geometry.h"
#include "platform/gfx/TextStyle.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

typedef struct _PangoLayout PangoLayout;
typedef struct _cairo cairo_t;

namespace gfx {

class TextLayout {
public:
    TextLayout();
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;
    TextLayout(TextLayout&&) noexcept;
    TextLayout& operator=(TextLayout&&) noexcept;

    void setText(std::string_view utf8);
    void setAttributedText(const AttributedText& text);
    void setStyle(const TextStyle& style);
    // The width lines wrap at (and alignment works in); 0 or less: unbounded.
    void setWidth(double width);
    // Only lines that end within this height are kept, at least one (0 or less: no limit); the
    // last kept line is truncated according to the line-break mode.
    void setMaxHeight(double height);

    const std::string& text() const;
    const TextStyle& style() const;
    double width() const;

    // The logical box of the laid-out text in points (not rounded; callers round if they need to).
    Size size();
    int lineCount();
    // Baseline of the first line, from the top.
    double firstBaseline();
    // Scale actually applied by shrink-to-fit (1 when the text fits).
    double appliedScale();
    bool isTruncated();
    // Characters the fonts have no glyph for.
    int unknownGlyphCount();

    // The byte offset in text() of the character at a point of the layout (its top-left at 0, 0);
    // nothing for a point beside the text.
    std::optional<std::size_t> indexAtPoint(Point point);

    // The pango layout itself, built if needed (owned by this object). Its text is laid out in time
    // linear in its length: a run of more than 256 characters without a break opportunity holds
    // its line ends where it is wider than a line (the hyphen pango draws there, if any, and a line
    // separator), else invisible break opportunities (soft hyphens and zero-width spaces); a
    // character carries at most 30 marks and other characters of its cluster (the rest, up to the
    // next character of its own, is left out); and where lines wrap at words, a character that
    // pango would let a line break before inside its cluster (which pango 1.50 cannot wrap) comes
    // after a word joiner. Offsets into it are not offsets into text() (indexAtPoint gives those).
    PangoLayout* pangoLayout();
    // Draws with the first line's top-left at origin in the current cairo user space, in the
    // style's colour (Painter::drawText is the usual way in).
    void paint(cairo_t* cr, Point origin);

    // Size needed by plain text in a style within a width (0: unbounded) and a height (0: unbounded).
    static Size measure(std::string_view utf8, const TextStyle& style, double width = 0, double maxHeight = 0);
    static Size measure(const AttributedText& text, const TextStyle& style, double width = 0, double maxHeight = 0);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace gfx
