/*
 * Plays a movie on the main thread while its decoding runs on two serial worker queues, one for
 * pictures and one for sound. Each opening of the pictures is a Pictures object. Worker tasks
 * carry that object and a weak pointer to the player, and a result is dropped when the player is
 * gone or pictures_ no longer points at that opening. A repeating timer calls update, which shows
 * the waiting picture once the playback clock reaches its time and asks the worker for the next.
 * update also moves to ended once the pictures are out and the clock has passed the end. Sound is
 * decoded whole on the first play and copied out to the AudioOutput from a shared position.
 */
#include "platform/kits/media/MoviePlayer.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SerialQueue.h"
#include "platform/foundation/Timer.h"
#include "platform/kits/AmrCodec.h"
#include "platform/kits/media/LibavLoader.h"
#include "platform/kits/media/MovieDecoder.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>
#include <utility>

namespace kits {

namespace {

// The samples go to the output at its own rate, the voice rate.
constexpr int kSoundRate = AmrCodec::sampleRate;
// maxSoundSeconds times the output rate, counted in mono samples.
constexpr std::size_t kMaxSoundSamples = std::size_t(MoviePlayer::maxSoundSeconds) * kSoundRate;

// Movies' sounds are decoded one after another, off the main loop.
fnd::SerialQueue& soundQueue() {
    static fnd::SerialQueue queue("movie sound");
    return queue;
}

// So are their pictures, apart from the sounds: a long sound does not hold up a movie's pictures.
fnd::SerialQueue& pictureQueue() {
    static fnd::SerialQueue queue("movie pictures");
    return queue;
}

// The first picture that draws, within the box.
std::optional<MovieDecoder::VideoFrame> firstPicture(MovieDecoder& decoder, gfx::Size box) {
    // A picture that decodes but does not draw is skipped. The result is nullopt once decoding
    // runs out.
    while (auto decoded = decoder.decodePicture())
        if (auto picture = decoder.draw(*decoded, box)) return MovieDecoder::VideoFrame{decoded->time(), std::move(picture)};
    return std::nullopt;
}

}  // namespace

struct MoviePlayer::Sound {
    std::shared_ptr<const std::vector<std::int16_t>> samples;  // the audio thread never touches the player
    // Atomic because the output's callback reads and advances it away from the main thread.
    std::atomic<std::size_t> position{0};
};

// One opening of the movie's pictures. Only the picture worker's tasks touch the decoder.
struct MoviePlayer::Pictures {
    std::filesystem::path path;
    // Set on the main thread when this opening is replaced or the player is destroyed. Worker
    // tasks check it before doing any work.
    std::atomic<bool> cancelled{false};
    std::unique_ptr<MovieDecoder> decoder;
    std::optional<MovieDecoder::DecodedPicture> ahead;  // decoded, not yet due when last looked at
    // Set once the decoder returns nothing, after which no step of this opening decodes again.
    bool ended = false;
};

// What opening the pictures found: the movie's first picture, or why it cannot be played.
struct MoviePlayer::Opened {
    std::optional<std::string> error;
    MovieInfo info;
    gfx::PictureRef picture;
    double time = 0;
};

// One step of the worker: a picture with its time (none when it could not be drawn), or the end.
struct MoviePlayer::Decoded {
    gfx::PictureRef picture;
    double time = 0;
    bool end = false;
};

std::shared_ptr<MoviePlayer> MoviePlayer::create(std::filesystem::path path, std::shared_ptr<AudioOutput> output) {
    return std::shared_ptr<MoviePlayer>(new MoviePlayer(std::move(path), std::move(output)));
}

MoviePlayer::MoviePlayer(std::filesystem::path path, std::shared_ptr<AudioOutput> output)
    : path_(std::move(path)), output_(output ? std::move(output) : std::make_shared<SdlAudioOutput>()) {}

MoviePlayer::~MoviePlayer() {
    // Queued worker tasks then return early. Any result already posted is dropped through the weak
    // pointer anyway.
    if (soundCancelled_) soundCancelled_->store(true);
    if (pictures_) pictures_->cancelled.store(true);
    stopTimer();
    stopSound();
}

bool MoviePlayer::prepareToPlay() {
    // Only the first call does any work. Later calls report whether an error is known.
    if (prepareTried_) return !error_;
    prepareTried_ = true;
    if (sourceType_ == MovieSourceType::streaming) {
        error_ = "only movie files can be played";
        return false;
    }
    // Known without loading anything; the first load is the worker's, which says so when it fails.
    if (mediaKnownMissing()) {
        error_ = "the media libraries cannot be loaded";
        fnd::log("movie player: {} cannot be played: {}", path_.filename().string(), *error_);
        return false;
    }
    openPictures();
    return true;
}

void MoviePlayer::openPictures() {
    // The previous opening stops on the worker. Its results, if any arrive, fail the identity
    // check in picturesOpened and pictureDecoded.
    if (pictures_) pictures_->cancelled.store(true);
    auto pictures = std::make_shared<Pictures>();
    pictures->path = path_;
    pictures_ = pictures;
    // Marked as decoding so update asks for no picture until this opening's result comes back.
    decoding_ = true;
    picturesEnded_ = false;
    // Cleared so a picture from the previous opening is never shown.
    next_.reset();
    nextTime_.reset();
    // The box is captured now, so a later setPictureBox reaches only pictures decoded after it.
    pictureQueue().async([pictures, box = pictureBox_, weak = weak_from_this()] {
        if (pictures->cancelled.load()) return;
        Opened opened;
        std::string why;
        // The first opening loads the media libraries, here rather than on the main thread.
        pictures->decoder = MovieDecoder::open(pictures->path, MovieDecoder::Options{.video = true, .audio = false}, &why);
        if (!pictures->decoder) {
            opened.error = why;
        } else if (auto first = firstPicture(*pictures->decoder, box)) {
            opened.info = pictures->decoder->info();
            opened.picture = std::move(first->picture);
            opened.time = first->time;
        } else {
            opened.error = "the movie has no picture that decodes";
            // Released so every later decode step for this opening returns at once.
            pictures->decoder.reset();
        }
        fnd::RunLoop::main().post([weak, pictures, opened = std::move(opened)]() mutable {
            if (auto self = weak.lock()) self->picturesOpened(pictures, std::move(opened));
        });
    });
}

void MoviePlayer::picturesOpened(const std::shared_ptr<Pictures>& pictures, Opened opened) {
    if (pictures != pictures_) return;  // opened again since
    decoding_ = false;
    // False when reopening after stop() or the end. A reopen keeps the size, duration and frame
    // interval found at preparing.
    const bool preparing = !prepared_;
    if (preparing && opened.error) {
        error_ = std::move(opened.error);
        pictures_.reset();
        playWhenPrepared_ = false;
        fnd::log("movie player: {} cannot be played: {}", path_.filename().string(), *error_);
        if (onPrepared) onPrepared();
        return;
    }
    if (opened.error) {
        // The file went away since it was prepared: the movie plays to its end without pictures.
        fnd::log("movie player: {} cannot be opened again: {}", path_.filename().string(), *opened.error);
        picturesEnded_ = true;
        update();
        return;
    }
    if (preparing) {
        naturalSize_ = opened.info.size;
        duration_ = opened.info.duration;
        if (opened.info.frameRate > 0)
            frameInterval_ = std::clamp(1.0 / opened.info.frameRate, minFrameInterval, maxFrameInterval);
        prepared_ = true;
    }
    lastPictureTime_ = opened.time;
    show(std::move(opened.picture));
    // The next picture is asked for right away, so one is waiting before the first timer tick.
    decodePicture(currentPlaybackTime());
    if (!preparing) {
        update();
        return;
    }
    if (onPrepared) onPrepared();
    // A play() that arrived while preparing runs now, once.
    if (std::exchange(playWhenPrepared_, false)) play();
}

void MoviePlayer::decodePicture(double until) {
    decoding_ = true;
    pictureQueue().async([pictures = pictures_, until, box = pictureBox_, weak = weak_from_this()] {
        if (pictures->cancelled.load() || !pictures->decoder) return;
        // The latest picture due by `until`, or else the first after it. Of several due, only the
        // latest is drawn; the decoding stops after a few, and the rest wait for the next step.
        std::optional<MovieDecoder::DecodedPicture> due;
        for (int decoded = 0;;) {
            if (!pictures->ahead) {
                if (pictures->ended || decoded == maxPicturesAStep) break;
                pictures->ahead = pictures->decoder->decodePicture();
                ++decoded;
                if (!pictures->ahead) {
                    pictures->ended = true;
                    break;
                }
            }
            // For example, with until at 1.0 and pictures at 0.96, 1.00 and 1.04, due becomes 0.96
            // and then 1.00. The loop stops at 1.04, which stays ahead, and only 1.00 is drawn.
            if (pictures->ahead->time() > until) break;
            due = std::exchange(pictures->ahead, std::nullopt);
        }
        Decoded result;
        // When nothing is due yet, the first later picture is drawn instead. update shows it when
        // its time comes.
        if (!due) due = std::exchange(pictures->ahead, std::nullopt);
        if (due) {
            result.time = due->time();
            // draw may return null. In that case next_ stays empty, and update asks for another
            // picture.
            result.picture = pictures->decoder->draw(*due, box);
        } else {
            result.end = true;
        }
        fnd::RunLoop::main().post([weak, pictures, result = std::move(result)]() mutable {
            if (auto self = weak.lock()) self->pictureDecoded(pictures, std::move(result));
        });
    });
}

void MoviePlayer::pictureDecoded(const std::shared_ptr<Pictures>& pictures, Decoded decoded) {
    if (pictures != pictures_) return;
    decoding_ = false;
    if (decoded.end) {
        picturesEnded_ = true;
    } else if (decoded.picture) {
        // Kept until its time. update shows it then and not before.
        next_ = std::move(decoded.picture);
        nextTime_ = decoded.time;
    }
    update();
}

void MoviePlayer::update() {
    if (!pictures_) return;
    const bool playing = state_ == MoviePlaybackState::playing;
    // A picture due at the very tick counts as due, whatever the rounding of the clock's sums.
    const double now = currentPlaybackTime() + 1e-6;
    // Pictures advance only while playing. A paused player keeps its pending picture.
    if (playing && next_ && *nextTime_ <= now) {
        lastPictureTime_ = *nextTime_;
        nextTime_.reset();
        show(std::exchange(next_, nullptr));
    }
    // At most one request is ever with the worker, guarded by decoding_.
    if (!next_ && !decoding_ && !picturesEnded_) decodePicture(now);
    // The later of the stated duration and one frame after the last shown picture. For example,
    // with a duration of 0, a last picture at 2.0 and an interval of 1/30, the movie ends at about
    // 2.033.
    const double end = std::max(duration_, lastPictureTime_ + frameInterval_);
    if (playing && picturesEnded_ && !next_ && !decoding_ && now >= end) {
        // Pinned to the end so currentPlaybackTime keeps reporting it once the state is no longer
        // playing.
        position_ = end;
        stopTimer();
        stopSound();
        setState(MoviePlaybackState::ended);
    }
}

void MoviePlayer::decodeSound() {
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    // Stored so the destructor can stop the decoding. play() calls this only while soundCancelled_
    // is null, so sound is decoded at most once per player.
    soundCancelled_ = cancelled;
    soundQueue().async([path = path_, cancelled, weak = weak_from_this()] {
        if (cancelled->load()) return;
        auto decoder = MovieDecoder::open(path, MovieDecoder::Options{.video = false, .audio = true, .sampleRate = kSoundRate, .channels = 1});
        if (!decoder) return;
        auto sound = std::make_shared<const std::vector<std::int16_t>>(
            decoder->readAllAudio(kMaxSoundSamples, [&cancelled] { return cancelled->load(); }));
        // With no sound, nothing is posted and sound_ stays null, so the movie plays silently.
        if (cancelled->load() || sound->empty()) return;
        fnd::RunLoop::main().post([weak, sound = std::move(sound)]() mutable {
            if (auto self = weak.lock()) self->soundDecoded(std::move(sound));
        });
    });
}

void MoviePlayer::soundDecoded(std::shared_ptr<const std::vector<std::int16_t>> sound) {
    sound_ = std::move(sound);
    // Starting at the current playback time makes the sound join where the movie stands.
    if (state_ == MoviePlaybackState::playing) startSound(currentPlaybackTime());
}

double MoviePlayer::currentPlaybackTime() const {
    if (state_ != MoviePlaybackState::playing) return position_;
    // The stored position plus the steady time since playing started, never below zero.
    return std::max(0.0, position_ + fnd::steadyNow() - startedAt_);
}

void MoviePlayer::play() {
    if (!prepareToPlay() || state_ == MoviePlaybackState::playing) return;
    if (!prepared_) {
        playWhenPrepared_ = true;
        return;
    }
    if (state_ == MoviePlaybackState::ended) {
        // From the beginning again.
        position_ = 0;
        // Reopened so the first picture is decoded and shown again. The position is reset before
        // the clock restarts below.
        openPictures();
    }
    if (!soundCancelled_) decodeSound();
    startedAt_ = fnd::steadyNow();
    startSound(position_);
    setState(MoviePlaybackState::playing);
    // The timer holds only a weak pointer and invalidates itself once the player is gone.
    timer_ = fnd::Timer::schedule(frameInterval_, true, [weak = weak_from_this()](fnd::Timer& timer) {
        if (auto self = weak.lock())
            self->update();
        else
            timer.invalidate();
    });
}

void MoviePlayer::pause() {
    playWhenPrepared_ = false;
    if (state_ != MoviePlaybackState::playing) return;
    // Read into position_ before the state changes, since currentPlaybackTime reads the clock only
    // while playing.
    position_ = currentPlaybackTime();
    stopTimer();
    stopSound();
    setState(MoviePlaybackState::paused);
}

void MoviePlayer::stop() {
    playWhenPrepared_ = false;
    // Nothing has been shown or played yet, so there is nothing to reset.
    if (!prepared_) return;
    stopTimer();
    stopSound();
    position_ = 0;
    openPictures();
    setState(MoviePlaybackState::stopped);
}

void MoviePlayer::show(gfx::PictureRef picture) {
    // A null picture leaves the last one on screen.
    if (!picture) return;
    picture_ = std::move(picture);
    if (onPicture) onPicture(picture_);
}

void MoviePlayer::setState(MoviePlaybackState state) {
    if (state_ == state) return;
    state_ = state;
    if (onStateChange) onStateChange(state);
}

void MoviePlayer::startSound(double from) {
    stopSound();
    if (!sound_ || sound_->empty()) return;
    // Seconds times kSoundRate gives the sample index. A start at or past the last sample plays
    // nothing.
    const auto at = std::size_t(std::max(0.0, from) * kSoundRate);
    if (at >= sound_->size()) return;
    auto sound = std::make_shared<Sound>();
    sound->samples = sound_;
    sound->position = at;
    // Copies up to out.size() samples from the shared position and returns how many it copied,
    // which is 0 once the sound is used up. Each start gets its own Sound, so a callback left from
    // an earlier start cannot move the new position.
    const bool started = output_->start([sound](std::span<std::int16_t> out) -> std::size_t {
        const std::size_t pos = sound->position.load();
        const auto& samples = *sound->samples;
        const std::size_t n = std::min(out.size(), samples.size() - pos);
        if (n > 0) std::memcpy(out.data(), samples.data() + pos, n * sizeof(std::int16_t));
        sound->position.store(pos + n);
        return n;
    });
    if (started)
        playingSound_ = std::move(sound);
    else
        fnd::log("movie player: no sound device; the movie plays silently");
}

void MoviePlayer::stopSound() {
    if (!playingSound_) return;
    // Released before the output stops, so the object is already gone when stop returns.
    playingSound_.reset();
    output_->stop();
}

void MoviePlayer::stopTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

}  // namespace kits
