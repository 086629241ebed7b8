#pragma once
// The cropper's picture: drawn where its CropGeometry puts it, dimmed outside the crop frame with a
// white border round the frame. A drag moves it, a pinch zooms it about the fingers.

#include "account/oldprofile/CropGeometry.h"
#include "platform/gfx/Picture.h"
#include "platform/ui/View.h"

#include <memory>

namespace zt {

class ImageCropperView : public ui::View {
public:
    explicit ImageCropperView(const gfx::Rect& frame);
    ~ImageCropperView() override;

    // The picture under the crop frame (in this view's coordinates), zoomable up to limitRatio.
    void setPicture(gfx::PictureRef picture, gfx::Rect cropFrame, double limitRatio);
    const gfx::PictureRef& picture() const { return picture_; }
    const CropGeometry& geometry() const { return geometry_; }

    void move(gfx::Point delta);
    void zoomBy(double factor, gfx::Point anchor);
    // The part under the crop frame as a new square picture at the picture's resolution; nothing
    // without a picture.
    gfx::PictureRef croppedPicture() const;

    void draw(gfx::Painter& painter, const gfx::Rect& rect) override;

private:
    gfx::PictureRef picture_;
    CropGeometry geometry_;
};

}  // namespace zt
