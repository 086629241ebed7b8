#pragma once
// The chat's device helper: voice recording (AMR-NB files in a folder of its own), playback of
// voice messages, and the proximity sensor that sends playback to the earpiece. One shared helper,
// as the chat screens share the device. Main thread only.

#include "platform/kits/AudioPlayer.h"
#include "platform/kits/AudioRecorder.h"
#include "platform/kits/ProximitySensor.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace zt {

class ChatDeviceHelper {
public:
    static ChatDeviceHelper& shared();

    // The recorder (SDL's microphone, files in the caches folder) and the player (SDL's output)
    // are made on first use; tests put scripted ones in place, null goes back to the default.
    kits::AudioRecorder& recorder();
    void setRecorder(std::shared_ptr<kits::AudioRecorder> recorder) { recorder_ = std::move(recorder); }
    kits::AudioPlayer& player();
    void setPlayer(std::shared_ptr<kits::AudioPlayer> player) { player_ = std::move(player); }

    int startRecordingWithFileName(const std::string& name);
    kits::RecordingResult stopRecording();
    void cancelCurrentRecording();

    // True when the file started; the completion runs once when it has played to its end.
    bool playAudioWithPath(const std::string& path, std::function<void(int error)> completion);
    void stopPlaying();
    bool isPlaying();

    void setProximitySensorEnabled(bool enabled);
    void setDelegate(std::weak_ptr<kits::ProximitySensorDelegate> delegate);
    std::shared_ptr<kits::ProximitySensorDelegate> delegate() const;

private:
    std::shared_ptr<kits::AudioRecorder> recorder_;
    std::shared_ptr<kits::AudioPlayer> player_;
};

}  // namespace zt
