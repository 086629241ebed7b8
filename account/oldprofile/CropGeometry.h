#pragma once
// Where the cropper draws its picture under the fixed crop frame: at first the picture just covers
// the frame (scaled to fill it, centred); a pinch zooms it about the fingers, from that least scale
// up to `limitRatio` times it, and a drag moves it; neither ever uncovers part of the frame.

#include "platform/gfx/Geometry.h"

namespace zt {

class CropGeometry {
public:
    CropGeometry() = default;
    // An empty picture or frame gives an empty geometry that crops nothing.
    CropGeometry(gfx::Rect cropFrame, gfx::Size picture, double limitRatio);

    const gfx::Rect& cropFrame() const { return cropFrame_; }
    // The whole picture, in the cropper's view.
    const gfx::Rect& pictureFrame() const { return frame_; }
    // Points on screen per point of the picture, and its present zoom over the least scale.
    double scale() const;
    double zoom() const;

    void move(gfx::Point delta);
    // Zooms by `factor` about `anchor` (a point in the view), within the limits.
    void zoomBy(double factor, gfx::Point anchor);
    // The part of the picture under the crop frame, in the picture's points; empty when empty.
    gfx::Rect cropRect() const;

private:
    void keepFrameCovered();

    gfx::Rect cropFrame_;
    gfx::Size picture_;
    double limitRatio_ = 1;
    double minScale_ = 0;
    gfx::Rect frame_;
};

}  // namespace zt
