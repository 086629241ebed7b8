#pragma once
// The SDL audio device behind the voice input and output: the default capture or playback device in
// the voice codec's format (16-bit mono samples at its rate, one codec frame per callback).

#include <cstdint>

namespace kits {

class SdlAudioDevice {
public:
    enum class Direction { capture, playback };
    using Callback = void (*)(void* userdata, unsigned char* stream, int length);

    // Opens and starts the device; 0 when there is no audio or no such device (logged under `who`).
    static std::uint32_t open(Direction direction, Callback callback, void* userdata, const char* who);
    // Closes an open device (waiting for its audio thread, so the callback is not called afterwards)
    // and sets `device` to 0; nothing for 0.
    static void close(std::uint32_t& device);
};

}  // namespace kits
