#include "platform/kitviews/CallVideoView.h"

#include "platform/foundation/RunLoop.h"
#include "platform/gfx/Painter.h"
#include "platform/kits/media/Libav.h"

#include <cairo.h>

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

CallVideoView::CallVideoView(const gfx::Rect& frame) : ui::View(frame), scaler_(std::make_unique<kits::libav::VideoScaler>()) {}

CallVideoView::~CallVideoView() = default;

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
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, frame.width, frame.height);
    kits::libav::FramePtr in(av_frame_alloc()), out(av_frame_alloc());
    const auto refuse = [&] {
        cairo_surface_destroy(surface);
        ++refused_;
    };
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || !in || !out) return refuse();
    cairo_surface_flush(surface);
    in->format = AV_PIX_FMT_YUV420P;
    in->width = frame.width;
    in->height = frame.height;
    in->data[0] = const_cast<std::uint8_t*>(frame.y);
    in->data[1] = const_cast<std::uint8_t*>(frame.u);
    in->data[2] = const_cast<std::uint8_t*>(frame.v);
    in->linesize[0] = frame.yStride;
    in->linesize[1] = frame.uStride;
    in->linesize[2] = frame.vStride;
    // Cairo's RGB24 is B, G, R and an unused byte in memory on this machine's byte order.
    out->format = AV_PIX_FMT_BGR0;
    out->width = frame.width;
    out->height = frame.height;
    out->data[0] = cairo_image_surface_get_data(surface);
    out->linesize[0] = cairo_image_surface_get_stride(surface);
    // The scaler keeps its conversion while the frame size stays and makes a new one when it changes.
    if (!scaler_->scale(*in, *out)) return refuse();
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
    const auto picture = currentPicture();
    if (!picture) return;
    // The whole view is covered and the picture keeps its shape: what does not fit is cut at the
    // edges, as a phone's full-screen video does.
    painter.save();
    painter.clipToRect(bounds());
    painter.drawPicture(*picture, bounds(), gfx::ContentMode::aspectFill);
    painter.restore();
}

}  // namespace kitviews
