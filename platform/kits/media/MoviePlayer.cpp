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
#include <utility>

namespace kits {

namespace {

// The samples go to the output at its own rate, the voice rate.
constexpr int kSoundRate = AmrCodec::sampleRate;
constexpr std::size_t kMaxSoundSamples = std::size_t(MoviePlayer::maxSoundSeconds) * kSoundRate;

// Movies' sounds are decoded one after another, off the main loop.
fnd::SerialQueue& soundQueue() {
    static fnd::SerialQueue queue("movie sound");
    return queue;
}

}  // namespace

struct MoviePlayer::Sound {
    std::shared_ptr<const std::vector<std::int16_t>> samples;  // the audio thread never touches the player
    std::atomic<std::size_t> position{0};
};

std::shared_ptr<MoviePlayer> MoviePlayer::create(std::filesystem::path path, std::shared_ptr<AudioOutput> output) {
    return std::shared_ptr<MoviePlayer>(new MoviePlayer(std::move(path), std::move(output)));
}

MoviePlayer::MoviePlayer(std::filesystem::path path, std::shared_ptr<AudioOutput> output)
    : path_(std::move(path)), output_(output ? std::move(output) : std::make_shared<SdlAudioOutput>()) {}

MoviePlayer::~MoviePlayer() {
    if (soundCancelled_) soundCancelled_->store(true);
    stopTimer();
    stopSound();
}

bool MoviePlayer::rewind() {
    if (!openPictures()) return false;
    position_ = 0;
    show(std::exchange(next_, nullptr));
    lastPictureTime_ = nextTime_.value_or(0);
    nextTime_.reset();
    return true;
}

bool MoviePlayer::openPictures() {
    std::string why;
    pictures_ = MovieDecoder::open(path_, MovieDecoder::Options{.video = true, .audio = false}, &why);
    next_.reset();
    nextTime_.reset();
    if (!pictures_) {
        error_ = why;
        return false;
    }
    auto first = pictures_->nextVideoFrame();
    if (!first) {
        error_ = "the movie has no picture that decodes";
        pictures_.reset();
        return false;
    }
    next_ = std::move(first->picture);
    nextTime_ = first->time;
    return true;
}

bool MoviePlayer::prepareToPlay() {
    if (prepareTried_) return prepared_;
    prepareTried_ = true;
    if (sourceType_ == MovieSourceType::streaming) {
        error_ = "only movie files can be played";
        return false;
    }
    // Asked first: a libav call without the libraries would end the program.
    if (!mediaAvailable()) {
        error_ = "the media libraries cannot be loaded";
        fnd::log("movie player: {} cannot be played: {}", path_.filename().string(), *error_);
        return false;
    }
    if (!rewind()) {
        fnd::log("movie player: {} cannot be played: {}", path_.filename().string(), error_.value_or(""));
        return false;
    }
    const MovieInfo& info = pictures_->info();
    naturalSize_ = info.size;
    duration_ = info.duration;
    if (info.frameRate > 0) frameInterval_ = 1.0 / info.frameRate;
    prepared_ = true;
    decodeSound();
    return true;
}

void MoviePlayer::decodeSound() {
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    soundCancelled_ = cancelled;
    soundQueue().async([path = path_, cancelled, weak = weak_from_this()] {
        if (cancelled->load()) return;
        auto decoder = MovieDecoder::open(path, MovieDecoder::Options{.video = false, .audio = true, .sampleRate = kSoundRate, .channels = 1});
        if (!decoder) return;
        auto sound = std::make_shared<const std::vector<std::int16_t>>(
            decoder->readAllAudio(kMaxSoundSamples, [&cancelled] { return cancelled->load(); }));
        if (cancelled->load() || sound->empty()) return;
        fnd::RunLoop::main().post([weak, sound = std::move(sound)]() mutable {
            if (auto self = weak.lock()) self->soundDecoded(std::move(sound));
        });
    });
}

void MoviePlayer::soundDecoded(std::shared_ptr<const std::vector<std::int16_t>> sound) {
    sound_ = std::move(sound);
    if (state_ == MoviePlaybackState::playing) startSound(currentPlaybackTime());
}

double MoviePlayer::currentPlaybackTime() const {
    if (state_ != MoviePlaybackState::playing) return position_;
    return std::max(0.0, position_ + fnd::now() - startedAt_);
}

void MoviePlayer::play() {
    if (!prepareToPlay() || state_ == MoviePlaybackState::playing) return;
    if (state_ == MoviePlaybackState::ended) {
        // From the beginning again.
        if (!rewind()) return;
    }
    startedAt_ = fnd::now();
    startSound(position_);
    setState(MoviePlaybackState::playing);
    timer_ = fnd::Timer::schedule(frameInterval_, true, [weak = weak_from_this()](fnd::Timer& timer) {
        if (auto self = weak.lock())
            self->tick();
        else
            timer.invalidate();
    });
}

void MoviePlayer::pause() {
    if (state_ != MoviePlaybackState::playing) return;
    position_ = currentPlaybackTime();
    stopTimer();
    stopSound();
    setState(MoviePlaybackState::paused);
}

void MoviePlayer::stop() {
    if (!prepared_) return;
    stopTimer();
    stopSound();
    if (!rewind()) position_ = 0;
    setState(MoviePlaybackState::stopped);
}

void MoviePlayer::tick() {
    if (state_ != MoviePlaybackState::playing) return;
    // A picture due at the very tick counts as due, whatever the rounding of the clock's sums.
    const double now = currentPlaybackTime() + 1e-6;
    gfx::PictureRef due;
    // Pictures whose time has come; of several, only the latest is shown.
    while (pictures_) {
        if (!next_) {
            auto frame = pictures_->nextVideoFrame();
            if (!frame) {
                pictures_.reset();
                break;
            }
            next_ = std::move(frame->picture);
            nextTime_ = frame->time;
        }
        if (*nextTime_ > now) break;
        due = std::move(next_);
        lastPictureTime_ = *nextTime_;
        next_.reset();
        nextTime_.reset();
    }
    if (due) show(due);
    const double end = std::max(duration_, lastPictureTime_ + frameInterval_);
    if (!pictures_ && !next_ && now >= end) {
        position_ = end;
        stopTimer();
        stopSound();
        setState(MoviePlaybackState::ended);
    }
}

void MoviePlayer::show(gfx::PictureRef picture) {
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
    const auto at = std::size_t(std::max(0.0, from) * kSoundRate);
    if (at >= sound_->size()) return;
    auto sound = std::make_shared<Sound>();
    sound->samples = sound_;
    sound->position = at;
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
    playingSound_.reset();
    output_->stop();
}

void MoviePlayer::stopTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

}  // namespace kits
