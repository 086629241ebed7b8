#pragma once
// The voice of a call: the microphone's samples cut into 20 ms AMR-NB frames, each sent with a
// sequence number; on the other side a small jitter buffer that starts playing once a few frames are
// in, plays the frames in sequence, conceals a few missing ones and skips the rest of a gap (all
// counted as lost), drops one that comes too late and plays silence while nothing is there. Frames
// that pile up (a stall delivered late, all at once) are not kept as delay for the rest of the call:
// when more than the start-up buffer has stayed held for a while, the oldest go.

#include "platform/kits/AmrCodec.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace kits {

class CallVoiceChannel {
public:
    using Send = std::function<void(std::span<const std::uint8_t>)>;

    // Frames buffered before playing starts (60 ms): also the delay that playing keeps to.
    static constexpr std::size_t startFrames = 3;
    // Frames played (0.5 s) over which the fewest held must stay above startFrames before the excess
    // goes: long enough that ordinary jitter, which empties the buffer now and then, costs nothing.
    static constexpr std::size_t settleFrames = 25;
    // At most kept (beyond, the oldest go).
    static constexpr std::size_t maxFrames = 100;
    // Missing frames concealed in a row while later ones wait; past that, playing skips to them.
    static constexpr std::size_t maxConcealed = 3;
    static constexpr std::uint8_t packetKind = 1;

    CallVoiceChannel();
    ~CallVoiceChannel();
    CallVoiceChannel(const CallVoiceChannel&) = delete;
    CallVoiceChannel& operator=(const CallVoiceChannel&) = delete;

    // The microphone's thread: samples in, one packet per whole frame out.
    void capture(std::span<const std::int16_t> samples, const Send& send);
    // Silenced, the frames carry silence.
    void setSilenced(bool silenced);

    // The media thread: one voice packet (kind byte included); malformed ones are dropped.
    void receive(std::span<const std::uint8_t> packet);
    // The speaker's thread: fills the whole span, with silence where no frame is ready.
    std::size_t play(std::span<std::int16_t> out);

    std::uint64_t framesLost() const;
    std::uint64_t framesReceived() const;
    // Frames waiting to play: the delay the buffer adds, in 20 ms frames.
    std::size_t framesHeld() const;

private:
    using Frames = std::map<std::uint32_t, std::string>;
    // The frame before all others held, across the wrap of the numbers; frames_ is not empty.
    Frames::iterator oldest();
    void decodeNext();
    // Counts one frame played against the delay held; drops what has stood above it for long enough.
    void keepDelay();

    // Capture side.
    std::mutex captureMutex_;
    AmrCodec::FrameEncoder encoder_;
    std::vector<std::int16_t> pending_;
    std::uint32_t sendSequence_ = 0;
    bool silenced_ = false;

    // Playing side.
    mutable std::mutex playMutex_;
    AmrCodec::FrameDecoder decoder_;
    Frames frames_;  // by sequence number
    bool playing_ = false;
    bool anyPlayed_ = false;
    std::uint32_t nextSequence_ = 0;
    bool resumed_ = false;        // playing (re)started: a gap before the first frame is skipped
    std::size_t concealed_ = 0;   // missing frames concealed since the last frame played
    std::size_t windowPlayed_ = 0;  // frames played since playing (re)started or the delay was last checked
    std::size_t fewestHeld_ = 0;    // the fewest held at a frame's turn among those
    std::vector<std::int16_t> decoded_;
    std::size_t decodedAt_ = 0;
    std::uint64_t lost_ = 0;
    std::uint64_t received_ = 0;
};

}  // namespace kits
