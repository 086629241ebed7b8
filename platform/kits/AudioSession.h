#pragma once
// The process's one audio session: what kind of sound the program makes decides where voice plays.
// Playing and recording at once (the category a held-to-the-ear phone uses) goes to the earpiece;
// playback alone goes to the loudspeaker; an override sends everything to the loudspeaker (calls).
// A desktop has one output device; the route is what the players tell their outputs, and what tests
// read. Main thread only, except outputRoute(), which audio threads read.
//
// Microphone permission: there is nobody to ask on a desktop, so the stand-in answers what
// recordPermission holds (granted unless a test refuses it), through the callback, before the request
// returns.

#include <atomic>
#include <functional>

namespace kits {

enum class AudioCategory { playback, playAndRecord };
enum class AudioRoute { loudspeaker, earpiece };

class AudioSession {
public:
    static AudioSession& shared();

    AudioCategory category() const { return category_.load(); }
    void setCategory(AudioCategory category) { category_.store(category); }
    bool speakerOverride() const { return speakerOverride_.load(); }
    void setSpeakerOverride(bool on) { speakerOverride_.store(on); }
    bool isActive() const { return active_.load(); }
    void setActive(bool active) { active_.store(active); }

    AudioRoute outputRoute() const;

    void requestRecordPermission(const std::function<void(bool granted)>& answer) const;
    bool recordPermission = true;

    // Back to playback, no override, inactive, microphone permitted (tests).
    void reset();

private:
    std::atomic<AudioCategory> category_{AudioCategory::playback};
    std::atomic<bool> speakerOverride_{false};
    std::atomic<bool> active_{false};
};

}  // namespace kits
