/*
 * Routes captured samples to a sink. SdlAudioInput adapts SDL's capture callback, turning its byte
 * buffer into 16-bit samples. ScriptedAudioInput holds a sink under a mutex for tests to feed.
 * Each start refuses while a device or sink is already held.
 */
#include "platform/kits/AudioInput.h"

#include "platform/kits/SdlAudioDevice.h"

namespace kits {

SdlAudioInput::~SdlAudioInput() { stop(); }

bool SdlAudioInput::start(Sink sink) {
    if (device_ != 0) return false;
    // Set before the device opens so it is in place for the first callback; cleared again if
    // opening fails.
    sink_ = std::move(sink);
    device_ = SdlAudioDevice::open(SdlAudioDevice::Direction::capture, &SdlAudioInput::callback, this, "audio input");
    if (device_ == 0) sink_ = nullptr;
    return device_ != 0;
}

void SdlAudioInput::stop() {
    if (device_ == 0) return;
    SdlAudioDevice::close(device_);  // the sink is not called afterwards
    sink_ = nullptr;
}

void SdlAudioInput::callback(void* self, unsigned char* stream, int length) {
    auto* input = static_cast<SdlAudioInput*>(self);
    if (!input->sink_ || length <= 0) return;
    // length is in bytes: 320 bytes hand over 160 samples.
    input->sink_({reinterpret_cast<const std::int16_t*>(stream), static_cast<std::size_t>(length) / sizeof(std::int16_t)});
}

// --- ScriptedAudioInput ---

bool ScriptedAudioInput::start(Sink sink) {
    std::lock_guard lock(mutex_);
    // Counted on every call, including refused ones.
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
    // The sink runs with the mutex held, so stop() waits for a feed in progress.
    sink_(samples);
    return true;
}

}  // namespace kits
