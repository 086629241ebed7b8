/*
 * Computes item frames section by section, carrying a running y down the content so each section
 * starts below the previous section's bottom inset. Within a section it gathers lines greedily and
 * spreads the spare width of each non-final line across its gaps. Each item is centred vertically
 * in its line. The final y becomes the content height.
 */
#include "platform/ui/CollectionViewFlowLayout.h"

#include <algorithm>

namespace ui {

CollectionViewFlowLayout::Result CollectionViewFlowLayout::layout(const std::vector<Section>& sections,
                                                                   double width) const {
    Result result;
    result.frames.resize(sections.size());
    double y = 0;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const Section& section = sections[s];
        auto& frames = result.frames[s];
        frames.resize(section.itemSizes.size());
        if (frames.empty()) continue;  // an empty section takes no room, insets included
        const double left = section.inset.left;
        // Clamped at zero so that insets wider than the content give no negative room; items then
        // fall one per line.
        const double available = std::max(0.0, width - section.inset.left - section.inset.right);
        y += section.inset.top;
        double lastSpacing = section.interitemSpacing;
        std::size_t i = 0;
        bool firstLine = true;
        while (i < section.itemSizes.size()) {
            // Gather a line: at least one item, then as many as fit.
            std::size_t end = i + 1;
            double used = section.itemSizes[i].width;
            while (end < section.itemSizes.size() &&
                   used + section.interitemSpacing + section.itemSizes[end].width <= available + 1e-9) {
                used += section.interitemSpacing + section.itemSizes[end].width;
                ++end;
            }
            const std::size_t count = end - i;
            double itemsWidth = 0, lineHeight = 0;
            for (std::size_t k = i; k < end; ++k) {
                itemsWidth += section.itemSizes[k].width;
                lineHeight = std::max(lineHeight, section.itemSizes[k].height);
            }
            const bool last = end == section.itemSizes.size();
            double spacing = section.interitemSpacing;
            if (!last && count > 1) {
                // Example: with 300 available, three items 80 wide leave 60 over two gaps. The
                // spacing is then 30 and the last item ends flush with the right inset.
                spacing = (available - itemsWidth) / double(count - 1);
                lastSpacing = spacing;
            } else if (last && !firstLine) {
                // Keep the rhythm of the lines above, as long as the items still fit.
                if (itemsWidth + lastSpacing * double(count - 1) <= available + 1e-9) spacing = lastSpacing;
            }
            if (!firstLine) y += section.lineSpacing;
            double x = left;
            for (std::size_t k = i; k < end; ++k) {
                const gfx::Size sz = section.itemSizes[k];
                frames[k] = {x, y + (lineHeight - sz.height) / 2, sz.width, sz.height};
                x += sz.width + spacing;
            }
            y += lineHeight;
            firstLine = false;
            i = end;
        }
        // The bottom inset is added only for sections that had items; empty sections skip this
        // through the continue above.
        y += section.inset.bottom;
    }
    result.contentSize = {width, y};
    return result;
}

}  // namespace ui
