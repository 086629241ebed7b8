#pragma once
// What a chat screen needs to send and play video messages, in the shape of its hooks: converting a
// picked movie into the MP4 that is sent, and playing a video file over a screen.
//
// convert2Mp4 converts off the main loop (MovieExporter) within kConversionTimeLimit and answers once
// on the main loop with the video to send ("video.mp4"), or with nothing when the movie could not
// be converted. The picked file is deleted afterwards only when it is the image picker's own
// temporary copy (ImagePickerController::isTemporaryMovie); a movie the user chose from elsewhere
// is never deleted. A deletion that fails is logged and the video goes all the same. The converted
// file is valid while `done` runs (the kit copies it into its attachment folder when the message is
// made); when it lies in the picker's folder it is deleted once `done` returns.

#include "platform/kits/im/ImMessage.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace ui {
class ViewController;
}

namespace kitviews {

class MovieMessages {
public:
    static constexpr std::chrono::milliseconds kConversionTimeLimit{std::chrono::minutes(2)};
    static constexpr const char* kVideoDisplayName = "video.mp4";

    using Converted = std::function<void(std::optional<kits::ImVideo> video)>;
    static void convert2Mp4(const std::filesystem::path& movie, Converted done);

    // Presents the movie player screen for the file over `screen`, animated.
    static void playVideoWithVideoPath(ui::ViewController& screen, const std::string& path);
};

}  // namespace kitviews
