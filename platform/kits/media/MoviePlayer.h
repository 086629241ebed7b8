#pragma once
// Plays a movie file: its pictures one after another on the process clock (a timer on the main loop,
// so tests move a manual clock and see the pictures change) and its sound through an AudioOutput
// (SDL's device unless another is given). The screen that shows it is MoviePlayerViewController;
// this is the playing without the drawing. Main thread only.
//
// prepareToPlay() opens the file and shows its first picture; a file that is not a playable movie
// fails there, with the reason in error(), as does every movie where the media libraries cannot be
// loaded. It also starts decoding the sound (8 kHz mono, what the output plays, at most
// maxSoundSeconds of it) on a worker thread: until the sound has come back on the main loop the
// movie plays silently, and the sound then joins where the movie stands. The pictures are decoded as
// they fall due. At the end the player stops on the last picture in the ended state; play() then
// starts again from the beginning. A movie plays silently where no sound device opens.

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Picture.h"
#include "platform/kits/AudioOutput.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fnd {
class Timer;
}

namespace kits {

class MovieDecoder;

enum class MoviePlaybackState { stopped, playing, paused, ended };
enum class MovieSourceType { unknown, file, streaming };

class MoviePlayer : public std::enable_shared_from_this<MoviePlayer> {
public:
    // The longest sound decoded. A genuine movie is at most the relay's 10 MB attachment, which holds
    // some 22 minutes of the AAC sound the program writes (64 kbit/s) even without pictures.
    static constexpr int maxSoundSeconds = 30 * 60;

    // Null output: SDL's device.
    static std::shared_ptr<MoviePlayer> create(std::filesystem::path path, std::shared_ptr<AudioOutput> output = nullptr);
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    const std::filesystem::path& contentPath() const { return path_; }
    // Only files are played; a streaming source is told as an error at preparing.
    MovieSourceType movieSourceType() const { return sourceType_; }
    void setMovieSourceType(MovieSourceType type) { sourceType_ = type; }

    // True when the movie can be played; again after a first call answers the first answer.
    bool prepareToPlay();
    bool isPreparedToPlay() const { return prepared_; }
    // Why the movie cannot be played; nothing while it can.
    const std::optional<std::string>& error() const { return error_; }

    // play() prepares first when needed; nothing happens for a movie that cannot be played.
    void play();
    void pause();
    // Back to the beginning, paused on the first picture.
    void stop();

    MoviePlaybackState playbackState() const { return state_; }
    double currentPlaybackTime() const;
    double duration() const { return duration_; }
    gfx::Size naturalSize() const { return naturalSize_; }
    // Whether the decoded sound is here (see above).
    bool hasSound() const { return sound_ && !sound_->empty(); }
    gfx::PictureRef currentPicture() const { return picture_; }

    // A new picture is shown; the state changed. Called on the main thread.
    std::function<void(const gfx::PictureRef& picture)> onPicture;
    std::function<void(MoviePlaybackState state)> onStateChange;

private:
    struct Sound;
    MoviePlayer(std::filesystem::path path, std::shared_ptr<AudioOutput> output);
    bool openPictures();
    // Opens the pictures again and shows the first, at time 0.
    bool rewind();
    void tick();
    void show(gfx::PictureRef picture);
    void setState(MoviePlaybackState state);
    void decodeSound();
    void soundDecoded(std::shared_ptr<const std::vector<std::int16_t>> sound);
    void startSound(double from);
    void stopSound();
    void stopTimer();

    std::filesystem::path path_;
    std::shared_ptr<AudioOutput> output_;
    MovieSourceType sourceType_ = MovieSourceType::unknown;
    bool prepareTried_ = false;
    bool prepared_ = false;
    std::optional<std::string> error_;

    std::unique_ptr<MovieDecoder> pictures_;
    std::optional<double> nextTime_;   // when the decoded picture below falls due
    gfx::PictureRef next_;
    gfx::PictureRef picture_;
    double lastPictureTime_ = 0;
    double frameInterval_ = 1.0 / 30;
    double duration_ = 0;
    gfx::Size naturalSize_;
    std::shared_ptr<const std::vector<std::int16_t>> sound_;
    std::shared_ptr<Sound> playingSound_;
    std::shared_ptr<std::atomic<bool>> soundCancelled_;  // the worker's decoding stops when set

    MoviePlaybackState state_ = MoviePlaybackState::stopped;
    double position_ = 0;   // playback time when the clock was last read into it
    double startedAt_ = 0;  // clock time at which playing (re)started
    std::shared_ptr<fnd::Timer> timer_;
};

}  // namespace kits
