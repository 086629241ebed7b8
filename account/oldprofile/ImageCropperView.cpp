/*
 * Draws the picture where its CropGeometry places it and turns pan and pinch gestures into
 * geometry moves and zooms, each followed by a redraw. setPicture builds a fresh geometry for
 * every picture, and croppedPicture hands the geometry's crop rectangle to the platform cropper.
 */
#include "account/oldprofile/ImageCropperView.h"

#include "platform/gfx/Painter.h"
#include "platform/ui/CropView.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace zt {
namespace {

// Sixty percent black, laid over everything outside the crop frame.
constexpr gfx::Color kDim = gfx::Color::black().withAlpha(0.6);

}  // namespace

ImageCropperView::ImageCropperView(const gfx::Rect& frame) : View(frame) {
    setBackgroundColor(gfx::Color::black());
    // Clipping keeps a picture zoomed past the view's edges from drawing outside it.
    setClipsToBounds(true);
    addGestureRecognizer(ui::GestureRecognizer::make<ui::PanGestureRecognizer>([](ui::PanGestureRecognizer& pan) {
        if (pan.state() != ui::GestureState::began && pan.state() != ui::GestureState::changed) return;
        auto self = std::dynamic_pointer_cast<ImageCropperView>(pan.view());
        if (!self) return;
        self->move(pan.translationInView(self.get()));
        // Resetting the translation after each step means every callback passes only the change
        // since the last one, which move adds to the frame.
        pan.setTranslation({0, 0}, self.get());
    }));
    addGestureRecognizer(ui::GestureRecognizer::make<ui::PinchGestureRecognizer>([](ui::PinchGestureRecognizer& pinch) {
        if (pinch.state() != ui::GestureState::began && pinch.state() != ui::GestureState::changed) return;
        auto self = std::dynamic_pointer_cast<ImageCropperView>(pinch.view());
        if (!self) return;
        self->zoomBy(pinch.scale(), pinch.locationInView(self.get()));
        // Resetting the scale to 1 makes pinch.scale() the factor since the previous step; without
        // the reset each step would apply the whole pinch again and the zoom would compound.
        pinch.setScale(1);
    }));
}

ImageCropperView::~ImageCropperView() = default;

void ImageCropperView::setPicture(gfx::PictureRef picture, gfx::Rect cropFrame, double limitRatio) {
    picture_ = std::move(picture);
    // A null picture gets an empty size and so an empty geometry that crops nothing.
    geometry_ = CropGeometry(cropFrame, picture_ ? picture_->size() : gfx::Size{}, limitRatio);
    setNeedsDisplay();
}

void ImageCropperView::move(gfx::Point delta) {
    geometry_.move(delta);
    setNeedsDisplay();
}

void ImageCropperView::zoomBy(double factor, gfx::Point anchor) {
    geometry_.zoomBy(factor, anchor);
    setNeedsDisplay();
}

gfx::PictureRef ImageCropperView::croppedPicture() const {
    return ui::CropView::cropPicture(picture_, geometry_.cropRect());
}

void ImageCropperView::draw(gfx::Painter& painter, const gfx::Rect& rect) {
    View::draw(painter, rect);
    if (!picture_) return;
    painter.drawPicture(*picture_, geometry_.pictureFrame());
    const gfx::Rect b = bounds();
    const gfx::Rect square = geometry_.cropFrame();
    // Four strips dim the areas above, below, left and right of the crop square, leaving the
    // square itself undimmed.
    painter.fillRect({b.minX(), b.minY(), b.width(), square.minY() - b.minY()}, kDim);
    painter.fillRect({b.minX(), square.maxY(), b.width(), b.maxY() - square.maxY()}, kDim);
    painter.fillRect({b.minX(), square.minY(), square.minX() - b.minX(), square.height()}, kDim);
    painter.fillRect({square.maxX(), square.minY(), b.maxX() - square.maxX(), square.height()}, kDim);
    // Inset by half a point so the 1-point border lies centred half a point inside the square's
    // edge.
    painter.strokeRect(square.inset(0.5, 0.5), gfx::Color::white(), 1);
}

}  // namespace zt
