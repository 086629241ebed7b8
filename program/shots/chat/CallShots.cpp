// The call screen in each of its states, presented over a plain screen at 375x667: an incoming
// call waiting, an outgoing one connecting, a voice call under way, a video call under way with
// the remote picture, the own camera and the statistics panel, and a call that failed.
#include "chat/call/CallViewController.h"
#include "program/fixture/Shot.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kits/AudioInput.h"
#include "platform/kits/AudioOutput.h"
#include "platform/kits/CameraSource.h"
#include "platform/kits/im/ImClient.h"
#include "platform/kitviews/CallVideoView.h"
#include "platform/ui/Application.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

std::shared_ptr<kits::CallManager> quietManager() {
    return kits::CallManager::create(kits::ImClient::shared(), {std::make_shared<kits::ScriptedAudioInput>(),
                                                                std::make_shared<kits::ScriptedAudioOutput>()});
}

kits::CallSessionRef session(int type) {
    auto s = std::make_shared<kits::CallSession>();
    s->sessionId = "shot";
    s->remoteUsername = "13800000001";
    s->type = type;
    s->status = kits::CallStatus::connecting;
    s->connectType = kits::CallConnectType::direct;
    return s;
}

std::shared_ptr<zt::CallViewController> present(fixture::ScreenFixture& f, const kits::CallSessionRef& s, bool incoming) {
    auto base = std::make_shared<ui::ViewController>();
    ui::setRootViewController(f.window(), base);
    auto screen = zt::CallViewController::initWithSessionIsIncoming(s, incoming, quietManager());
    base->presentViewController(screen, false);
    f.h().runUntilIdle();
    return screen;
}

void accept(fixture::ScreenFixture& f, zt::CallViewController& screen, const kits::CallSessionRef& s, double seconds) {
    s->status = kits::CallStatus::accepted;
    screen.callSessionStatusChanged(s, 0, std::nullopt);
    f.h().advance(seconds);
}

// A dim upright picture (288x352, planar 4:2:0) standing in for the other party's camera: a dark
// blue fall of light with a lighter round shape, so that the screen's white texts read over it.
void showRemotePicture(kitviews::CallVideoView& view) {
    const int w = 288, h = 352;
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(w) * h * 3 / 2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int dx = x - w / 2, dy = y - h / 2;
            const bool shape = dx * dx + dy * dy < 90 * 90;
            frame[y * w + x] = static_cast<std::uint8_t>((shape ? 120 : 40) + y / 8);
        }
    std::fill(frame.begin() + w * h, frame.begin() + w * h * 5 / 4, std::uint8_t{150});  // U: bluish
    std::fill(frame.begin() + w * h * 5 / 4, frame.end(), std::uint8_t{118});            // V
    const std::uint8_t* y = frame.data();
    view.callVideoFrameArrived({w, h, y, w, y + w * h, w / 2, y + w * h * 5 / 4, w / 2});
}

[[maybe_unused]] const bool waiting = fixture::addShot("chat-call-waiting", [](fixture::ScreenFixture& f) {
    present(f, session(kits::CallType::voice), true);
});

[[maybe_unused]] const bool connecting = fixture::addShot("chat-call-connecting", [](fixture::ScreenFixture& f) {
    present(f, session(kits::CallType::voice), false);
});

[[maybe_unused]] const bool talkingVoice = fixture::addShot("chat-call-talking-voice", [](fixture::ScreenFixture& f) {
    const auto s = session(kits::CallType::voice);
    auto screen = present(f, s, true);
    accept(f, *screen, s, 65);
});

[[maybe_unused]] const bool talkingVideo = fixture::addShot("chat-call-talking-video", [](fixture::ScreenFixture& f) {
    fnd::UserDefaults::standard().setBool(zt::CallViewController::showCallInfoKey, true);
    auto camera = std::make_shared<kits::ScriptedCameraSource>();
    kits::CameraSource::setFactory([camera](kits::CameraPosition) { return camera; });
    const auto s = session(kits::CallType::video);
    auto screen = present(f, s, false);
    kits::CameraSource::setFactory(nullptr);
    accept(f, *screen, s, 12);
    camera->push(352, 288, 384, 384, false, 7);
    showRemotePicture(*screen->openGLView());
    f.h().runUntilIdle();
});

[[maybe_unused]] const bool failed = fixture::addShot("chat-call-failed", [](fixture::ScreenFixture& f) {
    const auto s = session(kits::CallType::voice);
    auto screen = present(f, s, false);
    s->status = kits::CallStatus::ended;
    screen->callSessionStatusChanged(s, 0, kits::MessagingError{23, "对方已离开"});
    f.h().runUntilIdle();
});

}  // namespace
