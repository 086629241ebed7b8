/*
 * Carries out the chat screen's voice work on top of the shared device helper and the read
 * manager. Playing goes through playOrStop. It lets the read manager decide whether the tapped
 * model starts or stops, and the read manager reports which rows changed. The device's completion
 * later reaches finishPlaying through a weak reference, so a finished clip after this object is
 * gone is ignored. Every path that starts or ends playback updates isPlayingAudio_ and the
 * proximity sensor together, and proximitySensorChanged reads that flag to decide whether the
 * sensor may go off.
 */
#include "chat/screen/ChatVoice.h"

#include "chat/ChatStrings.h"
#include "chat/MessageReadManager.h"
#include "chat/screen/ChatDeviceHelper.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/kits/AudioSession.h"

#include <random>

namespace zt {

ChatVoice::ChatVoice(std::shared_ptr<MessageReadManager> readManager, std::shared_ptr<kits::ImClient> client)
    : readManager_(std::move(readManager)), client_(std::move(client)) {}

bool ChatVoice::canRecord() {
    bool granted = true;
    kits::AudioSession::shared().requestRecordPermission([&granted](bool answer) { granted = answer; });
    return granted;
}

// Truncates the seconds to 32 bits and keeps only the last five digits of the random number, with
// no padding: seconds 12 and random 1234567 give "12" + "34567" = "1234567", while random 42 gives
// "1242".
std::string ChatVoice::recordingFileName(std::int64_t seconds, std::uint32_t random) {
    return std::to_string(static_cast<std::int32_t>(seconds)) + std::to_string(random % 100000);
}

void ChatVoice::startRecording() {
    // Seeded once on the first call and shared by every later recording.
    static std::mt19937 random{std::random_device{}()};
    const auto name = recordingFileName(static_cast<std::int64_t>(fnd::now()), static_cast<std::uint32_t>(random()));
    if (ChatDeviceHelper::shared().startRecordingWithFileName(name) != kits::RecordError::none)
        fnd::log("{}", ChatStrings::localizedString("message.startRecordFail"));
}

void ChatVoice::cancelRecording() { ChatDeviceHelper::shared().cancelCurrentRecording(); }

kits::RecordingResult ChatVoice::finishRecording() { return ChatDeviceHelper::shared().stopRecording(); }

bool ChatVoice::isDevicePlaying() { return ChatDeviceHelper::shared().isPlaying(); }

void ChatVoice::playOrStop(const std::shared_ptr<MessageModel>& model, const std::string& path) {
    const std::weak_ptr<ChatVoice> weak = weak_from_this();
    auto& device = ChatDeviceHelper::shared();
    const bool starts = readManager_->prepareMessageAudioModelUpdateViewCompletion(
        model,
        [weak](const std::shared_ptr<MessageModel>& previous, const std::shared_ptr<MessageModel>& playing) {
            // Nothing started or stopped, so there is nothing to redraw.
            if (!previous && !playing) return;
            const auto self = weak.lock();
            if (!self || !self->redraw) return;
            std::vector<std::shared_ptr<MessageModel>> changed;
            if (previous) changed.push_back(previous);
            // A model that both stopped and started is listed once.
            if (playing && playing != previous) changed.push_back(playing);
            self->redraw(changed);
        },
        client_);
    // The read manager stopped the tapped voice instead of starting it, so the device is silenced
    // and the sensor turned off here.
    if (!starts) {
        device.stopPlaying();
        device.setProximitySensorEnabled(false);
        isPlayingAudio_ = false;
        return;
    }
    isPlayingAudio_ = true;
    device.setProximitySensorEnabled(true);
    // The completion comes when the clip ends; if playback cannot start at all, finishPlaying
    // undoes the flag and sensor set just above.
    const bool playing = device.playAudioWithPath(path, [weak](int) {
        if (const auto self = weak.lock()) self->finishPlaying();
    });
    if (!playing) finishPlaying();
}

void ChatVoice::finishPlaying() {
    const auto stopped = readManager_->stopMessageAudioModel();
    if (stopped && redraw) redraw({stopped});
    isPlayingAudio_ = false;
    ChatDeviceHelper::shared().setProximitySensorEnabled(false);
}

std::shared_ptr<MessageModel> ChatVoice::stop() {
    auto& device = ChatDeviceHelper::shared();
    device.stopPlaying();
    device.setProximitySensorEnabled(false);
    // Unlike finishPlaying, this also clears the device's delegate.
    device.setDelegate({});
    isPlayingAudio_ = false;
    const auto stopped = readManager_->stopMessageAudioModel();
    if (stopped && redraw) redraw({stopped});
    return stopped;
}

void ChatVoice::proximitySensorChanged(bool isCloseToUser) {
    auto& session = kits::AudioSession::shared();
    if (isCloseToUser) {
        session.setCategory(kits::AudioCategory::playAndRecord);
    } else {
        session.setCategory(kits::AudioCategory::playback);
        // Moving away while nothing plays is when the sensor may go off; near, it stays on.
        if (!isPlayingAudio_) ChatDeviceHelper::shared().setProximitySensorEnabled(false);
    }
    session.setActive(true);
}

}  // namespace zt
