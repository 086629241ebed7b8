#pragma once
// Writes a movie file: H.264 (libx264 through libavcodec; MPEG-4 part 2 where libavcodec has no
// H.264 encoder) and AAC sound, in an MP4 or QuickTime container, optionally laid out for playing
// while it downloads ("faststart": the index before the data). The converter and the camera
// stand-in share it; only the media .cpp files include it.

#include "platform/kits/media/Libav.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kits {

class MovieEncoder {
public:
    struct Config {
        std::filesystem::path path;
        std::string container = "mp4";  // "mp4" or "mov"
        int width = 0;                  // made even (H.264 in 4:2:0 wants it)
        int height = 0;
        double frameRate = 30;
        int sampleRate = 0;  // 0: no sound
        int channels = 1;
        bool faststart = true;
    };

    // Nothing, with `error` set, when the file or an encoder cannot be opened.
    static std::unique_ptr<MovieEncoder> open(const Config& config, std::string& error);
    ~MovieEncoder();
    MovieEncoder(const MovieEncoder&) = delete;
    MovieEncoder& operator=(const MovieEncoder&) = delete;

    // A picture of any size and pixel format, shown from `seconds`; a frame not later than the one
    // before is dropped.
    bool addVideoFrame(const AVFrame& frame, double seconds);
    // Interleaved samples at the configured rate and channel count, following the sound before.
    bool addAudio(std::span<const std::int16_t> samples);
    // Flushes the encoders and closes the file; false, with `error` set, when any write failed.
    bool finish(std::string& error);

    int width() const { return width_; }
    int height() const { return height_; }
    const char* videoCodecName() const;

private:
    MovieEncoder() = default;
    bool encode(AVCodecContext* codec, AVStream* stream, const AVFrame* frame);
    bool encodeAudioFrame(std::size_t frames);

    AVFormatContext* output_ = nullptr;
    bool headerWritten_ = false;
    libav::CodecPtr video_;
    libav::CodecPtr audio_;
    AVStream* videoStream_ = nullptr;
    AVStream* audioStream_ = nullptr;
    libav::FramePtr picture_;
    libav::FramePtr sound_;
    libav::PacketPtr packet_;
    libav::VideoScaler scaler_;
    std::vector<std::int16_t> pending_;  // interleaved samples not yet encoded
    std::int64_t lastVideoPts_ = -1;
    std::int64_t audioPts_ = 0;
    int width_ = 0;
    int height_ = 0;
    int channels_ = 1;
    bool failed_ = false;
    std::string error_;
};

}  // namespace kits
