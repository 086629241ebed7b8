#pragma once
// The picture cropper, presented over the profile editor: the picture under a fixed square that
// the user moves and zooms (ImageCropperView), "取消" and "确定" below it. Its delegate, held
// weakly, hears the cropped square or the cancel and dismisses it.

#include "account/oldprofile/ImageCropperView.h"
#include "platform/gfx/Picture.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

#include <memory>

namespace zt {

class ImageCropperViewController;

class ImageCropperDelegate {
public:
    virtual ~ImageCropperDelegate() = default;
    virtual void imageCropperDidFinished(ImageCropperViewController& cropper, const gfx::PictureRef& editedImage) = 0;
    virtual void imageCropperDidCancel(ImageCropperViewController& cropper) = 0;
};

class ImageCropperViewController : public ui::ViewController {
public:
    ImageCropperViewController(gfx::PictureRef originalImage, gfx::Rect cropFrame, double limitScaleRatio);
    ~ImageCropperViewController() override;

    std::weak_ptr<ImageCropperDelegate> delegate;

    void loadView() override;

    const std::shared_ptr<ImageCropperView>& cropperView() const { return cropperView_; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<ui::Button>& confirmButton() const { return confirmButton_; }

    void cancel();
    void confirm();

private:
    gfx::PictureRef originalImage_;
    gfx::Rect cropFrame_;
    double limitScaleRatio_;
    std::shared_ptr<ImageCropperView> cropperView_;
    std::shared_ptr<ui::Button> cancelButton_, confirmButton_;
};

}  // namespace zt
