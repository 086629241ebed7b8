#pragma once
// The filter strip at the top of the feed: two pages of square items side by side in a paging
// area, a yellow circle half outside the left edge (shown on the first page, leads to the second)
// and one half outside the right edge (shown on the second page, leads back), and a small open
// button under the pages. The open button flips its selected state and tells the delegate, which
// moves the strip; the strip never moves itself.

#include "community/strip/YouthItemFView.h"
#include "community/strip/YouthItemSView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <memory>

namespace zt {

// Held weakly by the strip.
class YouthItemDelegate {
public:
    virtual ~YouthItemDelegate() = default;
    // The open button has just flipped its selected state: selected asks for the open strip.
    virtual void openItem(ui::Button& openBtn) = 0;
};

class YouthItemView : public ui::View, public ui::ScrollViewDelegate {
public:
    static constexpr int leftBtnTag = 1101;
    static constexpr int rightBtnTag = 1102;
    static constexpr double circleSide = 68;     // design points, scaled by sx
    static constexpr double openButtonSide = 25;  // design points, scaled by sx
    static constexpr const char* openImage = "展开";
    static constexpr gfx::Color circleColor() { return gfx::Color{1, 1, 0, 1}; }

    // The strip at the frame its creator chooses (the feed gives it the full width).
    static std::shared_ptr<YouthItemView> initWithFrame(const gfx::Rect& frame);
    explicit YouthItemView(const gfx::Rect& frame);
    ~YouthItemView() override;

    std::shared_ptr<YouthItemDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<YouthItemDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<ui::ScrollView>& scrollview() const { return scrollview_; }
    const std::shared_ptr<YouthItemFView>& firstView() const { return firstView_; }
    const std::shared_ptr<YouthItemSView>& secondView() const { return secondView_; }
    const std::shared_ptr<ui::View>& leftView() const { return leftView_; }
    const std::shared_ptr<ui::Button>& leftBtn() const { return leftBtn_; }
    const std::shared_ptr<ui::View>& rightView() const { return rightView_; }
    const std::shared_ptr<ui::Button>& rightBtn() const { return rightBtn_; }
    const std::shared_ptr<ui::Button>& openBtn() const { return openBtn_; }

    // The page buttons: the right one scrolls back to the first page, the left one on to the second.
    void btnClick(ui::Button& sender);
    void openItemPan(ui::Button& sender);

    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

private:
    void initView();
    std::shared_ptr<ui::View> circle(double x, double y, double side, int tag, std::shared_ptr<ui::Button>& button);
    // The circle of the page in view shows, the other hides.
    void showCirclesForOffset();

    std::weak_ptr<YouthItemDelegate> delegate_;
    std::shared_ptr<ui::ScrollView> scrollview_;
    std::shared_ptr<YouthItemFView> firstView_;
    std::shared_ptr<YouthItemSView> secondView_;
    std::shared_ptr<ui::View> leftView_;
    std::shared_ptr<ui::Button> leftBtn_;
    std::shared_ptr<ui::View> rightView_;
    std::shared_ptr<ui::Button> rightBtn_;
    std::shared_ptr<ui::Button> openBtn_;
};

}  // namespace zt
