#pragma once
// Records voice messages: samples from an audio input, kept as "<folder>/<name>.amr" (AMR-NB).
//
// A recording runs from startRecordingWithFileName() to stopRecording() or
// cancelCurrentRecording(). Its length is the time between start and stop on the steady clock, so
// a recording the user let go of too early is refused whatever the device delivered by then.
// stopRecording() refuses a recording shorter than minimumSeconds (RecordError::tooShort, with
// tooShortText) and a stop without a recording under way (notRecording); a refused or cancelled
// recording leaves no file. The name is the caller's, but only a plain file name is taken: the
// recorder never writes outside its folder. Main thread only.

#include "platform/kits/AudioInput.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kits {

namespace RecordError {
inline constexpr int none = 0;
inline constexpr int tooShort = 1;
inline constexpr int notRecording = 2;
inline constexpr int busy = 3;          // a recording is already under way
inline constexpr int noDevice = 4;
inline constexpr int badName = 5;
inline constexpr int writeFailed = 6;
}  // namespace RecordError

struct RecordingResult {
    int error = RecordError::none;
    std::string message;  // empty without an error
    std::filesystem::path path;
    int duration = 0;  // whole seconds
};

class AudioRecorder {
public:
    static constexpr double minimumSeconds = 1.0;
    static constexpr const char* tooShortText = "录音时间太短";

    // Null: SDL's capture device. The folder is made when the first recording is kept.
    explicit AudioRecorder(std::filesystem::path folder, std::shared_ptr<AudioInput> input = nullptr);
    ~AudioRecorder();
    AudioRecorder(const AudioRecorder&) = delete;
    AudioRecorder& operator=(const AudioRecorder&) = delete;

    // RecordError::none when the recording started.
    int startRecordingWithFileName(const std::string& name);
    RecordingResult stopRecording();
    void cancelCurrentRecording();

    bool isRecording() const { return recording_; }
    // Seconds since the recording started; 0 when none runs.
    double currentTime() const;
    const std::filesystem::path& folder() const { return folder_; }

    static const char* errorText(int error);

private:
    std::vector<std::int16_t> takeSamples();

    std::filesystem::path folder_;
    std::shared_ptr<AudioInput> input_;
    bool recording_ = false;
    std::string name_;
    double startedAt_ = 0;
    std::mutex mutex_;
    std::vector<std::int16_t> samples_;  // filled by the input's thread
};

}  // namespace kits
