/*
 * Keeps the picture's on-screen frame under a fixed crop frame. The constructor scales the picture
 * so it just covers the frame and centres it. move and zoomBy shift or rescale that frame, then
 * clamp it with keepFrameCovered, and cropRect maps the crop frame back into picture points. An
 * empty picture or frame leaves minScale_ at zero, which makes move and zoomBy do nothing.
 */
#include "account/oldprofile/CropGeometry.h"

#include <algorithm>
#include <cmath>

namespace zt {

CropGeometry::CropGeometry(gfx::Rect cropFrame, gfx::Size picture, double limitRatio)
    : cropFrame_(cropFrame), picture_(picture), limitRatio_(std::max(1.0, limitRatio)) {
    const bool empty = !(picture.width > 0) || !(picture.height > 0) || !(cropFrame.width() > 0) ||
                       !(cropFrame.height() > 0);
    if (empty) {
        frame_ = {cropFrame.midX(), cropFrame.midY(), 0, 0};
        return;
    }
    // The larger of the two ratios makes both sides cover: a 400x300 picture under a 320x320 frame
    // gives max(0.8, 1.067) = 1.067, so it is drawn at about 427x320.
    minScale_ = std::max(cropFrame.width() / picture.width, cropFrame.height() / picture.height);
    const double w = picture.width * minScale_, h = picture.height * minScale_;
    frame_ = {cropFrame.midX() - w / 2, cropFrame.midY() - h / 2, w, h};
}

double CropGeometry::scale() const { return picture_.width > 0 ? frame_.width() / picture_.width : 0; }

double CropGeometry::zoom() const { return minScale_ > 0 ? scale() / minScale_ : 1; }

void CropGeometry::move(gfx::Point delta) {
    if (!(minScale_ > 0) || !std::isfinite(delta.x) || !std::isfinite(delta.y)) return;
    frame_.origin.x += delta.x;
    frame_.origin.y += delta.y;
    keepFrameCovered();
}

void CropGeometry::zoomBy(double factor, gfx::Point anchor) {
    if (!(minScale_ > 0) || !std::isfinite(factor) || !(factor > 0) || !std::isfinite(anchor.x) ||
        !std::isfinite(anchor.y)) {
        return;
    }
    const double target = std::clamp(scale() * factor, minScale_, minScale_ * limitRatio_);
    // k is the step actually taken after clamping, so a factor that would pass either limit is cut
    // short before the anchor mapping below uses it.
    const double k = target / scale();
    // The picture's point under the anchor stays under it.
    frame_ = {anchor.x - (anchor.x - frame_.minX()) * k, anchor.y - (anchor.y - frame_.minY()) * k,
              picture_.width * target, picture_.height * target};
    keepFrameCovered();
}

void CropGeometry::keepFrameCovered() {
    // The lower bound keeps the picture's right edge at or past the frame's right edge, and the
    // upper bound keeps its left edge at or before the frame's left edge; the vertical clamp works
    // the same way.
    frame_.origin.x = std::clamp(frame_.origin.x, cropFrame_.maxX() - frame_.width(), cropFrame_.minX());
    frame_.origin.y = std::clamp(frame_.origin.y, cropFrame_.maxY() - frame_.height(), cropFrame_.minY());
}

gfx::Rect CropGeometry::cropRect() const {
    const double k = scale();
    // An empty geometry has scale 0 and gives an empty rect instead of dividing by zero.
    if (!(k > 0)) return {};
    return {(cropFrame_.minX() - frame_.minX()) / k, (cropFrame_.minY() - frame_.minY()) / k, cropFrame_.width() / k,
            cropFrame_.height() / k};
}

}  // namespace zt
