#pragma once
// The ring of a call: a tone the program makes itself (425 Hz, one second on and four off, the
// pattern phones here ring with), played again and again until stopped. No sound file is needed:
// the audio player reads AMR-NB, not the mp3 a ring usually comes as. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

namespace kits {
class AudioOutput;
class AudioPlayer;
}  // namespace kits

namespace zt {

class CallRing : public std::enable_shared_from_this<CallRing> {
public:
    static constexpr int sampleRate = 8000;
    static constexpr double toneHz = 425;

    // Null: SDL's output device.
    explicit CallRing(std::shared_ptr<kits::AudioOutput> output = nullptr);
    ~CallRing();

    // One period of the ring: a second of tone, then four of silence, at full volume.
    static std::vector<std::int16_t> period();

    // Starts ringing from the top (true when the sound started), looping without end.
    bool play();
    void stop();
    bool isPlaying() const;

private:
    void loop(int error);

    std::shared_ptr<kits::AudioPlayer> player_;
    bool playing_ = false;
};

}  // namespace zt
