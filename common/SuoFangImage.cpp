/*
 * Enlarges a picture over a black backdrop and shrinks it back. presentOn puts a tagged copy of
 * the picture on the backdrop at the original's window place and animates both. dismiss finds the
 * copy by pictureTag, animates it back and removes the backdrop. showImage and hideImage use the
 * private SuoFangBackdrop to carry the return place from one call to the other, while
 * ShowImageView passes its own field instead.
 */
#include "common/SuoFangImage.h"

#include "platform/foundation/WeakCall.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace zt {

namespace {

// The plain backdrop, with the place its picture returns to.
class SuoFangBackdrop : public ui::View {
public:
    using ui::View::View;
    gfx::Rect returnRect;
};

}  // namespace

gfx::Rect SuoFangImage::enlargedFrame(gfx::Size picture, gfx::Size screen) {
    // Example: a 400×300 picture on a 375×667 screen gets height 300·375/400 = 281.25 and y = (667
    // − 281.25)/2 = 192.875; a 100×400 picture gets height 1500 and a negative y of −416.5.
    const double height = picture.height * screen.width / picture.width;
    return {0, (screen.height - height) / 2, screen.width, height};
}

bool SuoFangImage::presentOn(const std::shared_ptr<ui::View>& backdrop, const ui::ImageView& imageView,
                             gfx::Rect& returnRect) {
    auto window = ui::Window::keyWindow();
    auto picture = imageView.picture();
    // Without a size the enlarged height would be a division by zero.
    if (!window || !backdrop || !picture || picture->size().isEmpty()) return false;

    const gfx::Size screen = ui::Screen::main().size();
    backdrop->setFrame({0, 0, screen.width, screen.height});
    backdrop->setBackgroundColor(gfx::Color::black());
    backdrop->setAlpha(0);

    returnRect = imageView.convertRectTo(imageView.bounds(), nullptr);
    auto enlarged = ui::View::create<ui::ImageView>(picture);
    enlarged->setFrame(returnRect);
    enlarged->setTag(pictureTag);
    backdrop->addSubview(enlarged);
    window->addSubview(backdrop);

    const gfx::Rect target = enlargedFrame(picture->size(), screen);
    ui::Animation::animate(animationDuration, [&] {
        enlarged->setFrame(target);
        backdrop->setAlpha(1);
    });
    return true;
}

void SuoFangImage::dismiss(const std::shared_ptr<ui::View>& backdrop, const gfx::Rect& returnRect) {
    if (!backdrop) return;
    auto picture = backdrop->viewWithTag(pictureTag);
    // Only a weak pointer goes to the completion, so the animation does not keep the backdrop
    // alive; when the backdrop is already gone, nothing is removed.
    std::weak_ptr<ui::View> weak = backdrop;
    ui::Animation::animate(
        animationDuration,
        [&] {
            // viewWithTag can answer the backdrop itself when its own tag is pictureTag; in that
            // case the backdrop must not be moved to the picture's place.
            if (picture && picture != backdrop) picture->setFrame(returnRect);
            backdrop->setAlpha(0);
        },
        fnd::weakCall(weak, &ui::View::removeFromSuperview));
}

std::shared_ptr<ui::View> SuoFangImage::showImage(const std::shared_ptr<ui::ImageView>& imageView) {
    if (!imageView) return nullptr;
    auto backdrop = ui::View::create<SuoFangBackdrop>();
    if (!presentOn(backdrop, *imageView, backdrop->returnRect)) return nullptr;
    backdrop->addGestureRecognizer(ui::GestureRecognizer::make<ui::TapGestureRecognizer>(
        [](ui::TapGestureRecognizer& tap) { hideImage(tap); }));
    return backdrop;
}

void SuoFangImage::hideImage(ui::GestureRecognizer& tap) {
    auto backdrop = std::dynamic_pointer_cast<SuoFangBackdrop>(tap.view());
    if (backdrop) dismiss(backdrop, backdrop->returnRect);
}

}  // namespace zt
