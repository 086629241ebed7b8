// The call service's display view with a remote picture: the camera stand-in's test picture,
// upright (288x352), sent through the call's video codec and shown as the other side would see it.
#include "platform/kits/CameraSource.h"
#include "platform/kits/call/CallVideoChannel.h"
#include "platform/kitviews/CallVideoView.h"
#include "platform/shell/shots/Shots.h"

#include <vector>

namespace shell::shots {
namespace {

// The camera's bi-planar frame as planar 4:2:0 (the form the call service takes).
std::vector<std::uint8_t> planar(kits::CameraPixelBuffer& buffer) {
    const int w = buffer.width(), h = buffer.height();
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w * h * 3 / 2));
    if (!buffer.lock()) return out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out[static_cast<std::size_t>(y * w + x)] = buffer.yPlane()[y * buffer.yStride() + x];
    const std::size_t u = static_cast<std::size_t>(w * h), v = u + u / 4;
    for (int y = 0; y < h / 2; ++y)
        for (int x = 0; x < w / 2; ++x) {
            out[u + static_cast<std::size_t>(y * w / 2 + x)] = buffer.uvPlane()[y * buffer.uvStride() + 2 * x];
            out[v + static_cast<std::size_t>(y * w / 2 + x)] = buffer.uvPlane()[y * buffer.uvStride() + 2 * x + 1];
        }
    buffer.unlock();
    return out;
}

void buildCallVideo(Headless& h) {
    auto view = kitviews::CallVideoView::make({0, 0, 375, 667});
    view->setCapturePreset(352, 288);
    kits::CameraPixelBuffer camera(288, 352, 320, 320);
    kits::SyntheticCameraSource::paintFrame(camera, 12);
    const auto picture = planar(camera);
    kits::CallVideoChannel sender, receiver;
    sender.encode(picture.data(), picture.size(), 288, 352,
                  [&](std::span<const std::uint8_t> packet) { receiver.receive(packet, view.get()); });
    h.setRootView(view);
    h.runUntilIdle();
}

[[maybe_unused]] const bool registered = add("kit-call-video", buildCallVideo);

}  // namespace
}  // namespace shell::shots
