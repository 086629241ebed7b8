#pragma once
// A picture under a fixed square that the user moves with a finger to choose the part to keep.
// The picture covers the square at the least (it is scaled to fill it) and cannot be moved so far
// that the square shows anything else; outside the square it is dimmed. The square is centred
// and as wide as the view's smaller side allows.

#include "platform/gfx/Picture.h"
#include "platform/ui/View.h"

#include <memory>

namespace ui {

class PanGestureRecognizer;

class CropView : public View {
public:
    explicit CropView(const gfx::Rect& frame = {});
    ~CropView() override;

    gfx::PictureRef picture() const { return picture_; }
    // Centres the picture under the square.
    void setPicture(gfx::PictureRef picture);

    // The square, in the view's coordinates.
    gfx::Rect cropSquare() const;
    // The part of the picture inside the square, in the picture's points (as shown, upright).
    gfx::Rect cropRect() const;
    // Moves the picture by the given points under the square, as far as the square stays covered.
    void movePicture(gfx::Point delta);
    // The part inside the square as a new square picture, at the picture's own resolution;
    // nothing without a picture.
    gfx::PictureRef croppedPicture() const;
    // The part `crop` (in the picture's points) of a picture as a new picture of the same square
    // at the picture's resolution (one pixel at the least); nothing without a picture or a crop.
    static gfx::PictureRef cropPicture(const gfx::PictureRef& picture, gfx::Rect crop);

    void layoutSubviews() override;
    void draw(gfx::Painter& painter, const gfx::Rect& rect) override;

private:
    // Where the whole picture is drawn, in the view's coordinates.
    gfx::Rect pictureFrame() const;
    void clampOffset();

    gfx::PictureRef picture_;
    gfx::Point offset_;  // the picture's top-left from the square's top-left (never positive)
    gfx::Rect laidOutSquare_;
    std::shared_ptr<PanGestureRecognizer> pan_;
};

}  // namespace ui
