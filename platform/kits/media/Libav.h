#pragma once
// What the movie classes share of libavformat and libavcodec: owners of their objects, their error
// texts, opening a movie file with a decoder for its video and sound, and reading decoded frames in
// file order. Only the media .cpp files include it; no other header names a libav type.
//
// A movie path is always opened through the "file:" protocol with only that protocol allowed, so a
// name such as "http:..." or "concat:..." is a file name and a movie cannot make libav open others.
// A movie that came from someone else is opened only as the container family the program writes
// (QuickTime / MP4), whatever its bytes look like. No decoder makes a picture of more than
// kMaxMoviePicturePixels.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kits::libav {

struct InputCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecFreer {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScalerFreer {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct ResamplerFreer {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
using InputPtr = std::unique_ptr<AVFormatContext, InputCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerFreer>;
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerFreer>;

std::string errorText(int code);
// libav's own log lines stay out of ours: what fails is reported with its reason by the caller.
void quietLogs();
// The path as libav must be given it: through the file protocol, whatever the name looks like.
std::string fileURL(const std::filesystem::path& path);

struct DecodedStream {
    AVStream* stream = nullptr;
    CodecPtr decoder;
    bool finished = false;  // the decoder has given its last frame
};

// An open movie with a decoder for its best video stream and, when asked, its best sound stream.
struct Input {
    InputPtr format;
    DecodedStream video;
    DecodedStream audio;

    // Seconds of the frame's time stamp from the start of its stream (0 without one).
    double secondsOf(const AVFrame& frame, const DecodedStream& from) const;
    // The whole movie's length in seconds (0 when unknown).
    double duration() const;
};

// Which containers a file may be read as: any libav reads (a movie the user picked), or only the
// QuickTime / MP4 family the program writes (a movie from a message).
enum class Containers { any, written };

// Nothing, with `error` set, when the file cannot be opened, holds no stream that was asked for, or
// its pictures are larger than the bound.
std::optional<Input> openInput(const std::filesystem::path& path, bool video, bool audio, std::string& error,
                               Containers containers = Containers::any);

// Decoded frames of both streams in the order of the file. A packet that does not decode is
// skipped (a damaged stretch of a movie loses frames, not the movie).
class FrameReader {
public:
    enum class Kind { video, audio };

    explicit FrameReader(Input& input);
    // The next frame into `frame`; false at the end.
    bool next(AVFrame* frame, Kind& kind);

private:
    Input& input_;
    PacketPtr packet_;
    bool draining_ = false;
};

// Turns picture frames into one pixel format and size, keeping its conversion while frames agree.
class VideoScaler {
public:
    // Converts into `out`, whose format, width and height are set and whose buffers are allocated.
    bool scale(const AVFrame& in, AVFrame& out);

private:
    ScalerPtr context_;
    int inWidth_ = 0, inHeight_ = 0, inFormat_ = -1, outWidth_ = 0, outHeight_ = 0, outFormat_ = -1;
};

// Turns sound frames into interleaved 16-bit samples at one rate and channel count.
class AudioConverter {
public:
    AudioConverter(int sampleRate, int channels) : rate_(sampleRate), channels_(channels) {}
    ~AudioConverter();
    AudioConverter(const AudioConverter&) = delete;
    AudioConverter& operator=(const AudioConverter&) = delete;
    // Appends the converted samples of the frame, `out` growing to at most `limit` samples (what
    // does not fit is dropped); false when it cannot be converted.
    bool convert(const AVFrame& in, std::vector<std::int16_t>& out, std::size_t limit = SIZE_MAX);

private:
    ResamplerPtr context_;
    int rate_;
    int channels_;
    int inRate_ = 0, inFormat_ = -1;
    AVChannelLayout inLayout_{};
};

}  // namespace kits::libav
