#pragma once
// The guide's page control: draws its dots as round views of its own (a 12-point dot for the
// current page, 8-point dots for the others) instead of the plain row of the base control.
//
// Each page has a dot view, an empty view at (10 x i, 10); its round view sits at the dot view's
// centre taken in the dot view's own coordinates, so the dots run from the control's left edge
// rather than centred. Selecting a page replaces every round view.

#include "platform/gfx/Color.h"
#include "platform/ui/PageControl.h"

#include <memory>
#include <optional>
#include <vector>

namespace zt {

class ZqPageControl : public ui::PageControl {
public:
    static constexpr double currentDotSize = 12;
    static constexpr double otherDotSize = 8;
    static constexpr double dotStep = 10;

    using ui::PageControl::PageControl;

    // Nothing sets or reads it.
    std::optional<gfx::Color> imageColor;

    // Makes one dot view per page, then redraws the dots.
    void setNumberOfPages(int pages);
    // Selects the page (as the base does), then puts a new round view in front of each dot view.
    // Without dot views nothing more happens.
    void setCurrentPage(int page);
    void setPageIndicatorTintColor(gfx::Color color);
    void setCurrentPageIndicatorTintColor(gfx::Color color);

    // 12 x 12 when the count equals the current page index, otherwise 8 x 8.
    gfx::Size sizeForNumberOfPages(int pages) const;

    const std::vector<std::shared_ptr<ui::View>>& dotViews() const { return dots_; }
    // The round view in front of a dot view, or null.
    std::shared_ptr<ui::View> roundViewOfDot(std::size_t index) const;

    // The round views draw the dots; the base's own row is not drawn.
    void draw(gfx::Painter& painter, const gfx::Rect& rect) override;

protected:
    // A tap that changes the page changes the dots too.
    void endTracking(const ui::Touch* touch, const ui::Event& event) override;

private:
    std::vector<std::shared_ptr<ui::View>> dots_;
};

}  // namespace zt
