/*
 * Runs MP4 conversions one at a time on a single serial worker queue and reports each result on
 * the main run loop. exportToMp4 sets a steady-clock deadline and captures the exporter's current
 * cancel flag. The worker then calls convert with a stop callback that checks that flag and the
 * deadline before any work and before each frame. convert sizes a MovieEncoder from the input's
 * video and audio, feeds it decoded frames and writes a hidden ".part" sibling, which is renamed
 * to the output only after the encoder finishes. Each failure path removes that file.
 */
#include "platform/kits/media/MovieExporter.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SerialQueue.h"
#include "platform/kits/media/Libav.h"
#include "platform/kits/media/LibavLoader.h"
#include "platform/kits/media/MovieEncoder.h"

#include <algorithm>
#include <system_error>

namespace kits {

namespace {

// A function-local static, so every exporter shares the one queue and conversions never overlap.
fnd::SerialQueue& exportQueue() {
    static fnd::SerialQueue queue("movie export");
    return queue;
}

// The rates AAC is defined for; any other is resampled to 44.1 kHz.
int aacRateFor(int rate) {
    static const int rates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000};
    // For example, 48000 stays 48000, while 37800 is not in the list and becomes 44100.
    return std::find(std::begin(rates), std::end(rates), rate) != std::end(rates) ? rate : 44100;
}

enum class ExportStatus { completed, cancelled, failed };

void logOutcome(ExportStatus status, const std::optional<std::string>& error) {
    switch (status) {
    case ExportStatus::completed:
        fnd::log("completed.");
        return;
    case ExportStatus::cancelled:
        fnd::log("cancelled.");
        return;
    case ExportStatus::failed:
        fnd::log("failed, error:{}.", error.value_or(""));
        return;
    }
    // Reached only when status holds a value that is none of the three enumerators.
    fnd::log("others.");
}

}  // namespace

MovieExporter::MovieExporter() : cancelled_(std::make_shared<std::atomic<bool>>(false)) {}

// The worker keeps its own copy of the flag's shared_ptr, so setting it here still stops a
// conversion under way after the exporter is gone.
MovieExporter::~MovieExporter() { cancelled_->store(true); }

void MovieExporter::cancel() {
    cancelled_->store(true);
    // Exports already queued or running hold the flag just set and stop. Exports started after
    // this get a fresh, unset flag, so one cancel never reaches them.
    cancelled_ = std::make_shared<std::atomic<bool>>(false);
}

std::filesystem::path MovieExporter::outputPathFor(const std::filesystem::path& input) {
    auto output = input;
    output.replace_extension("mp4");
    // For example, "a/clip.mov" becomes "a/clip.mp4". For "a/clip.mp4", replace_extension changes
    // nothing, so the output is "a/clip-converted.mp4".
    if (output == input) output.replace_filename(input.stem().string() + "-converted.mp4");
    return output;
}

void MovieExporter::exportToMp4(std::filesystem::path input, std::chrono::milliseconds timeLimit, Completion completion) {
    // Counted from this call, so time spent waiting in the queue behind other exports counts
    // against the limit too.
    const double deadline = fnd::steadyNow() + std::chrono::duration<double>(timeLimit).count();
    // cancelled_ is captured by value, which ties this export to the flag current now rather than
    // to one that cancel() swaps in later.
    exportQueue().async([input = std::move(input), deadline, cancelled = cancelled_, completion = std::move(completion)] {
        const auto output = outputPathFor(input);
        // stop returns only a message, so this records which of its two reasons ended the
        // conversion.
        bool stoppedByCancel = false;
        const auto error = convert(input, output, [&]() -> std::optional<std::string> {
            if (cancelled->load()) {
                stoppedByCancel = true;
                return "the conversion was cancelled";
            }
            // Reaching the limit ends the export as a failure that says so.
            if (fnd::steadyNow() >= deadline) return "the conversion took longer than its time limit";
            return std::nullopt;
        });
        // The cancel check runs before the deadline check, so an export that is both cancelled and
        // late reports as cancelled.
        const auto status = !error ? ExportStatus::completed : stoppedByCancel ? ExportStatus::cancelled : ExportStatus::failed;
        fnd::RunLoop::main().post([output, error, status, completion] {
            logOutcome(status, error);
            if (!completion) return;
            if (error)
                completion(std::nullopt, error);
            else
                completion(output, std::nullopt);
        });
    });
}

