#pragma once
// A row of dots, one per page, the current one in its own colour. A tap on the left half goes one
// page back, on the right half one page on, and sends valueChanged.

#include "platform/ui/Control.h"

#include <optional>

namespace ui {

class PageControl : public Control {
public:
    static constexpr double dotDiameter = 7;
    static constexpr double dotSpacing = 9;
    static constexpr double height = 37;

    PageControl();
    explicit PageControl(const gfx::Rect& frame);
    ~PageControl() override;

    int numberOfPages() const { return numberOfPages_; }
    // Negative counts become 0; the current page is kept within the new range.
    void setNumberOfPages(int pages);
    int currentPage() const { return currentPage_; }
    // Clamped to 0 .. numberOfPages - 1; sends nothing.
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool hides);

    gfx::Color pageIndicatorTintColor() const { return pageTint_; }
    void setPageIndicatorTintColor(gfx::Color color);
    gfx::Color currentPageIndicatorTintColor() const { return currentTint_; }
    void setCurrentPageIndicatorTintColor(gfx::Color color);

    // The size the dots of that many pages take.
    static gfx::Size sizeForNumberOfPages(int pages);
    // Whether anything shows (not with a single page when hidesForSinglePage, nor with none).
    bool showsDots() const;
    // Where the dot of a page is drawn (bounds coordinates).
    gfx::Rect dotRect(int page) const;

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void draw(gfx::Painter& painter, const gfx::Rect& rect) override;

protected:
    void endTracking(const Touch* touch, const Event& event) override;

private:
    int numberOfPages_ = 0;
    int currentPage_ = 0;
    bool hidesForSinglePage_ = false;
    gfx::Color pageTint_ = gfx::Color::white(1, 0.2);
    gfx::Color currentTint_ = gfx::Color::white();
};

}  // namespace ui
