#pragma once
// Converts a movie into an MP4 file for sending: H.264 (MPEG-4 part 2 where libavcodec has no H.264
// encoder) and AAC, laid out to play while it downloads. The output lies beside the input, with the
// same base name and the extension "mp4"; an input that already has that very name gives
// "<name>-converted.mp4", so the input is never written over.
//
// The work runs on a worker thread; the completion runs once on the main loop with the output's
// path, or with nothing and the reason. The conversion writes a hidden file first and gives it the
// output's name only once complete, so a failed, cancelled or timed-out conversion leaves no
// partial output. The time limit counts on the steady clock from the call; cancel() ends a
// conversion under way, as does the exporter's end. Conversions run one after another.
//
// Each export's end is logged on the main loop, just before its completion runs, with one line of
// its final state: "completed.", "cancelled." or "failed, error:<the reason>." (a time limit
// reached is a failure that says so); "others." stands for any other state, which none reaches.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kits {

class MovieExporter {
public:
    using Completion =
        std::function<void(std::optional<std::filesystem::path> output, std::optional<std::string> error)>;

    MovieExporter();
    // Cancels what is under way; its completion still runs, with the error.
    ~MovieExporter();
    MovieExporter(const MovieExporter&) = delete;
    MovieExporter& operator=(const MovieExporter&) = delete;

    void exportToMp4(std::filesystem::path input, std::chrono::milliseconds timeLimit, Completion completion);
    void cancel();

    // Where the output of `input` goes.
    static std::filesystem::path outputPathFor(const std::filesystem::path& input);
    // The conversion itself, on the calling thread; `stop` is asked between frames.
    static std::optional<std::string> convert(const std::filesystem::path& input, const std::filesystem::path& output,
                                              const std::function<std::optional<std::string>()>& stop);

private:
    std::shared_ptr<std::atomic<bool>> cancelled_;
};

}  // namespace kits
