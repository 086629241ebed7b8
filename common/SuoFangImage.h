#pragma once
// Tap-to-enlarge for a picture on screen: the picture grows from its place to the full width of the
// screen, centred, over a black backdrop on the key window; a tap on the backdrop shrinks it back to
// its place and removes the backdrop. Each backdrop remembers the place of its own picture.
//
// The enlarging and shrinking are shared with ShowImageView. Main thread only.

#include "platform/gfx/Geometry.h"

#include <memory>

namespace ui {
class GestureRecognizer;
class ImageView;
class View;
}  // namespace ui

namespace zt {

class SuoFangImage {
public:
    static constexpr double animationDuration = 0.3;
    // The tag of the enlarged picture on its backdrop.
    static constexpr int pictureTag = 1;

    // Enlarges the picture of the image view; answers the backdrop. Nothing (and no backdrop)
    // without a key window or without a picture of some size.
    static std::shared_ptr<ui::View> showImage(const std::shared_ptr<ui::ImageView>& imageView);
    // The backdrop's tap: the picture goes back and the backdrop leaves the window.
    static void hideImage(ui::GestureRecognizer& tap);

    // A picture of `picture` size enlarged on a `screen`: full width, centred vertically.
    static gfx::Rect enlargedFrame(gfx::Size picture, gfx::Size screen);
    // Puts a copy of the image view's picture on the backdrop at the image view's place, the
    // backdrop over the key window, and animates the picture to full width and the backdrop to
    // black. Answers false, doing nothing, without a key window or a picture of some size.
    static bool presentOn(const std::shared_ptr<ui::View>& backdrop, const ui::ImageView& imageView,
                          gfx::Rect& returnRect);
    // Animates the backdrop's picture back to `returnRect` and the backdrop to transparent, then
    // removes the backdrop.
    static void dismiss(const std::shared_ptr<ui::View>& backdrop, const gfx::Rect& returnRect);
};

}  // namespace zt
