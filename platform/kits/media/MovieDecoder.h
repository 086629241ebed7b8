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

// The pixels of the largest movie picture decoded: the bound of the pictures gfx::Picture decodes.
inline constexpr std::int64_t kMaxMoviePicturePixels = 64LL * 1024 * 1024;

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
