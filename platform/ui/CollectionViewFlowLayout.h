#pragma once
// Places the items of a collection in lines that fill its width, line under line, section under
// section (vertical scrolling).
//
// A line takes items while they fit with at least the inter-item spacing between them. The extra
// room of a full line is shared out between its items, so its first and last items touch the
// section insets; the last line of a section keeps the spacing of the lines above it (or the
// minimum, when it is the only line) from the left. Items are centred in the height of their line.
// Lines are minimumLineSpacing apart; the section insets surround each section that has items.
//
// The values are read when the collection reloads or its layout is invalidated.

#include "platform/gfx/Geometry.h"

#include <vector>

namespace ui {

class CollectionViewFlowLayout {
public:
    static constexpr double defaultSpacing = 10;

    gfx::Size itemSize{50, 50};
    double minimumLineSpacing = defaultSpacing;
    double minimumInteritemSpacing = defaultSpacing;
    gfx::EdgeInsets sectionInset;

    // What one section asks for (the collection gathers it from its delegate or the values above).
    struct Section {
        std::vector<gfx::Size> itemSizes;
        gfx::EdgeInsets inset;
        double lineSpacing = defaultSpacing;
        double interitemSpacing = defaultSpacing;
    };
    struct Result {
        std::vector<std::vector<gfx::Rect>> frames;  // per section, per item
        gfx::Size contentSize;
    };

    virtual ~CollectionViewFlowLayout() = default;

    // The frames of every item in a content `width` wide.
    virtual Result layout(const std::vector<Section>& sections, double width) const;
};

}  // namespace ui
