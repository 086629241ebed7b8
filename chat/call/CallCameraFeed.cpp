/*
 * Takes each camera frame on the camera's queue, converts it and paints it into the preview on the
 * main run loop. It passes the frame to the call manager only while an accepted call is set. The
 * call and the preview are read under a mutex, and counters tally the outcome.
 */
#include "chat/call/CallCameraFeed.h"

#include "platform/foundation/RunLoop.h"
#include "platform/gfx/Picture.h"
#include "platform/kits/CameraSource.h"
#include "platform/kits/call/CallManager.h"
#include "platform/ui/ImageView.h"

#include <cairo.h>
#include <libyuv/convert_argb.h>

namespace zt {

CallCameraFeed::CallCameraFeed(std::shared_ptr<kits::CallManager> manager) : manager_(std::move(manager)) {}

void CallCameraFeed::setSession(kits::CallSessionRef session) {
    std::lock_guard lock(mutex_);
    session_ = std::move(session);
}

void CallCameraFeed::setPreview(std::weak_ptr<ui::ImageView> preview) {
    std::lock_guard lock(mutex_);
    preview_ = std::move(preview);
}

void CallCameraFeed::frameArrived(kits::CameraPixelBuffer& buffer) {
    if (!buffer.lock()) {
        ++skipped_;
        return;
    }
    const int w = buffer.width();
    const int h = buffer.height();
    // Plane sizes are stride times rows, with the chroma plane having half the rows; a negative
    // height counts as 0.
    const CameraFrame frame{
        {buffer.yPlane(), static_cast<std::size_t>(buffer.yStride()) * static_cast<std::size_t>(std::max(h, 0))},
        buffer.yStride(),
        {buffer.uvPlane(), static_cast<std::size_t>(buffer.uvStride()) * static_cast<std::size_t>(std::max(h, 0) / 2)},
        buffer.uvStride(),
        w,
        h};
    const auto rotated = buffer.yPlane() && buffer.uvPlane() ? converter_.convert(frame) : std::span<const std::uint8_t>{};
    // The pixels are unlocked right after conversion; later steps read only the converted frame.
    buffer.unlock();
    if (rotated.empty()) {
        ++skipped_;
        return;
    }

    kits::CallSessionRef session;
    {
        std::lock_guard lock(mutex_);
        session = session_;
    }
    // The preview is shown before the call check, so it updates whether or not a call is accepted.
    showInPreview(rotated, w, h);
    if (!session || session->status.load() != kits::CallStatus::accepted) {
        ++skipped_;
        return;
    }
    manager_->processPreviewData(rotated.data(), rotated.size(), w, h);
    ++handed_;
}

void CallCameraFeed::showInPreview(std::span<const std::uint8_t> rotated, int width, int height) {
    std::weak_ptr<ui::ImageView> preview;
    {
        std::lock_guard lock(mutex_);
        preview = preview_;
    }
    if (preview.expired()) return;
    // The rotated frame is height pixels wide and width high.
    const int pw = height;
    const int ph = width;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, pw);
    argb_.resize(static_cast<std::size_t>(stride) * static_cast<std::size_t>(ph));
    const std::uint8_t* y = rotated.data();
    // The I420 planes follow one another. A 352x288 camera frame becomes 288 wide and 352 high, so
    // U starts at 101376 and V at 126720.
    const std::uint8_t* u = y + static_cast<std::size_t>(pw) * ph;
    const std::uint8_t* v = u + static_cast<std::size_t>(pw / 2) * (ph / 2);
    libyuv::I420ToARGB(y, pw, u, pw / 2, v, pw / 2, argb_.data(), stride, pw, ph);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(argb_.data(), CAIRO_FORMAT_RGB24, pw, ph, stride);
    auto picture = gfx::Picture::fromSurface(surface);
    cairo_surface_destroy(surface);
    if (!picture) return;
    // Only the main run loop touches the view, and only if the view still exists then.
    fnd::RunLoop::main().post([preview, picture] {
        if (auto view = preview.lock()) view->setPicture(picture);
    });
}

}  // namespace zt
