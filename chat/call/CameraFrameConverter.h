#pragma once
// Turns one camera frame (bi-planar 4:2:0: a luma plane and an interleaved blue/red chroma plane, each
// with a row stride that may exceed the width) into the frame the call service takes: planar 4:2:0
// (luma, U, V) turned a quarter clockwise, so a w x h frame becomes h x w.
//
// The two buffers are made at the first frame and reused; a frame of another size makes them anew.
// A frame whose sizes are odd or not positive, whose strides are shorter than its rows, or whose
// planes are shorter than their strides say, is refused (nothing written). Not thread-safe: one
// converter belongs to the camera's serial queue.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zt {

struct CameraFrame {
    std::span<const std::uint8_t> yPlane;
    int yStride = 0;
    std::span<const std::uint8_t> uvPlane;  // h/2 rows of w bytes: U, V, U, V ...
    int uvStride = 0;
    int width = 0;
    int height = 0;
};

class CameraFrameConverter {
public:
    // Larger frames are refused rather than allocated.
    static constexpr int maxSide = 4096;

    // The rotated planar frame (h x w, w*h*3/2 bytes), valid until the next call; empty when refused.
    std::span<const std::uint8_t> convert(const CameraFrame& frame);

    // The planar frame before rotation (w x h), as the last convert() left it.
    std::span<const std::uint8_t> planar() const { return planar_; }

    static bool isWellFormed(const CameraFrame& frame);

private:
    std::vector<std::uint8_t> planar_;
    std::vector<std::uint8_t> rotated_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace zt
