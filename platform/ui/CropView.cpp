/*
 * Shows a picture under a centred square, dims everything outside the square and lets a pan move
 * the picture. The picture is scaled to cover the square. offset_ holds the picture's origin
 * relative to the square's origin and is clamped so the square stays covered. setPicture recentres
 * the picture, and cropRect turns the offset back into picture coordinates for croppedPicture.
 */
#include "platform/ui/CropView.h"

#include "platform/gfx/Painter.h"
#include "platform/ui/PanGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

constexpr gfx::Color kDim = gfx::Color::black().withAlpha(0.6);

}  // namespace

CropView::CropView(const gfx::Rect& frame) : View(frame) {
    setBackgroundColor(gfx::Color::black());
    setClipsToBounds(true);
    pan_ = GestureRecognizer::make<PanGestureRecognizer>([](PanGestureRecognizer& pan) {
        if (pan.state() != GestureState::began && pan.state() != GestureState::changed) return;
        // The view is found through pan.view() on each callback rather than captured in the
        // lambda.
        auto self = std::dynamic_pointer_cast<CropView>(pan.view());
        if (!self) return;
        self->movePicture(pan.translationInView(self.get()));
        // Resetting the translation makes each callback deliver only the movement since the
        // previous one.
        pan.setTranslation({0, 0}, self.get());
    });
    addGestureRecognizer(pan_);
}

CropView::~CropView() = default;

gfx::Rect CropView::cropSquare() const {
    const gfx::Rect b = bounds();
    const double side = std::max(0.0, std::min(b.width(), b.height()));
    return {b.midX() - side / 2, b.midY() - side / 2, side, side};
}

gfx::Rect CropView::pictureFrame() const {
    const gfx::Rect square = cropSquare();
    if (!picture_) return {square.origin.x, square.origin.y, 0, 0};
    const gfx::Size size = picture_->size();
    if (!(size.width > 0) || !(size.height > 0)) return {square.origin.x, square.origin.y, 0, 0};
    // The scale is chosen to cover the square: a 400×200 picture in a 100 square gets k = 0.5 and
    // is drawn 200×100.
    const double k = std::max(square.width() / size.width, square.height() / size.height);
    return {square.origin.x + offset_.x, square.origin.y + offset_.y, size.width * k, size.height * k};
}

void CropView::clampOffset() {
    const gfx::Rect square = cropSquare();
    const gfx::Rect frame = pictureFrame();
    // The offset ranges from the square size minus the picture size up to 0; the 200-wide frame
    // above allows x in [-100, 0].
    offset_.x = std::clamp(offset_.x, std::min(0.0, square.width() - frame.width()), 0.0);
    offset_.y = std::clamp(offset_.y, std::min(0.0, square.height() - frame.height()), 0.0);
}

void CropView::setPicture(gfx::PictureRef picture) {
    picture_ = std::move(picture);
    offset_ = {0, 0};
    const gfx::Rect square = cropSquare();
    const gfx::Rect frame = pictureFrame();
    // Centring puts that 200×100 frame at x = -50, y = 0.
    offset_ = {(square.width() - frame.width()) / 2, (square.height() - frame.height()) / 2};
    // The square is remembered so that layoutSubviews can tell when the size changed.
    laidOutSquare_ = square;
    setNeedsDisplay();
}

void CropView::movePicture(gfx::Point delta) {
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y)) return;
    offset_.x += delta.x;
    offset_.y += delta.y;
    clampOffset();
    setNeedsDisplay();
}

void CropView::layoutSubviews() {
    View::layoutSubviews();
    // A new size starts again from the centre.
    if (cropSquare() != laidOutSquare_) setPicture(picture_);
}

gfx::Rect CropView::cropRect() const {
    const gfx::Rect square = cropSquare();
    const gfx::Rect frame = pictureFrame();
    if (!picture_ || !(frame.width() > 0)) return {};
    const double k = frame.width() / picture_->size().width;
    // Dividing by k maps view points to picture points: an offset of -50 at k = 0.5 crops from x =
    // 100, 200 wide.
    return {-offset_.x / k, -offset_.y / k, square.width() / k, square.height() / k};
}

gfx::PictureRef CropView::croppedPicture() const { return cropPicture(picture_, cropRect()); }

gfx::PictureRef CropView::cropPicture(const gfx::PictureRef& picture, gfx::Rect crop) {
    if (!picture || !(crop.width() > 0)) return nullptr;
    const gfx::Size size = picture->size();
    const double scale = picture->scale();
    // At least one pixel; no more pixels than the picture has across the crop.
    const double side = std::max(1.0 / scale, std::floor(crop.width() * scale) / scale);
    // k maps crop points onto the output square, and the picture is drawn shifted and scaled by it
    // so the crop fills the output.
    const double k = side / crop.width();
    auto source = picture;
    return gfx::Picture::draw({side, side}, scale, [&](gfx::Painter& painter) {
        painter.drawPicture(*source, {-crop.origin.x * k, -crop.origin.y * k, size.width * k, size.height * k});
    });
}

void CropView::draw(gfx::Painter& painter, const gfx::Rect& rect) {
    View::draw(painter, rect);
    if (!picture_) return;
    const gfx::Rect frame = pictureFrame();
    painter.drawPicture(*picture_, frame);
    // Dim all but the square.
    const gfx::Rect b = bounds();
    const gfx::Rect square = cropSquare();
    // Four strips (above, below, left of and right of the square) cover the bounds without
    // overlapping the square.
    painter.fillRect({b.minX(), b.minY(), b.width(), square.minY() - b.minY()}, kDim);
    painter.fillRect({b.minX(), square.maxY(), b.width(), b.maxY() - square.maxY()}, kDim);
    painter.fillRect({b.minX(), square.minY(), square.minX() - b.minX(), square.height()}, kDim);
    painter.fillRect({square.maxX(), square.minY(), b.maxX() - square.maxX(), square.height()}, kDim);
    // The half-point inset keeps the 1-point outline within the square.
    painter.strokeRect(square.inset(0.5, 0.5), gfx::Color::white(), 1);
}

}  // namespace ui
