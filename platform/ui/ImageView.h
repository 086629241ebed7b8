#pragma once
// A picture in a view: content mode, highlighted picture, tint for template pictures, and simple
// frame animations on the process clock. Touches pass through unless interaction is turned on.
//
// Pictures from the network: setImageWithURL() shows the placeholder and asks the image loader
// for the picture at the address (the loader lives outside this layer; the program hands it over
// at start-up). The placeholder stays when the address is empty, malformed or not http(s), and
// when the loader answers with nothing. Only the last request counts: a new address, or a picture
// set directly, drops the answer of the one before, so a reused table row never shows the late
// picture of the record it showed earlier.

#include "platform/gfx/Picture.h"
#include "platform/ui/View.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fnd {
class Timer;
}

namespace ui {

class ImageView : public View {
public:
    // Calls `done` once on the main thread with the picture at the address, or with nothing when it
    // cannot be had. A picture already in memory may be handed over before the call returns.
    using ImageLoader =
        std::function<void(const std::string& url, std::function<void(gfx::PictureRef picture)> done)>;

    // The loader of image views that have none of their own (the program sets it at start-up).
    static void setDefaultImageLoader(ImageLoader loader);
    // True for an http or https address with a host, the only ones handed to a loader.
    static bool isLoadableURL(const std::string& url);

    ImageView();
    explicit ImageView(const gfx::Rect& frame);
    explicit ImageView(gfx::PictureRef picture);
    ~ImageView() override;

    gfx::PictureRef picture() const { return picture_; }
    // Also drops the answer of a pending setImageWithURL().
    void setPicture(gfx::PictureRef picture);

    // Shows the placeholder (none clears the picture) until the picture at the address arrives.
    void setImageWithURL(const std::string& url, gfx::PictureRef placeholder = nullptr);
    // The same, then `completed` runs once with the picture (already shown) or with nothing when
    // none can be had (an address that is not loadable and a view without a loader answer at once).
    // It never runs for a request that a later one or setPicture() replaced, nor after the view.
    using Completion = std::function<void(gfx::PictureRef picture)>;
    void setImageWithURL(const std::string& url, gfx::PictureRef placeholder, Completion completed);
    // The address of the last setImageWithURL(); empty after setPicture().
    const std::string& imageURL() const { return imageURL_; }
    void setImageLoader(ImageLoader loader) { loader_ = std::move(loader); }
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
    void showPicture(gfx::PictureRef picture);

    ImageLoader loader_;
    std::string imageURL_;
    unsigned imageRequest_ = 0;  // counts requests, so that only the last one's answer is shown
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
