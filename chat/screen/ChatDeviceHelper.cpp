/*
 * Gives the chat one process-wide point for recording, playback and the proximity sensor. The
 * recorder and player are made on first use and then kept. The sensor settings go straight through
 * to the shared sensor, and the helper stores none of them.
 */
#include "chat/screen/ChatDeviceHelper.h"

#include "platform/foundation/Paths.h"

namespace zt {

ChatDeviceHelper& ChatDeviceHelper::shared() {
    // A function-local static: made at first call, with initialisation that is thread-safe in
    // C++11.
    static ChatDeviceHelper helper;
    return helper;
}

kits::AudioRecorder& ChatDeviceHelper::recorder() {
    // Recordings go under the caches folder in chat-voice.
    if (!recorder_) recorder_ = std::make_shared<kits::AudioRecorder>(fnd::Paths::caches() / "chat-voice");
    return *recorder_;
}

kits::AudioPlayer& ChatDeviceHelper::player() {
    if (!player_) player_ = std::make_shared<kits::AudioPlayer>();
    return *player_;
}

int ChatDeviceHelper::startRecordingWithFileName(const std::string& name) {
    return recorder().startRecordingWithFileName(name);
}

kits::RecordingResult ChatDeviceHelper::stopRecording() { return recorder().stopRecording(); }

void ChatDeviceHelper::cancelCurrentRecording() { recorder().cancelCurrentRecording(); }

bool ChatDeviceHelper::playAudioWithPath(const std::string& path, std::function<void(int error)> completion) {
    // An empty path returns false without creating the player.
    if (path.empty()) return false;
    return player().play(path, std::move(completion));
}

void ChatDeviceHelper::stopPlaying() {
    // Stopping or asking before any playback does not create the player.
    if (player_) player_->stop();
}

bool ChatDeviceHelper::isPlaying() { return player_ && player_->isPlaying(); }

void ChatDeviceHelper::setProximitySensorEnabled(bool enabled) { kits::ProximitySensor::shared().setEnabled(enabled); }

// The delegate is held only by the shared sensor, so it is the same delegate for every user of the
// helper.
void ChatDeviceHelper::setDelegate(std::weak_ptr<kits::ProximitySensorDelegate> delegate) {
    kits::ProximitySensor::shared().setDelegate(std::move(delegate));
}

std::shared_ptr<kits::ProximitySensorDelegate> ChatDeviceHelper::delegate() const {
    return kits::ProximitySensor::shared().delegate();
}

}  // namespace zt
