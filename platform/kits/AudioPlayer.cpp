#include "platform/kits/AudioPlayer.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kits/AmrCodec.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace kits {

struct AudioPlayer::Sound {
    std::vector<std::int16_t> samples;
    std::atomic<std::size_t> position{0};  // advanced by the audio thread only
    std::atomic<bool> endReported{false};
    Completion completion;
};

AudioPlayer::AudioPlayer(std::shared_ptr<AudioOutput> output)
    : output_(output ? std::move(output) : std::make_shared<SdlAudioOutput>()) {}

AudioPlayer::~AudioPlayer() { stop(); }

bool AudioPlayer::play(const std::filesystem::path& file, Completion completion) {
    stop();
    auto samples = AmrCodec::readVoiceFile(file);
    if (!samples) {
        fail(std::move(completion), AudioError::unreadable);
        return false;
    }
    const bool started = playSamples(std::move(*samples), std::move(completion));
    if (started) file_ = file;
    return started;
}

bool AudioPlayer::playSamples(std::vector<std::int16_t> samples, Completion completion) {
    stop();
    auto sound = std::make_shared<Sound>();
    sound->samples = std::move(samples);
    sound->completion = std::move(completion);
    std::weak_ptr<AudioPlayer> weak = weak_from_this();
    // The source holds the sound, not the player: the audio thread never touches the player.
    auto source = [sound, weak](std::span<std::int16_t> out) -> std::size_t {
        const std::size_t at = sound->position.load();
        const std::size_t n = std::min(out.size(), sound->samples.size() - at);
        if (n > 0) std::memcpy(out.data(), sound->samples.data() + at, n * sizeof(std::int16_t));
        sound->position.store(at + n);
        if (n < out.size() && !sound->endReported.exchange(true)) {
            fnd::RunLoop::main().post([weak, sound] {
                if (auto self = weak.lock()) self->finished(sound);
            });
        }
        return n;
    };
    playing_ = sound;
    file_.clear();
    if (!output_->start(std::move(source))) {
        playing_.reset();
        fail(std::move(sound->completion), AudioError::noDevice);
        return false;
    }
    return true;
}

void AudioPlayer::stop() {
    if (!playing_) return;
    playing_.reset();
    file_.clear();
    output_->stop();
}

void AudioPlayer::finished(const std::shared_ptr<Sound>& sound) {
    // A sound stopped, or replaced, before its end was heard reports nothing.
    if (sound != playing_) return;
    playing_.reset();
    file_.clear();
    output_->stop();
    if (sound->completion) sound->completion(AudioError::none);
}

void AudioPlayer::fail(Completion completion, int error) {
    fnd::log("audio player: cannot play (error {})", error);
    if (!completion) return;
    fnd::RunLoop::main().post([completion = std::move(completion), error] { completion(error); });
}

}  // namespace kits
