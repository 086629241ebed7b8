#pragma once
// The three guide pages of a first start, side by side in a paging scroll view, with the page
// control near the bottom and the button "立即体验" on the third page. The button tells the
// delegate; the page control follows the scrolling (white dots on the second page, whose picture
// is darker).

#include "guide/ZqPageControl.h"
#include "platform/gfx/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <memory>

namespace zt {

class ZRQIntroViewDelegate {
public:
    virtual ~ZRQIntroViewDelegate() = default;
    virtual void onDoneButtonPressed() {}
};

class ZRQIntroView : public ui::View, public ui::ScrollViewDelegate {
public:
    static constexpr int pageCount = 3;
    static constexpr gfx::Color currentDotColor() { return gfx::Color::rgb(50, 185, 145); }
    static constexpr gfx::Color otherDotColor() { return gfx::Color::rgb(175, 231, 230, 0.5); }
    static constexpr gfx::Color buttonColor() { return gfx::Color::rgb(126, 219, 124); }
    static constexpr const char* doneTitle = "立即体验";

    // Use create(): the pages are built once the view can be handed to its scroll view as delegate.
    explicit ZRQIntroView(const gfx::Rect& frame);
    static std::shared_ptr<ZRQIntroView> create(const gfx::Rect& frame);

    // Held weakly.
    std::weak_ptr<ZRQIntroViewDelegate> delegate;
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ZqPageControl>& pageControl() const { return pageControl_; }
    const std::shared_ptr<ui::Button>& doneButton() const { return doneButton_; }
    // Nothing sets them.
    std::shared_ptr<ui::View> holeView;
    std::shared_ptr<ui::View> circleView;

    void onFinishedIntroButtonPressed();
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    void createViewOne();
    void createViewTwo();
    void createViewThree();
    // A fourth page at 3 x W, past the end of the guide's scrolling; nothing builds it.
    void createViewFour();

private:
    void build();
    void createPage(int index, const char* picture);

    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ZqPageControl> pageControl_;
    std::shared_ptr<ui::Button> doneButton_;
};

}  // namespace zt
