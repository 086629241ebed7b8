#include "platform/kits/AudioPlayer.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kits/AmrCodec.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <string_view>

namespace kits {

struct AudioPlayer::Sound {
    // Samples given whole, or a voice file's frames decoded one at a time as the output pulls them.
    // Only the source touches these once the sound has started (the audio thread).
    std::vector<std::int16_t> samples;
    std::size_t position = 0;  // into samples
    std::string file;          // the voice file's bytes, checked by AmrCodec::openVoiceFile
    std::size_t framesLeft = 0;
    std::size_t at = 0;        // where the next frame starts in the file
    std::unique_ptr<AmrCodec::FrameDecoder> decoder;

    std::atomic<bool> endReported{false};
    Completion completion;  // main thread

    // Fills `out` from the start; fewer samples than asked at the end.
    std::size_t fill(std::span<std::int16_t> out) {
        std::size_t written = 0;
        while (written < out.size()) {
            if (position == samples.size()) {
                if (!decoder || framesLeft == 0) break;
                // The file was checked whole: every frame's mode is known and the frame is complete.
                const std::size_t size = AmrCodec::frameSize((static_cast<unsigned char>(file[at]) >> 3) & 0x0f);
                samples.resize(AmrCodec::samplesPerFrame);
                decoder->decode(std::string_view(file).substr(at, size),
                                std::span<std::int16_t, AmrCodec::samplesPerFrame>(samples.data(), AmrCodec::samplesPerFrame));
                at += size;
                --framesLeft;
                position = 0;
            }
            const std::size_t n = std::min(out.size() - written, samples.size() - position);
            std::memcpy(out.data() + written, samples.data() + position, n * sizeof(std::int16_t));
            written += n;
            position += n;
        }
        return written;
    }
};

AudioPlayer::AudioPlayer(std::shared_ptr<AudioOutput> output)
    : output_(output ? std::move(output) : std::make_shared<SdlAudioOutput>()) {}

AudioPlayer::~AudioPlayer() { stop(); }

bool AudioPlayer::play(const std::filesystem::path& file, Completion completion) {
    stop();
    // Checked whole at the tap; decoded as it plays.
    auto voice = AmrCodec::openVoiceFile(file);
    if (!voice) {
        fail(std::move(completion), AudioError::unreadable);
        return false;
    }
    auto sound = std::make_shared<Sound>();
    sound->file = std::move(voice->bytes);
    sound->framesLeft = voice->frames;
    sound->at = sizeof(AmrCodec::magic) - 1;
    sound->decoder = std::make_unique<AmrCodec::FrameDecoder>();
    sound->completion = std::move(completion);
    const bool started = start(std::move(sound));
    if (started) file_ = file;
    return started;
}

bool AudioPlayer::playSamples(std::vector<std::int16_t> samples, Completion completion) {
    stop();
    auto sound = std::make_shared<Sound>();
    sound->samples = std::move(samples);
    sound->completion = std::move(completion);
    return start(std::move(sound));
}

bool AudioPlayer::start(std::shared_ptr<Sound> sound) {
    std::weak_ptr<AudioPlayer> weak = weak_from_this();
    // The source holds the sound, not the player: the audio thread never touches the player.
    auto source = [sound, weak](std::span<std::int16_t> out) -> std::size_t {
        const std::size_t n = sound->fill(out);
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
