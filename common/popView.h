#pragma once
// The pop-up menu: a layer over the whole key window that shows a picture frame (with an arrow at
// its top edge) at a rectangle of the caller's choice, with the caller's content inside. A tap
// anywhere outside the frame closes it.

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Picture.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>

namespace ui {
class Button;
class ImageView;
class ViewController;
}  // namespace ui

namespace zt {

class popView;

class PopMenuDelegate {
public:
    virtual ~PopMenuDelegate() = default;
    // After the menu has been shown.
    virtual void popMenuDidShow(popView& menu) { (void)menu; }
    // Before the menu leaves the window.
    virtual void popMenuDidDismissed(popView& menu) { (void)menu; }
};

class popView : public ui::View {
public:
    // Room the frame picture keeps around the content: its arrow is at the top.
    static constexpr gfx::EdgeInsets contentInset{17, 5, 8, 5};

    explicit popView(const gfx::Rect& frame = {});
    explicit popView(std::shared_ptr<ui::View> contentView);
    // The controller's view (loaded now) as the content.
    explicit popView(const std::shared_ptr<ui::ViewController>& contentVc);
    ~popView() override;

    static std::shared_ptr<popView> popMenuWithContentView(std::shared_ptr<ui::View> contentView);
    static std::shared_ptr<popView> popMenuWithContentVc(const std::shared_ptr<ui::ViewController>& contentVc);

    std::weak_ptr<PopMenuDelegate> delegate;

    bool isDimBackground() const { return dimBackground_; }
    // On: a black cover at alpha 0.3; off: a clear cover that still catches taps.
    void setDimBackground(bool dim);

    std::int32_t arrowPosition() const { return arrowPosition_; }
    // 0 shows "bankList", 1 and 2 "listImage"; any other value keeps the present frame picture.
    void setArrowPosition(std::int32_t position);

    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    void setContentView(std::shared_ptr<ui::View> view) { contentView_ = std::move(view); }

    std::shared_ptr<ui::Button> cover() const { return cover_.lock(); }
    std::shared_ptr<ui::ImageView> container() const { return container_.lock(); }

    void setBackground(gfx::PictureRef picture);

    // Covers the key window, puts the frame at `rect` (window coordinates) with the content inset
    // inside it, then tells the delegate.
    void showInRect(const gfx::Rect& rect);
    // Tells the delegate, then leaves the window; the menu can be shown again.
    void dismiss();
    void coverClick();

    void layoutSubviews() override;

private:
    std::weak_ptr<ui::Button> cover_;
    std::weak_ptr<ui::ImageView> container_;
    std::shared_ptr<ui::View> contentView_;
    bool dimBackground_ = false;
    std::int32_t arrowPosition_ = 0;
};

}  // namespace zt
