#pragma once
// How a block of text is set: font, colour, alignment, lines, wrapping, and per-range attributes.

#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace gfx {

enum class TextAlignment { left, center, right, justified, natural };

enum class LineBreakMode {
    wordWrap,
    charWrap,
    clip,
    truncateHead,
    truncateTail,
    truncateMiddle,
};

struct TextStyle {
    Font font;
    Color color = Color::black();
    TextAlignment alignment = TextAlignment::natural;
    int numberOfLines = 1;  // 0: as many as needed
    double lineSpacing = 0;  // extra points between lines
    LineBreakMode lineBreakMode = LineBreakMode::truncateTail;
    // Above 0 and below 1: a single line that does not fit shrinks down to this share of its size.
    double minimumScaleFactor = 0;

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// Attributes for a range of the text; the range is in UTF-16 code units.
struct TextAttribute {
    std::size_t location = 0;
    std::size_t length = 0;
    std::optional<Font> font;
    std::optional<Color> color;
    bool underline = false;
    bool strikethrough = false;

    friend bool operator==(const TextAttribute&, const TextAttribute&) = default;
};

// Plain UTF-8 text plus attribute ranges. Ranges past the end of the text are cut at the end.
struct AttributedText {
    std::string text;
    std::vector<TextAttribute> attributes;

    friend bool operator==(const AttributedText&, const AttributedText&) = default;
};

}  // namespace gfx
