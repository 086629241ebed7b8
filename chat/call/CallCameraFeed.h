#pragma once
// What the call screen does with each camera frame of a video call, on the camera's serial queue:
// the frame is made planar and turned upright (CameraFrameConverter), shown in the small preview,
// and handed to the call service while the screen still holds its call and that call is accepted.
//
// The screen sets and drops the call from the main thread; the camera's queue reads it under a
// lock, so a frame that arrives while the screen closes sees either the call or nothing. A frame
// whose pixels cannot be locked, or that is malformed, is skipped.

#include "chat/call/CameraFrameConverter.h"
#include "platform/kits/call/CallSession.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace kits {
class CallManager;
class CameraPixelBuffer;
}  // namespace kits

namespace ui {
class ImageView;
}

namespace zt {

class CallCameraFeed {
public:
    explicit CallCameraFeed(std::shared_ptr<kits::CallManager> manager);

    // Main thread.
    void setSession(kits::CallSessionRef session);
    void setPreview(std::weak_ptr<ui::ImageView> preview);

    // The camera's queue.
    void frameArrived(kits::CameraPixelBuffer& buffer);

    // Frames handed to the call service and frames skipped so far (any thread).
    int framesHanded() const { return handed_.load(); }
    int framesSkipped() const { return skipped_.load(); }

private:
    void showInPreview(std::span<const std::uint8_t> rotated, int width, int height);

    const std::shared_ptr<kits::CallManager> manager_;
    mutable std::mutex mutex_;
    kits::CallSessionRef session_;
    std::weak_ptr<ui::ImageView> preview_;
    // The camera's queue only.
    CameraFrameConverter converter_;
    std::vector<std::uint8_t> argb_;
    std::atomic<int> handed_{0};
    std::atomic<int> skipped_{0};
};

}  // namespace zt
