#pragma once
// A picture in a view: content mode, highlighted picture, tint for template pictures, and simple
// frame animations on the process clock. Touches pass through unless interaction is turned on.

#include "platform/gfx/Picture.h"
#include "platform/ui/View.h"

#include <optional>
#include <vector>

namespace fnd {
class Timer;
}

namespace ui {

class ImageView : public View {
public:
    ImageView();
    explicit ImageView(const gfx::Rect& frame);
    explicit ImageView(gfx::PictureRef picture);
    ~ImageView() override;

    gfx::PictureRef picture() const { return picture_; }
    void setPicture(gfx::PictureRef picture);
    gfx::PictureRef highlightedPicture() const { return highlightedPicture_; }
    void setHighlightedPicture(gfx::PictureRef picture);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);

    gfx::ContentMode contentMode() const { return contentMode_; }
    void setContentMode(gfx::ContentMode mode);

    // The colour template pictures are drawn in (default: the system tint).
    gfx::Color tintColor() const { return tint_; }
    void setTintColor(gfx::Color color);
    // Also tint pictures whose rendering mode is automatic (as a system button does).
    bool tintsAutomaticPictures() const { return tintsAutomatic_; }
    void setTintsAutomaticPictures(bool tints);

    // Frame animation: the pictures in turn, the whole cycle taking animationDuration seconds (0:
    // a thirtieth of a second per picture), repeated animationRepeatCount times (0: for ever).
    const std::vector<gfx::PictureRef>& animationPictures() const { return animationPictures_; }
    void setAnimationPictures(std::vector<gfx::PictureRef> pictures);
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double seconds);
    int animationRepeatCount() const { return animationRepeatCount_; }
    void setAnimationRepeatCount(int count);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const;
    // The picture on screen now: the animation frame, the highlighted picture or the picture.
    gfx::PictureRef displayedPicture() const;

    // The picture's size; no picture: zero.
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void draw(gfx::Painter& painter, const gfx::Rect& rect) override;

    static constexpr gfx::Color systemTint() { return gfx::Color::rgb(0, 122, 255); }

private:
    void advanceFrame();

    gfx::PictureRef picture_;
    gfx::PictureRef highlightedPicture_;
    bool highlighted_ = false;
    gfx::ContentMode contentMode_ = gfx::ContentMode::scaleToFill;
    gfx::Color tint_ = systemTint();
    bool tintsAutomatic_ = false;

    std::vector<gfx::PictureRef> animationPictures_;
    double animationDuration_ = 0;
    int animationRepeatCount_ = 0;
    std::shared_ptr<fnd::Timer> timer_;
    std::size_t frame_ = 0;
    int cyclesDone_ = 0;
};

}  // namespace ui