std::optional<std::string> MovieExporter::convert(const std::filesystem::path& input, const std::filesystem::path& output,
                                                  const std::function<std::optional<std::string>()>& stop) {
    // A stop before the worker reached this export returns at once, before any library is loaded
    // or any file touched.
    if (auto stopped = stop()) return stopped;
    if (!mediaAvailable()) return "the media libraries cannot be loaded";
    std::string error;
    auto in = libav::openInput(input, true, true, error);
    if (!in) return error;

    // For example, an output of "/d/clip.mp4" gives "/d/.clip.mp4.part" in the same directory.
    const auto partial = output.parent_path() / ("." + output.filename().string() + ".part");
    std::error_code ignored;
    // Every failure after the encoder may have created the part file goes through here, which
    // removes that file. A remove error, such as the file not existing, is ignored.
    const auto fail = [&](std::string why) {
        std::filesystem::remove(partial, ignored);
        return std::optional<std::string>(std::move(why));
    };

    MovieEncoder::Config config;
    config.path = partial;
    config.width = in->video.decoder->width;
    config.height = in->video.decoder->height;
    // avg_frame_rate is preferred and r_frame_rate is the fallback. When neither has a positive
    // numerator and denominator, config.frameRate keeps its default.
    const AVRational rate = in->video.stream->avg_frame_rate.num > 0 ? in->video.stream->avg_frame_rate
                                                                      : in->video.stream->r_frame_rate;
    if (rate.num > 0 && rate.den > 0) config.frameRate = av_q2d(rate);
    if (in->audio.decoder) {
        config.sampleRate = aacRateFor(in->audio.decoder->sample_rate);
        // For example, 6 channels become 2 and 0 becomes 1.
        config.channels = std::clamp(in->audio.decoder->ch_layout.nb_channels, 1, 2);
    }
    auto encoder = MovieEncoder::open(config, error);
    if (!encoder) return fail(error);

    libav::FrameReader reader(*in);
    // Audio frames are converted only when config.sampleRate is positive, which happens only after
    // the audio decoder branch above sets it.
    libav::AudioConverter sound(config.sampleRate, config.channels);
    libav::FramePtr frame(av_frame_alloc());
    std::vector<std::int16_t> samples;
    libav::FrameReader::Kind kind;
    int pictures = 0;
    while (reader.next(frame.get(), kind)) {
        // Asked once per frame. A stop at this point discards the part file.
        if (auto stopped = stop()) return fail(*stopped);
        bool written = true;
        if (kind == libav::FrameReader::Kind::video) {
            written = encoder->addVideoFrame(*frame, in->secondsOf(*frame, in->video));
            ++pictures;
        } else if (config.sampleRate > 0) {
            samples.clear();
            if (sound.convert(*frame, samples)) written = encoder->addAudio(samples);
        }
        // The one allocated frame is reused, so each frame's buffers are released before the next
        // read.
        av_frame_unref(frame.get());
        // A failed write only stops the reading. The frames written so far still go through finish
        // and the rename below.
        if (!written) break;
    }
    if (pictures == 0) {
        // The encoder is released before fail removes the file it writes.
        encoder.reset();
        return fail("the movie holds no picture that decodes");
    }
    const bool finished = encoder->finish(error);
    encoder.reset();
    if (!finished) return fail(error);
    // Asked again after finishing, so a cancel or deadline that arrives while the encoder finishes
    // still discards the result.
    if (auto stopped = stop()) return fail(*stopped);
    std::error_code renamed;
    std::filesystem::rename(partial, output, renamed);
    // The part file is removed, and the rename error's message is included in the reason.
    if (renamed) return fail("the converted movie cannot be put in place: " + renamed.message());
    return std::nullopt;
}

}  // namespace kits
