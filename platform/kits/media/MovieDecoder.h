#pragma once
// Reads a movie file for showing it: its pictures as frames for the painter and its sound as
// interleaved 16-bit samples (8 kHz mono unless asked otherwise, what AudioOutput plays), each with
// its time in seconds from the start, in the order of the file. Any thread; one thread at a time.

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Picture.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kits {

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
    // All the sound from here to the end.
    std::vector<std::int16_t> readAllAudio();

private:
    struct Impl;
    explicit MovieDecoder(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
    MovieInfo info_;
};

}  // namespace kits
