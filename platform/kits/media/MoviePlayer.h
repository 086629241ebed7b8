#pragma once
// Plays a movie file: its pictures one after another on the process clock (a timer on the main loop,
// so tests move a manual clock and see the pictures change) and its sound through an AudioOutput
// (SDL's device unless another is given). The screen that shows it is MoviePlayerViewController;
// this is the playing without the drawing. Main thread only.
//
// The file is someone else's bytes, and a picture within the bound takes longer to decode than the
// main loop may be held: the pictures are opened and decoded on a worker thread and come back on the
// main loop. prepareToPlay() starts that and returns at once; the movie is prepared when its first
// picture is shown (onPrepared), or cannot be played, with the reason in error() (onPrepared too).
// A streaming source fails at once, and so does every movie once the media libraries are known to
// be missing; their first load is the worker's, so that it never holds the main loop.
// The worker decodes one picture ahead of the clock; one step of it decodes at most
// maxPicturesAStep pictures and draws one, dropping undrawn those already late when a later one is
// due too. A picture is drawn within the picture box (setPictureBox: the pixels of the view that
// shows it), so the main thread is handed pictures of about the size they are shown at. The timer
// ticks at the file's frame rate, kept between 1/120 s and 1 s.
//
// The first play() also starts decoding the sound (8 kHz mono, what the output plays, at most
// maxSoundSeconds of it) on a worker thread: until the sound has come back on the main loop the
// movie plays silently, and the sound then joins where the movie stands. At the end the player stops
// on the last picture in the ended state; play() then starts again from the beginning, the first
// picture showing when it has been decoded again. A movie plays silently where no sound device
// opens.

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
    // A crafted file may hold thousands of pictures at one time: a step decodes a few of them.
    static constexpr int maxPicturesAStep = 4;
    static constexpr double minFrameInterval = 1.0 / 120;
    static constexpr double maxFrameInterval = 1.0;

    // Null output: SDL's device.
    static std::shared_ptr<MoviePlayer> create(std::filesystem::path path, std::shared_ptr<AudioOutput> output = nullptr);
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    const std::filesystem::path& contentPath() const { return path_; }
    // Only files are played; a streaming source is told as an error at preparing.
    MovieSourceType movieSourceType() const { return sourceType_; }
    void setMovieSourceType(MovieSourceType type) { sourceType_ = type; }

    // Starts preparing (see above); false when the movie is known not to play, true while it is
    // being prepared and once it is prepared.
    bool prepareToPlay();
    bool isPreparedToPlay() const { return prepared_; }
    // Why the movie cannot be played; nothing while it can, or while that is not known yet.
    const std::optional<std::string>& error() const { return error_; }

    // play() prepares first when needed, and plays once prepared; nothing happens for a movie that
    // cannot be played.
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
    // The pixels within which pictures are drawn, their aspect kept and never enlarged; empty (the
    // default): at the movie's own size. A change reaches the pictures decoded from then on.
    void setPictureBox(gfx::Size pixels) { pictureBox_ = pixels; }
    gfx::Size pictureBox() const { return pictureBox_; }
    // While the worker decodes a picture, the one shown may be behind the clock.
    bool isDecodingPicture() const { return decoding_; }

    // Preparing ended (isPreparedToPlay(), or error() says why not); a new picture is shown; the state
    // changed. Called on the main thread.
    std::function<void()> onPrepared;
    std::function<void(const gfx::PictureRef& picture)> onPicture;
    std::function<void(MoviePlaybackState state)> onStateChange;

private:
    struct Sound;
    struct Pictures;
    struct Opened;
    struct Decoded;
    MoviePlayer(std::filesystem::path path, std::shared_ptr<AudioOutput> output);
    // Opens the pictures anew on the worker; the first is shown when it comes.
    void openPictures();
    void picturesOpened(const std::shared_ptr<Pictures>& pictures, Opened opened);
    void decodePicture(double until);
    void pictureDecoded(const std::shared_ptr<Pictures>& pictures, Decoded decoded);
    // Shows the picture that is due, asks for the next, and ends the movie at its end.
    void update();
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
    bool playWhenPrepared_ = false;
    std::optional<std::string> error_;

    std::shared_ptr<Pictures> pictures_;  // the opening the worker decodes for this player
    bool decoding_ = false;               // a picture is asked of the worker
    bool picturesEnded_ = false;
    std::optional<double> nextTime_;      // when the decoded picture below falls due
    gfx::PictureRef next_;
    gfx::PictureRef picture_;
    double lastPictureTime_ = 0;
    double frameInterval_ = 1.0 / 30;
    double duration_ = 0;
    gfx::Size naturalSize_;
    gfx::Size pictureBox_;
    std::shared_ptr<const std::vector<std::int16_t>> sound_;
    std::shared_ptr<Sound> playingSound_;
    std::shared_ptr<std::atomic<bool>> soundCancelled_;  // the worker's decoding stops when set

    MoviePlaybackState state_ = MoviePlaybackState::stopped;
    double position_ = 0;   // playback time when the clock was last read into it
    double startedAt_ = 0;  // steady time at which playing (re)started
    std::shared_ptr<fnd::Timer> timer_;
};

}  // namespace kits
