#pragma once
// A tabbed slide-switch view: a row of tab titles on a coloured strip with a selection mark under
// the selected one, over pages that slide sideways, one per tab. The delegate names the tabs and
// hands each tab's screen; tapping a title or swiping the pages selects a tab and tells the
// delegate once per change. buildUI() asks the delegate again and starts on tab 0.
//
// Main thread only.

#include "platform/gfx/Color.h"
#include "platform/gfx/Picture.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <memory>
#include <vector>

namespace ui {

class SlideSwitchView;
class ViewController;

class SlideSwitchViewDelegate {
public:
    virtual ~SlideSwitchViewDelegate();
    virtual int numberOfTab(SlideSwitchView& view) = 0;
    // The screen whose view fills tab `index`; none leaves the page empty.
    virtual std::shared_ptr<ViewController> slideSwitchViewViewOfTab(SlideSwitchView& view, int index) = 0;
    virtual void slideSwitchViewDidselectTab(SlideSwitchView& view, int index);
};

class SlideSwitchView : public View, public ScrollViewDelegate {
public:
    static constexpr double tabHeight = 40;
    static constexpr double markHeight = 3;

    explicit SlideSwitchView(const gfx::Rect& frame);
    ~SlideSwitchView() override;

    void setSlideSwitchViewDelegate(const std::shared_ptr<SlideSwitchViewDelegate>& delegate) { delegate_ = delegate; }
    void setTabItemNormalColor(gfx::Color color) { normalColor_ = color; }
    void setTabItemSelectedColor(gfx::Color color) { selectedColor_ = color; }
    void setTopBackgroundColor(gfx::Color color) { topColor_ = color; }
    void setShadowImage(gfx::PictureRef picture) { shadowImage_ = std::move(picture); }

    void buildUI();

    int selectedIndex() const { return selected_; }
    void selectTab(int index, bool animated = true);
    const std::vector<std::shared_ptr<Button>>& tabButtons() const { return buttons_; }
    const std::shared_ptr<ScrollView>& rootScrollView() const { return pages_; }
    const std::shared_ptr<ImageView>& shadowImageView() const { return shadow_; }
    // The screens of the tabs, as the delegate handed them.
    const std::vector<std::shared_ptr<ViewController>>& tabScreens() const { return screens_; }

    void scrollViewDidEndDecelerating(ScrollView& scrollView) override;

private:
    void markSelected(bool notify);

    std::weak_ptr<SlideSwitchViewDelegate> delegate_;
    gfx::Color normalColor_ = gfx::Color::white();
    gfx::Color selectedColor_ = gfx::Color::black();
    gfx::Color topColor_ = gfx::Color::white();
    gfx::PictureRef shadowImage_;
    std::shared_ptr<View> top_;
    std::shared_ptr<ImageView> shadow_;
    std::shared_ptr<ScrollView> pages_;
    std::vector<std::shared_ptr<Button>> buttons_;
    std::vector<std::shared_ptr<ViewController>> screens_;
    int selected_ = -1;
};

}  // namespace ui
