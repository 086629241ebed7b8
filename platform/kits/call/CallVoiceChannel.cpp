#include "platform/kits/call/CallVoiceChannel.h"

#include <algorithm>
#include <array>

namespace kits {

namespace {

constexpr std::size_t kHeader = 5;  // kind, sequence number (4 bytes, big-endian)

void putSequence(std::string& out, std::uint32_t n) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((n >> shift) & 0xff);
}

std::uint32_t readSequence(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 | static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// a comes before b, across the wrap of the 32-bit numbers.
bool before(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b) < 0; }

}  // namespace

CallVoiceChannel::CallVoiceChannel() = default;

CallVoiceChannel::~CallVoiceChannel() = default;

void CallVoiceChannel::setSilenced(bool silenced) {
    std::lock_guard lock(captureMutex_);
    silenced_ = silenced;
}

void CallVoiceChannel::capture(std::span<const std::int16_t> samples, const Send& send) {
    std::lock_guard lock(captureMutex_);
    pending_.insert(pending_.end(), samples.begin(), samples.end());
    std::size_t at = 0;
    static const std::array<std::int16_t, AmrCodec::samplesPerFrame> kSilence{};
    for (; pending_.size() - at >= AmrCodec::samplesPerFrame; at += AmrCodec::samplesPerFrame) {
        const std::span<const std::int16_t> frame =
            silenced_ ? std::span<const std::int16_t>(kSilence) : std::span<const std::int16_t>(pending_).subspan(at, AmrCodec::samplesPerFrame);
        const std::string bits = encoder_.encode(frame);
        if (bits.empty()) continue;
        std::string packet(1, static_cast<char>(packetKind));
        putSequence(packet, sendSequence_++);
        packet += bits;
        send(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(packet.data()), packet.size()));
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at));
}

void CallVoiceChannel::receive(std::span<const std::uint8_t> packet) {
    if (packet.size() <= kHeader || packet[0] != packetKind) return;
    const std::uint32_t sequence = readSequence(packet.data() + 1);
    std::lock_guard lock(playMutex_);
    // Too late: its turn has passed.
    if (anyPlayed_ && before(sequence, nextSequence_)) return;
    const auto [slot, fresh] = frames_.try_emplace(sequence, reinterpret_cast<const char*>(packet.data() + kHeader), packet.size() - kHeader);
    if (!fresh) return;  // a duplicate
    ++received_;
    while (frames_.size() > maxFrames) {
        frames_.erase(oldest());
        playing_ = false;
    }
}

CallVoiceChannel::Frames::iterator CallVoiceChannel::oldest() {
    // The numbers may have wrapped: the oldest is the one before all others.
    auto first = frames_.begin();
    for (auto it = frames_.begin(); it != frames_.end(); ++it)
        if (before(it->first, first->first)) first = it;
    return first;
}

void CallVoiceChannel::keepDelay() {
    // Measured at each frame's turn, the frame about to play included: a steady call holds
    // startFrames then. Frames delivered late all at once would otherwise stay as delay for good, as
    // one arrives for each that plays.
    fewestHeld_ = windowPlayed_ == 0 ? frames_.size() : std::min(fewestHeld_, frames_.size());
    if (++windowPlayed_ < settleFrames) return;
    windowPlayed_ = 0;
    if (fewestHeld_ <= startFrames) return;
    // The fewest held over the window, less the delay kept, were never needed to play on: the oldest
    // go, as if played, so their numbers are not taken for lost ones.
    for (std::size_t excess = fewestHeld_ - startFrames; excess > 0; --excess) {
        const auto first = oldest();
        nextSequence_ = first->first + 1;
        frames_.erase(first);
    }
}

void CallVoiceChannel::decodeNext() {
    // Called with frames waiting: the earliest is played; the numbers skipped before it were lost.
    keepDelay();
    auto next = oldest();
    decoded_.resize(AmrCodec::samplesPerFrame);
    decodedAt_ = 0;
    const std::span<std::int16_t, AmrCodec::samplesPerFrame> out(decoded_.data(), AmrCodec::samplesPerFrame);
    if (anyPlayed_ && next->first != nextSequence_) {
        // A few missing frames are concealed while the next that came waits its turn. Waiting longer
        // would delay the rest of the call by every frame lost; after silence (the buffer ran dry)
        // the gap has been heard already.
        if (!resumed_ && concealed_ < maxConcealed) {
            ++lost_;
            ++nextSequence_;
            ++concealed_;
            decoder_.conceal(out);
            return;
        }
        lost_ += next->first - nextSequence_;
    }
    decoder_.decode(next->second, out);
    nextSequence_ = next->first + 1;
    anyPlayed_ = true;
    resumed_ = false;
    concealed_ = 0;
    frames_.erase(next);
}

std::size_t CallVoiceChannel::play(std::span<std::int16_t> out) {
    std::lock_guard lock(playMutex_);
    std::size_t filled = 0;
    while (filled < out.size()) {
        if (decodedAt_ >= decoded_.size()) {
            if (!playing_ && frames_.size() >= startFrames) {
                playing_ = resumed_ = true;
                windowPlayed_ = 0;
            }
            if (!playing_ || frames_.empty()) {
                // Nothing ready: silence, and a fresh start once enough frames are in again.
                playing_ = false;
                std::fill(out.begin() + static_cast<std::ptrdiff_t>(filled), out.end(), 0);
                return out.size();
            }
            decodeNext();
        }
        const std::size_t n = std::min(out.size() - filled, decoded_.size() - decodedAt_);
        std::copy_n(decoded_.begin() + static_cast<std::ptrdiff_t>(decodedAt_), n, out.begin() + static_cast<std::ptrdiff_t>(filled));
        decodedAt_ += n;
        filled += n;
    }
    return filled;
}

std::uint64_t CallVoiceChannel::framesLost() const {
    std::lock_guard lock(playMutex_);
    return lost_;
}

std::uint64_t CallVoiceChannel::framesReceived() const {
    std::lock_guard lock(playMutex_);
    return received_;
}

std::size_t CallVoiceChannel::framesHeld() const {
    std::lock_guard lock(playMutex_);
    return frames_.size();
}

}  // namespace kits
