#include "platform/kits/AudioSession.h"

namespace kits {

AudioSession& AudioSession::shared() {
    static AudioSession session;
    return session;
}

AudioRoute AudioSession::outputRoute() const {
    if (speakerOverride_.load()) return AudioRoute::loudspeaker;
    return category_.load() == AudioCategory::playAndRecord ? AudioRoute::earpiece : AudioRoute::loudspeaker;
}

void AudioSession::reset() {
    category_.store(AudioCategory::playback);
    speakerOverride_.store(false);
    active_.store(false);
}

}  // namespace kits
