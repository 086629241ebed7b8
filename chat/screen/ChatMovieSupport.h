#pragma once
// Where the chat screen meets movies and calls, which other parts of the program provide: the one
// seam through which a picked movie is converted and sent, a video message is played, and a call
// is started. The screen fills them with the movie messages of the kit's views and the shared call
// service; a test may replace them. A hook emptied makes a movie unsupported (a hint, nothing is
// sent, nothing plays) and a call request start nothing.

#include "platform/kits/im/ImMessage.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class ViewController;
}

namespace zt {

struct ChatMovieSupport {
    // The converted movie (an mp4 file to send as "video.mp4"), or nothing when it could not be
    // converted. Called once, on the main thread.
    using Converted = std::function<void(std::optional<kits::ImVideo> video)>;

    // Converts the picked movie (the picked file is the converter's to remove).
    std::function<void(const std::filesystem::path& movie, Converted done)> convert2Mp4;
    // Plays the video file over the screen.
    std::function<void(ui::ViewController& screen, const std::string& path)> playVideoWithVideoPath;

    bool supportsMovies() const { return static_cast<bool>(convert2Mp4); }
};

// Starts a call to the chatter: type 0 voice, 1 video. Empty: nothing happens.
using ChatStartCall = std::function<void(const std::string& chatter, int type)>;

}  // namespace zt
