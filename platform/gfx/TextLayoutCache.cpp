/*
 * Keeps recent text layouts in a vector ordered oldest first. A layout is returned shared when its
 * text, style and width all match; otherwise a new one is laid out. A hit is rotated to the end. A
 * miss is appended, then the oldest entries are dropped until both the layout count and the byte
 * total are within bounds.
 */
#include "platform/gfx/TextLayoutCache.h"

#include <algorithm>
#include <utility>

namespace gfx {

TextLayoutCache::TextLayoutCache(std::size_t maxLayouts, std::size_t maxTextBytes)
    : maxLayouts_(std::max<std::size_t>(1, maxLayouts)), maxTextBytes_(maxTextBytes) {}

std::shared_ptr<TextLayout> TextLayoutCache::layout(const AttributedText& text, const TextStyle& style, double width) {
    // Widths of 0 or less all share one key, 0, so -5 and 0 find the same entry.
    width = width > 0 ? width : 0;
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        // The text sizes are compared first, so most misses skip the full comparison of text and
        // attributes.
        return e.width == width && e.text.text.size() == text.text.size() && e.style == style && e.text == text;
    });
    if (found != entries_.end()) {
        std::rotate(found, found + 1, entries_.end());
        return entries_.back().layout;
    }
    auto layout = std::make_shared<TextLayout>();
    layout->setAttributedText(text);
    layout->setStyle(style);
    layout->setWidth(width);
    entries_.push_back({text, style, width, layout});
    textBytes_ += text.text.size();
    // The oldest go first; the one just laid out stays whatever its size.
    std::size_t drop = 0;
    while (entries_.size() - drop > 1 && (entries_.size() - drop > maxLayouts_ || textBytes_ > maxTextBytes_)) {
        textBytes_ -= entries_[drop].text.text.size();
        ++drop;
    }
    entries_.erase(entries_.begin(), entries_.begin() + std::ptrdiff_t(drop));
    return layout;
}

}  // namespace gfx
