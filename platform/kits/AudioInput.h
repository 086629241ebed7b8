#pragma once
// Where recorded sound comes from: 8 kHz mono 16-bit samples handed to a sink.
//
// SdlAudioInput opens SDL's capture device (SDL converts from whatever the device offers); its sink
// runs on SDL's audio thread. Without a sound card, SDL_AUDIODRIVER=disk reads the raw samples of
// SDL_DISKAUDIOFILEIN instead. ScriptedAudioInput is the tests' microphone: they feed() samples.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>

namespace kits {

class AudioInput {
public:
    // May be called on another thread, never after stop() has returned.
    using Sink = std::function<void(std::span<const std::int16_t>)>;

    virtual ~AudioInput() = default;
    // False when no capture device opens; the sink is then never called.
    virtual bool start(Sink sink) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
};

class SdlAudioInput : public AudioInput {
public:
    ~SdlAudioInput() override;
    bool start(Sink sink) override;
    void stop() override;
    bool isRunning() const override { return device_ != 0; }

private:
    static void callback(void* self, unsigned char* stream, int length);

    std::uint32_t device_ = 0;
    Sink sink_;
};

class ScriptedAudioInput : public AudioInput {
public:
    bool start(Sink sink) override;
    void stop() override;
    bool isRunning() const override;

    // Hands samples to the sink as the device would; false (and nothing delivered) while stopped.
    bool feed(std::span<const std::int16_t> samples);

    bool startAnswer = true;
    int starts = 0;

private:
    mutable std::mutex mutex_;
    Sink sink_;
};

}  // namespace kits
