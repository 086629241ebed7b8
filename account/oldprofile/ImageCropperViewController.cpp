/*
 * Builds the cropper screen in loadView: a full-screen ImageCropperView with the picture, crop
 * frame and limit given at construction, and a translucent bar holding the two buttons. It turns
 * those buttons into delegate calls. The delegate is held weakly; when it is gone, the controller
 * dismisses itself.
 */
#include "account/oldprofile/ImageCropperViewController.h"

#include "platform/foundation/WeakCall.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Screen.h"

namespace zt {
namespace {

constexpr double kBarHeight = 50;

}  // namespace

ImageCropperViewController::ImageCropperViewController(gfx::PictureRef originalImage, gfx::Rect cropFrame,
                                                       double limitScaleRatio)
    : originalImage_(std::move(originalImage)), cropFrame_(cropFrame), limitScaleRatio_(limitScaleRatio) {}

ImageCropperViewController::~ImageCropperViewController() = default;

void ImageCropperViewController::loadView() {
    ui::ViewController::loadView();
    const gfx::Size screen = ui::Screen::main().size();
    auto root = view();
    root->setBackgroundColor(gfx::Color::black());
    cropperView_ = ui::View::create<ImageCropperView>(gfx::Rect{0, 0, screen.width, screen.height});
    cropperView_->setPicture(originalImage_, cropFrame_, limitScaleRatio_);
    root->addSubview(cropperView_);

    // The button actions capture the controller only through this weak pointer.
    std::weak_ptr<ImageCropperViewController> weak = sharedAs<ImageCropperViewController>();
    auto bar = ui::View::create(gfx::Rect{0, screen.height - kBarHeight, screen.width, kBarHeight});
    bar->setBackgroundColor(gfx::Color::black().withAlpha(0.7));
    root->addSubview(bar);
    // Makes one 100-point-wide bar button that calls the given member on touch-up inside.
    auto button = [&](const char* title, double x, void (ImageCropperViewController::*action)()) {
        auto b = ui::View::create<ui::Button>(ui::ButtonType::custom);
        b->setFrame({x, 0, 100, kBarHeight});
        b->setTitle(title);
        b->setTitleColor(gfx::Color::white());
        b->titleLabel()->setFont(gfx::Font::system(18));
        b->addAction(ui::ControlEvent::touchUpInside, fnd::weakCall(weak, action));
        bar->addSubview(b);
        return b;
    };
    cancelButton_ = button("取消", 0, &ImageCropperViewController::cancel);
    // Right-aligned: its x is the screen width minus its 100-point width.
    confirmButton_ = button("确定", screen.width - 100, &ImageCropperViewController::confirm);
}

void ImageCropperViewController::cancel() {
    // With a delegate the dismissal is left to it; without one the cropper dismisses itself.
    if (auto d = delegate.lock()) {
        d->imageCropperDidCancel(*this);
    } else {
        dismissViewController(true);
    }
}

void ImageCropperViewController::confirm() {
    // Before loadView there is no cropper view and so nothing to crop.
    const gfx::PictureRef edited = cropperView_ ? cropperView_->croppedPicture() : nullptr;
    auto d = delegate.lock();
    if (!d) {
        dismissViewController(true);
    } else if (edited) {
        d->imageCropperDidFinished(*this, edited);
    } else {
        d->imageCropperDidCancel(*this);
    }
}

}  // namespace zt
