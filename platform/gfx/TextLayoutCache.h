#pragma once
// The texts laid out last, kept so that a text measured and then drawn at the same width is laid
// out once (a table asks for a row's height, then for its cell). Bounded in layouts and in the
// bytes of text they hold; the one asked for last is always kept. Main thread only, as layouts are.

#include "platform/gfx/TextLayout.h"
#include "platform/gfx/TextStyle.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace gfx {

class TextLayoutCache {
public:
    TextLayoutCache(std::size_t maxLayouts, std::size_t maxTextBytes);

    // The text laid out in the style at the width: the one kept, else a new one, kept. It is
    // shared: its holders only read it, measure it and draw it.
    std::shared_ptr<TextLayout> layout(const AttributedText& text, const TextStyle& style, double width);

    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        AttributedText text;
        TextStyle style;
        double width = 0;
        std::shared_ptr<TextLayout> layout;
    };

    std::size_t maxLayouts_;
    std::size_t maxTextBytes_;
    std::vector<Entry> entries_;  // the one asked for last at the end
    std::size_t textBytes_ = 0;
};

}  // namespace gfx
