#include "platform/kitviews/CallVideoView.h"

#include "platform/foundation/RunLoop.h"
#include "platform/gfx/Painter.h"

#include <cairo.h>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

namespace kitviews {

namespace {

// Sizes a frame may have: even, and no larger than any camera or decoder here would give.
constexpr int kMaxSide = 4096;

bool stridesFit(const kits::CallVideoFrame& f) {
    if (f.width <= 0 || f.height <= 0 || f.width > kMaxSide || f.height > kMaxSide) return false;
    if (!f.y || !f.u || !f.v) return false;
    const int chromaWidth = (f.width + 1) / 2;
    return f.yStride >= f.width && f.uStride >= chromaWidth && f.vStride >= chromaWidth;
}

}  // namespace

std::shared_ptr<CallVideoView> CallVideoView::make(const gfx::Rect& frame) { return ui::View::create<CallVideoView>(frame); }

CallVideoView::CallVideoView(const gfx::Rect& frame) : ui::View(frame) {}

CallVideoView::~CallVideoView() { sws_freeContext(scaler_); }

void CallVideoView::setCapturePreset(int width, int height) { preset_ = {width, height}; }

kits::CameraOutputSettings CallVideoView::outputSettings() const {
    return {kits::CameraOutputSettings::PixelFormat::biPlanar420VideoRange, preset_.width, preset_.height};
}

void CallVideoView::callVideoFrameArrived(const kits::CallVideoFrame& frame) {
    std::unique_lock lock(mutex_);
    if (!stridesFit(frame)) {
        ++refused_;
        return;
    }
    // A new frame size needs a new converter.
    if (!scaler_ || frame.width != scalerWidth_ || frame.height != scalerHeight_) {
        sws_freeContext(scaler_);
        scaler_ = sws_getContext(frame.width, frame.height, AV_PIX_FMT_YUV420P, frame.width, frame.height, AV_PIX_FMT_BGRA,
                                 SWS_BILINEAR, nullptr, nullptr, nullptr);
        scalerWidth_ = scaler_ ? frame.width : 0;
        scalerHeight_ = scaler_ ? frame.height : 0;
        if (!scaler_) {
            ++refused_;
            return;
        }
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, frame.width, frame.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        ++refused_;
        return;
    }
    cairo_surface_flush(surface);
    const std::uint8_t* source[4] = {frame.y, frame.u, frame.v, nullptr};
    const int sourceStrides[4] = {frame.yStride, frame.uStride, frame.vStride, 0};
    std::uint8_t* target[4] = {cairo_image_surface_get_data(surface), nullptr, nullptr, nullptr};
    const int targetStrides[4] = {cairo_image_surface_get_stride(surface), 0, 0, 0};
    sws_scale(scaler_, source, sourceStrides, 0, frame.height, target, targetStrides);
    cairo_surface_mark_dirty(surface);
    picture_ = gfx::Picture::fromSurface(surface);
    cairo_surface_destroy(surface);
    ++shown_;
    if (redrawPosted_) return;
    redrawPosted_ = true;
    lock.unlock();
    std::weak_ptr<ui::Responder> weak = weak_from_this();
    fnd::RunLoop::main().post([weak] {
        auto self = std::static_pointer_cast<CallVideoView>(weak.lock());
        if (!self) return;
        {
            std::lock_guard guard(self->mutex_);
            self->redrawPosted_ = false;
        }
        self->setNeedsDisplay();
    });
}

gfx::PictureRef CallVideoView::currentPicture() const {
    std::lock_guard lock(mutex_);
    return picture_;
}

int CallVideoView::framesShown() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

int CallVideoView::framesRefused() const {
    std::lock_guard lock(mutex_);
    return refused_;
}

void CallVideoView::draw(gfx::Painter& painter, const gfx::Rect& rect) {
    ui::View::draw(painter, rect);
    if (const auto picture = currentPicture()) painter.drawPicture(*picture, bounds(), gfx::ContentMode::scaleToFill);
}

}  // namespace kitviews
