/*
 * Makes a 425 Hz ring as 16-bit samples and plays it through an audio player, starting each new
 * period from the player's completion callback until stopped.
 */
#include "chat/call/CallRing.h"

#include "platform/foundation/WeakCall.h"
#include "platform/kits/AudioPlayer.h"

#include <cmath>
#include <numbers>

namespace zt {

CallRing::CallRing(std::shared_ptr<kits::AudioOutput> output)
    : player_(std::make_shared<kits::AudioPlayer>(std::move(output))) {}

CallRing::~CallRing() { player_->stop(); }

std::vector<std::int16_t> CallRing::period() {
    // 40000 zeros at 8000 Hz; only the first 8000 samples, one second, get the tone.
    std::vector<std::int16_t> samples(5 * sampleRate, 0);
    for (int i = 0; i < sampleRate; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        samples[i] = static_cast<std::int16_t>(std::lround(32000 * std::sin(2 * std::numbers::pi * toneHz * t)));
    }
    return samples;
}

bool CallRing::play() {
    stop();
    // The completion holds the ring weakly, so a period ending after the ring is gone restarts
    // nothing.
    playing_ = player_->playSamples(period(), fnd::weakCall(weak_from_this(), &CallRing::loop));
    return playing_;
}

void CallRing::stop() {
    playing_ = false;
    player_->stop();
}

bool CallRing::isPlaying() const { return playing_ && player_->isPlaying(); }

void CallRing::loop(int error) {
    if (!playing_ || error != kits::AudioError::none) {
        playing_ = false;
        return;
    }
    play();
}

}  // namespace zt
