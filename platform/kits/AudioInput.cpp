#include "platform/kits/AudioInput.h"

#include "platform/foundation/Log.h"
#include "platform/kits/AmrCodec.h"

#include <SDL2/SDL.h>

namespace kits {

SdlAudioInput::~SdlAudioInput() { stop(); }

bool SdlAudioInput::start(Sink sink) {
    if (device_ != 0) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        fnd::log("audio input: no audio: {}", SDL_GetError());
        return false;
    }
    sink_ = std::move(sink);
    SDL_AudioSpec want{};
    want.freq = AmrCodec::sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = AmrCodec::samplesPerFrame;
    want.callback = &SdlAudioInput::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (device_ == 0) {
        fnd::log("audio input: no capture device: {}", SDL_GetError());
        sink_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioInput::stop() {
    if (device_ == 0) return;
    // Closing waits for the audio thread, so the sink is not called afterwards.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    sink_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioInput::callback(void* self, unsigned char* stream, int length) {
    auto* input = static_cast<SdlAudioInput*>(self);
    if (!input->sink_ || length <= 0) return;
    input->sink_({reinterpret_cast<const std::int16_t*>(stream), static_cast<std::size_t>(length) / sizeof(std::int16_t)});
}

// --- ScriptedAudioInput ---

bool ScriptedAudioInput::start(Sink sink) {
    std::lock_guard lock(mutex_);
    ++starts;
    if (!startAnswer || sink_) return false;
    sink_ = std::move(sink);
    return true;
}

void ScriptedAudioInput::stop() {
    std::lock_guard lock(mutex_);
    sink_ = nullptr;
}

bool ScriptedAudioInput::isRunning() const {
    std::lock_guard lock(mutex_);
    return static_cast<bool>(sink_);
}

bool ScriptedAudioInput::feed(std::span<const std::int16_t> samples) {
    std::lock_guard lock(mutex_);
    if (!sink_) return false;
    sink_(samples);
    return true;
}

}  // namespace kits
