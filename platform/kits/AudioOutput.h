#pragma once
// Where played sound goes: the output pulls 8 kHz mono 16-bit samples from a source.
//
// SdlAudioOutput opens SDL's output device (SDL converts to what the device takes); the source runs
// on SDL's audio thread. Without a sound card, SDL_AUDIODRIVER=disk writes what is played to
// SDL_DISKAUDIOFILE, and SDL_AUDIODRIVER=dummy drops it. ScriptedAudioOutput is the tests' speaker:
// they pull() samples when they choose, and it keeps what it played and on which route.

#include "platform/kits/AudioSession.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

namespace kits {

class AudioOutput {
public:
    // Fills the span from the start and answers how many samples it wrote; fewer than asked means
    // the sound has ended. May be called on another thread, never after stop() has returned.
    using Source = std::function<std::size_t(std::span<std::int16_t>)>;

    virtual ~AudioOutput() = default;
    // False when no output device opens; the source is then never called.
    virtual bool start(Source source) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
};

class SdlAudioOutput : public AudioOutput {
public:
    ~SdlAudioOutput() override;
    bool start(Source source) override;
    void stop() override;
    bool isRunning() const override { return device_ != 0; }

private:
    static void callback(void* self, unsigned char* stream, int length);

    std::uint32_t device_ = 0;
    Source source_;
    bool ended_ = false;  // audio thread only
};

class ScriptedAudioOutput : public AudioOutput {
public:
    bool start(Source source) override;
    void stop() override;
    bool isRunning() const override;

    // Pulls up to `count` samples as the device would; answers how many came (0 while stopped).
    std::size_t pull(std::size_t count);

    struct Played {
        AudioRoute route;
        std::vector<std::int16_t> samples;
    };
    // Every pull that brought samples, with the session's route at that moment.
    std::vector<Played> played() const;
    std::vector<std::int16_t> allSamples() const;

    bool startAnswer = true;

private:
    mutable std::mutex mutex_;
    Source source_;
    std::vector<Played> played_;
};

}  // namespace kits
