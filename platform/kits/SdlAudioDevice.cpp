/*
 * Opens the default SDL capture or playback device in the voice codec's format and closes it
 * again. Each successful open holds one reference on SDL's audio subsystem and close() releases
 * it, so every nonzero device returned must be closed exactly once.
 */
#include "platform/kits/SdlAudioDevice.h"

#include "platform/foundation/Log.h"
#include "platform/kits/AmrCodec.h"

#include <SDL2/SDL.h>

namespace kits {

std::uint32_t SdlAudioDevice::open(Direction direction, Callback callback, void* userdata, const char* who) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        fnd::log("{}: no audio: {}", who, SDL_GetError());
        return 0;
    }
    SDL_AudioSpec want{};
    want.freq = AmrCodec::sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = AmrCodec::samplesPerFrame;
    want.callback = callback;
    want.userdata = userdata;
    SDL_AudioSpec have{};
    const bool capture = direction == Direction::capture;
    // The last argument of 0 allows no changes to the spec, so SDL converts to the wanted format
    // and `have` is not needed afterwards.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, capture ? 1 : 0, &want, &have, 0);
    if (device == 0) {
        fnd::log("{}: no {} device: {}", who, capture ? "capture" : "output", SDL_GetError());
        // Releases the reference taken above, so a failed open leaves the subsystem count as it
        // was.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    // Unpausing starts the callback on SDL's audio thread right away.
    SDL_PauseAudioDevice(device, 0);
    return device;
}

void SdlAudioDevice::close(std::uint32_t& device) {
    if (device == 0) return;
    SDL_CloseAudioDevice(device);
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace kits
