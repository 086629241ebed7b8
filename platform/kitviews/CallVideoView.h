#pragma once
// The call service's display view: shows the last remote picture of a video call over the whole
// view, its shape kept (cut at the edges). Frames come on the call's media thread; the view
// converts each to RGB there (libswscale) and draws the latest on the main thread. A frame whose
// strides do not fit its size is dropped; a change of frame size is followed.
//
// It also names the capture a call's camera should run: the preset it was given and the output
// settings that belong to it.

#include "platform/gfx/Picture.h"
#include "platform/kits/CameraSource.h"
#include "platform/kits/call/CallVideoSink.h"
#include "platform/ui/View.h"

#include <memory>
#include <mutex>

namespace kits::libav {
class VideoScaler;
}

namespace kitviews {

struct CapturePreset {
    int width = 0;
    int height = 0;
};

class CallVideoView : public ui::View, public kits::CallVideoSink {
public:
    static std::shared_ptr<CallVideoView> make(const gfx::Rect& frame);
    explicit CallVideoView(const gfx::Rect& frame);
    ~CallVideoView() override;

    void setCapturePreset(int width, int height);
    CapturePreset capturePreset() const { return preset_; }
    // Bi-planar 4:2:0 video-range frames of the preset's size.
    kits::CameraOutputSettings outputSettings() const;

    // --- kits::CallVideoSink ---
    void callVideoFrameArrived(const kits::CallVideoFrame& frame) override;

    // The last picture converted (main thread); null before the first frame.
    gfx::PictureRef currentPicture() const;
    // Frames taken and frames dropped for their strides or sizes.
    int framesShown() const;
    int framesRefused() const;

    void draw(gfx::Painter& painter, const gfx::Rect& rect) override;

private:
    CapturePreset preset_{352, 288};
    mutable std::mutex mutex_;
    std::unique_ptr<kits::libav::VideoScaler> scaler_;  // under the mutex
    gfx::PictureRef picture_;
    int shown_ = 0;
    int refused_ = 0;
    bool redrawPosted_ = false;
};

}  // namespace kitviews
