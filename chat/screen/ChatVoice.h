#pragma once
// The chat screen's voice: recording a voice message through the device helper, playing one with
// the read manager keeping its model's play state, and the proximity sensor that sends playback to
// the earpiece while the phone is at the ear. The sensor is on only while a voice plays. Main thread.

#include "platform/kits/AudioRecorder.h"
#include "platform/kits/ProximitySensor.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kits {
class ImClient;
}

namespace zt {

class MessageModel;
class MessageReadManager;

class ChatVoice : public kits::ProximitySensorDelegate, public std::enable_shared_from_this<ChatVoice> {
public:
    ChatVoice(std::shared_ptr<MessageReadManager> readManager, std::shared_ptr<kits::ImClient> client);

    // The rows of voices that started or stopped playing, to be drawn again.
    std::function<void(const std::vector<std::shared_ptr<MessageModel>>& changed)> redraw;

    // Whether the microphone may be used: the answer the permission request has given by the time
    // it returns, yes while it has given none.
    static bool canRecord();
    // The voice file name of a recording started now: seconds since 1970, then a random number.
    static std::string recordingFileName(std::int64_t seconds, std::uint32_t random);
    // Starts a recording named after the time now; a failure is only logged.
    void startRecording();
    void cancelRecording();
    // The recorded file and its length, or the device helper's error (too short, never began).
    kits::RecordingResult finishRecording();

    bool isPlayingAudio() const { return isPlayingAudio_; }
    // Whether the device helper plays anything now.
    static bool isDevicePlaying();
    // Plays the model's voice from the file, or stops it when it was the one playing.
    void playOrStop(const std::shared_ptr<MessageModel>& model, const std::string& path);
    // Stops playing; the sensor goes off and stops reporting to anyone. Answers the model that was
    // playing, if any.
    std::shared_ptr<MessageModel> stop();

    // Near: the earpiece (play-and-record); away: the loudspeaker, and the sensor off when nothing plays.
    void proximitySensorChanged(bool isCloseToUser) override;

private:
    void finishPlaying();

    std::shared_ptr<MessageReadManager> readManager_;
    std::shared_ptr<kits::ImClient> client_;
    bool isPlayingAudio_ = false;
};

}  // namespace zt
