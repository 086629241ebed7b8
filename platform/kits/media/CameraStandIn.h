#pragma once
// The desktop has no camera: what it "records" is a made-up movie, a square crossing a coloured
// picture with the seconds counted in bars, and a steady tone. The container follows the file's
// extension (".mov" QuickTime, anything else MP4); the picture is H.264 (or MPEG-4) and the sound AAC.

#include <filesystem>
#include <optional>
#include <string>

namespace kits {

class CameraStandIn {
public:
    struct MovieSpec {
        int width = 320;
        int height = 240;
        double seconds = 3;
        double frameRate = 15;
        int sampleRate = 44100;  // 0: a silent movie
        double toneHz = 440;
    };

    // Nothing when the movie was written; else the reason (no partial file is left).
    static std::optional<std::string> recordMovie(const std::filesystem::path& output, const MovieSpec& spec);
    static std::optional<std::string> recordMovie(const std::filesystem::path& output) {
        return recordMovie(output, MovieSpec{});
    }
};

}  // namespace kits
