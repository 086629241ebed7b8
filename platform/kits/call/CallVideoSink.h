#pragma once
// Where the kit's call service hands the remote picture of a video call: the display view of the
// drawn side implements it (the kits cannot reach the views).

#include <cstdint>

namespace kits {

// One decoded remote frame, planar 4:2:0 (Y, then U and V at half width and height). The planes
// belong to the caller and are valid only during the call; a row stride is at least its plane's
// width.
struct CallVideoFrame {
    int width = 0;
    int height = 0;
    const std::uint8_t* y = nullptr;
    int yStride = 0;
    const std::uint8_t* u = nullptr;
    int uStride = 0;
    const std::uint8_t* v = nullptr;
    int vStride = 0;
};

class CallVideoSink {
public:
    virtual ~CallVideoSink() = default;
    // Called on the call's media thread, one frame at a time; the sink copies what it keeps.
    virtual void callVideoFrameArrived(const CallVideoFrame& frame) = 0;
};

}  // namespace kits
