#include "chat/call/CameraFrameConverter.h"

#include <libyuv/convert.h>
#include <libyuv/rotate.h>

namespace zt {

namespace {

// Bytes a plane of `rows` rows of `rowBytes` must hold at `stride` apart: the last row needs no padding.
std::size_t planeBytes(int rows, int rowBytes, int stride) {
    return static_cast<std::size_t>(rows - 1) * static_cast<std::size_t>(stride) + static_cast<std::size_t>(rowBytes);
}

}  // namespace

bool CameraFrameConverter::isWellFormed(const CameraFrame& frame) {
    const int w = frame.width;
    const int h = frame.height;
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide || w % 2 != 0 || h % 2 != 0) return false;
    if (frame.yStride < w || frame.uvStride < w) return false;
    return frame.yPlane.size() >= planeBytes(h, w, frame.yStride) &&
           frame.uvPlane.size() >= planeBytes(h / 2, w, frame.uvStride);
}

std::span<const std::uint8_t> CameraFrameConverter::convert(const CameraFrame& frame) {
    if (!isWellFormed(frame)) return {};
    const int w = frame.width;
    const int h = frame.height;
    const std::size_t lumaBytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    const std::size_t chromaBytes = lumaBytes / 4;
    if (w != width_ || h != height_) {
        planar_.assign(lumaBytes + 2 * chromaBytes, 0);
        rotated_.assign(planar_.size(), 0);
        width_ = w;
        height_ = h;
    }

    std::uint8_t* y = planar_.data();
    std::uint8_t* u = y + lumaBytes;
    std::uint8_t* v = u + chromaBytes;
    libyuv::NV12ToI420(frame.yPlane.data(), frame.yStride, frame.uvPlane.data(), frame.uvStride, y, w, u, w / 2, v,
                       w / 2, w, h);

    // Turned a quarter clockwise, each plane is as wide as the source is high.
    std::uint8_t* ry = rotated_.data();
    std::uint8_t* ru = ry + lumaBytes;
    std::uint8_t* rv = ru + chromaBytes;
    libyuv::I420Rotate(y, w, u, w / 2, v, w / 2, ry, h, ru, h / 2, rv, h / 2, w, h, libyuv::kRotate90);
    return rotated_;
}

}  // namespace zt
