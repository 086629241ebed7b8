/*
 * A single function-local static session keeps its state in atomics, and the permission request
 * answers synchronously from recordPermission.
 */
#include "platform/kits/AudioSession.h"

namespace kits {

AudioSession& AudioSession::shared() {
    static AudioSession session;
    return session;
}

AudioRoute AudioSession::outputRoute() const {
    // The override wins: playAndRecord with the override on still routes to the loudspeaker.
    if (speakerOverride_.load()) return AudioRoute::loudspeaker;
    return category_.load() == AudioCategory::playAndRecord ? AudioRoute::earpiece : AudioRoute::loudspeaker;
}

void AudioSession::requestRecordPermission(const std::function<void(bool granted)>& answer) const {
    if (answer) answer(recordPermission);
}

void AudioSession::reset() {
    recordPermission = true;
    category_.store(AudioCategory::playback);
    speakerOverride_.store(false);
    active_.store(false);
}

}  // namespace kits
