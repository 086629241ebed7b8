/*
 * Pulls samples for playback from a source. SdlAudioOutput asks it to fill SDL's playback buffer
 * and pads the rest with silence. ScriptedAudioOutput lets tests pull chunks on demand and records
 * each chunk with the session's output route at that moment. Both refuse start while already
 * holding a source.
 */
#include "platform/kits/AudioOutput.h"

#include "platform/kits/SdlAudioDevice.h"

#include <cstring>

namespace kits {

SdlAudioOutput::~SdlAudioOutput() { stop(); }

bool SdlAudioOutput::start(Source source) {
    if (device_ != 0) return false;
    source_ = std::move(source);
    // Cleared so the new source is asked for samples; once ended_ is set, the callback stops
    // calling the source.
    ended_ = false;
    device_ = SdlAudioDevice::open(SdlAudioDevice::Direction::playback, &SdlAudioOutput::callback, this, "audio output");
    if (device_ == 0) source_ = nullptr;
    return device_ != 0;
}

void SdlAudioOutput::stop() {
    if (device_ == 0) return;
    SdlAudioDevice::close(device_);  // the source is not called afterwards
    source_ = nullptr;
}

void SdlAudioOutput::callback(void* self, unsigned char* stream, int length) {
    auto* output = static_cast<SdlAudioOutput*>(self);
    const std::size_t count = static_cast<std::size_t>(length) / sizeof(std::int16_t);
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    std::size_t written = 0;
    if (!output->ended_ && output->source_) {
        // The source reports how many of count samples it wrote, and fewer marks the end. Example:
        // 640 bytes is 320 samples; if 200 are written, ended_ is set and the other 120 become
        // silence.
        written = output->source_({samples, count});
        if (written < count) output->ended_ = true;
    }
    // With no source, or after the end, written stays 0 and the whole buffer is silenced.
    std::memset(samples + written, 0, (count - written) * sizeof(std::int16_t));
}

// --- ScriptedAudioOutput ---

bool ScriptedAudioOutput::start(Source source) {
    std::lock_guard lock(mutex_);
    if (!startAnswer || source_) return false;
    source_ = std::move(source);
    return true;
}

void ScriptedAudioOutput::stop() {
    std::lock_guard lock(mutex_);
    source_ = nullptr;
}

bool ScriptedAudioOutput::isRunning() const {
    std::lock_guard lock(mutex_);
    return static_cast<bool>(source_);
}

std::size_t ScriptedAudioOutput::pull(std::size_t count) {
    std::lock_guard lock(mutex_);
    if (!source_) return 0;
    // Zero-filled scratch space the source writes into; only the first `got` samples are kept.
    std::vector<std::int16_t> buffer(count);
    const std::size_t got = source_(buffer);
    // An empty pull records nothing.
    if (got == 0) return 0;
    buffer.resize(got);
    played_.push_back({AudioSession::shared().outputRoute(), std::move(buffer)});
    return got;
}

std::vector<ScriptedAudioOutput::Played> ScriptedAudioOutput::played() const {
    std::lock_guard lock(mutex_);
    // Returned by copy, so the caller reads it outside the lock.
    return played_;
}

std::vector<std::int16_t> ScriptedAudioOutput::allSamples() const {
    std::lock_guard lock(mutex_);
    std::vector<std::int16_t> all;
    for (const auto& p : played_) all.insert(all.end(), p.samples.begin(), p.samples.end());
    return all;
}

}  // namespace kits
