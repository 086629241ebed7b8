/*
 * Records through an audio input whose thread appends samples to samples_ under mutex_, while the
 * main thread owns recording_, name_ and startedAt_. startRecordingWithFileName() checks the name
 * and opens the input. stopRecording() measures the steady-clock length, takes the samples through
 * takeSamples() (which stops the input first, then moves the buffer out under the lock), and
 * writes them as AMR-NB in one atomic write with mode 0600. cancelCurrentRecording() takes the
 * samples and drops them.
 */
#include "platform/kits/AudioRecorder.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/kits/AmrCodec.h"

#include <cmath>
#include <system_error>

namespace kits {

namespace {

// One path component that stays in the folder: no separator, no NUL, not hidden, not "." or "..".
bool isPlainFileName(const std::string& name) {
    // A leading dot catches hidden names and both "." and "..", so only the separator and NUL
    // checks remain.
    if (name.empty() || name.front() == '.') return false;
    return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

AudioRecorder::AudioRecorder(std::filesystem::path folder, std::shared_ptr<AudioInput> input)
    : folder_(std::move(folder)), input_(input ? std::move(input) : std::make_shared<SdlAudioInput>()) {}

AudioRecorder::~AudioRecorder() { cancelCurrentRecording(); }

const char* AudioRecorder::errorText(int error) {
    switch (error) {
        case RecordError::none: return "";
        case RecordError::tooShort: return tooShortText;
        case RecordError::notRecording: return "没有正在进行的录音";
        case RecordError::busy: return "正在录音";
        case RecordError::noDevice: return "无法打开麦克风";
        case RecordError::badName: return "录音文件名无效";
        case RecordError::writeFailed: return "录音保存失败";
    }
    return "";
}

int AudioRecorder::startRecordingWithFileName(const std::string& name) {
    // Busy is checked before the name, so a second start during a recording answers busy even for
    // a bad name.
    if (recording_) return RecordError::busy;
    if (!isPlainFileName(name)) {
        fnd::log("audio recorder: refused a file name that is not a plain name");
        return RecordError::badName;
    }
    {
        // After takeSamples() has moved the buffer out, its contents are unspecified; clearing it
        // makes it empty before the input can append.
        std::lock_guard lock(mutex_);
        samples_.clear();
    }
    const bool started = input_->start([this](std::span<const std::int16_t> samples) {
        std::lock_guard lock(mutex_);
        samples_.insert(samples_.end(), samples.begin(), samples.end());
    });
    if (!started) return RecordError::noDevice;
    recording_ = true;
    name_ = name;
    // Taken after the device opened, so the time spent opening it does not count toward the
    // length.
    startedAt_ = fnd::steadyNow();
    return RecordError::none;
}

double AudioRecorder::currentTime() const { return recording_ ? fnd::steadyNow() - startedAt_ : 0; }

std::vector<std::int16_t> AudioRecorder::takeSamples() {
    input_->stop();
    recording_ = false;
    std::lock_guard lock(mutex_);
    return std::move(samples_);
}

RecordingResult AudioRecorder::stopRecording() {
    RecordingResult result;
    if (!recording_) {
        result.error = RecordError::notRecording;
        result.message = errorText(result.error);
        return result;
    }
    // Measured before the input stops; 0.8 s, for example, is under minimumSeconds, so the samples
    // are taken and dropped and no file is written.
    const double length = currentTime();
    const std::vector<std::int16_t> samples = takeSamples();
    if (length < minimumSeconds) {
        result.error = RecordError::tooShort;
        result.message = errorText(result.error);
        return result;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const std::filesystem::path path = folder_ / (name_ + ".amr");
    // When create_directories set ec, the write is never tried.
    if (ec || !fnd::writeFileAtomically(path, AmrCodec::encode(samples), {.mode = 0600})) {
        result.error = RecordError::writeFailed;
        result.message = errorText(result.error);
        return result;
    }
    result.path = path;
    // Floored: 2.9 s reports 2.
    result.duration = static_cast<int>(std::floor(length));
    return result;
}

void AudioRecorder::cancelCurrentRecording() {
    if (!recording_) return;
    takeSamples();
}

}  // namespace kits
