#pragma once
// Reads a movie file for showing it: its pictures as frames for the painter and its sound as
// interleaved 16-bit samples (8 kHz mono unless asked otherwise, what AudioOutput plays), each with
// its time in seconds from the start, in the order of the file. Any thread; one thread at a time.
//
// The movies it reads may come from another user of the chat: only the QuickTime / MP4 family the
// program writes is opened, a picture of more than kMaxMoviePicturePixels is refused, and nothing is
// opened where the media libraries cannot be loaded.

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Picture.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kits {

// The pixels of the largest movie picture decoded: 4096 x 4096. Movies come from the camera and are
// written again at its size, and none is larger than 4K UHD (3840 x 2160, under 8 Mi pixels).
inline constexpr std::int64_t kMaxMoviePicturePixels = 4096LL * 4096;

struct MovieInfo {
    gfx::Size size;         // pixels of a picture; zero without pictures
    double duration = 0;    // seconds; 0 when the file does not say
    double frameRate = 0;   // pictures a second as the file states it; 0 when it does not
    bool hasVideo = false;
    bool hasAudio = false;
};

class MovieDecoder {
public:
    struct Options {
        bool video = true;
        bool audio = true;
        int sampleRate = 8000;
        int channels = 1;
    };
    struct VideoFrame {
        double time = 0;
        gfx::PictureRef picture;  // scale 1, opaque
    };
    struct AudioChunk {
        double time = 0;
        std::vector<std::int16_t> samples;
    };
    using Item = std::variant<VideoFrame, AudioChunk>;
    // A picture decoded but not drawn yet. Drawing is most of what a large picture costs, so a player
    // that finds a picture late drops it undrawn. Holds the decoder's frame until it goes.
    class DecodedPicture {
    public:
        double time() const { return time_; }

    private:
        friend class MovieDecoder;
        struct Frame;
        std::shared_ptr<Frame> frame_;
        double time_ = 0;
    };

    // Nothing, with `error` set when given, when the file is not a movie that can be decoded (or
    // holds none of the streams asked for).
    static std::unique_ptr<MovieDecoder> open(const std::filesystem::path& path, Options options,
                                              std::string* error = nullptr);
    static std::unique_ptr<MovieDecoder> open(const std::filesystem::path& path, std::string* error = nullptr) {
        return open(path, Options{}, error);
    }
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    const MovieInfo& info() const { return info_; }

    // The next picture or stretch of sound; nothing at the end.
    std::optional<Item> next();
    // The next picture, passing over sound; nothing at the end.
    std::optional<VideoFrame> nextVideoFrame();
    // The next picture, passing over sound, decoded but not drawn; nothing at the end.
    std::optional<DecodedPicture> decodePicture();
    // Nothing when the picture cannot be drawn. Drawn within `box` pixels when one is given (see
    // sizeWithin), in the same conversion that turns the decoder's pixels into the painter's: a
    // picture as large as the bound is never drawn whole only to be made small on the main thread.
    gfx::PictureRef draw(const DecodedPicture& picture, gfx::Size box = {});
    // The size of a picture of `size` pixels fitted into `box` pixels, its aspect kept, never
    // larger than itself and at least a pixel each way; `size` itself when the box is empty.
    static gfx::Size sizeWithin(gfx::Size size, gfx::Size box);
    // The sound from here to the end, or to `maxSamples` samples (the rest is not decoded); `stop`,
    // when given, is asked between frames and ends the reading early when it answers true.
    std::vector<std::int16_t> readAllAudio(std::size_t maxSamples = SIZE_MAX, const std::function<bool()>& stop = {});

private:
    struct Impl;
    explicit MovieDecoder(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
    MovieInfo info_;
};

}  // namespace kits
