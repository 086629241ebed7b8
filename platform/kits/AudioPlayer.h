#pragma once
// Plays a voice file (the kit's AMR-NB, AmrCodec::openVoiceFile) through an audio output, one file at
// a time.
//
// play() reads and checks the whole file first (AmrCodec::openVoiceFile), so a file that cannot be
// read or decoded never starts; its frames are then decoded one at a time as the output pulls them,
// on the output's thread. Its completion runs exactly once on the main loop: when the sound has
// been played to its end (AudioError::none), or at once when it cannot start (unreadable,
// noDevice). stop(), and playing another file, end the current sound without its completion: who
// stops knows. Where the sound goes (earpiece or loudspeaker) follows AudioSession while it plays.
// Main thread only.

#include "platform/kits/AudioOutput.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace kits {

namespace AudioError {
inline constexpr int none = 0;
inline constexpr int unreadable = 1;  // missing, not AMR-NB, or longer than AmrCodec::maxSeconds
inline constexpr int noDevice = 2;
}  // namespace AudioError

class AudioPlayer : public std::enable_shared_from_this<AudioPlayer> {
public:
    using Completion = std::function<void(int error)>;

    // Null: SDL's output device.
    explicit AudioPlayer(std::shared_ptr<AudioOutput> output = nullptr);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // True when the sound started.
    bool play(const std::filesystem::path& file, Completion completion);
    bool playSamples(std::vector<std::int16_t> samples, Completion completion);
    void stop();

    bool isPlaying() const { return playing_ != nullptr; }
    const std::filesystem::path& playingFile() const { return file_; }

private:
    struct Sound;
    bool start(std::shared_ptr<Sound> sound);
    void finished(const std::shared_ptr<Sound>& sound);
    void fail(Completion completion, int error);

    std::shared_ptr<AudioOutput> output_;
    std::shared_ptr<Sound> playing_;
    std::filesystem::path file_;
};

}  // namespace kits
