#pragma once
// The relay's clock as this device can tell it. Every date the chat compares (its own messages,
// received ones, the time rows) must be on one clock, and the relay stamps every message it takes;
// so the kit stamps what it makes with this device's time moved by how far the relay's clock is
// from it. That distance is learned from the relay's answers that carry its time (the log-in, each
// message taken), each to within half the request's round trip; an answer that took longer than
// kMaxRoundTrip teaches nothing. Until the first answer, the device's own time is used.
// Any thread.

#include <atomic>
#include <cstdint>

namespace kits {

class ImRelayClock {
public:
    static constexpr std::int64_t kMaxRoundTrip = 2000;  // ms

    // Now on the relay's clock, in ms within the kit's bounds of a time stamp.
    std::int64_t now() const;
    // The relay's clock read `relayTime` in an answer to a request sent at `sentAt` and answered at
    // `answeredAt` on this device's clock (all ms since 1970).
    void learn(std::int64_t relayTime, std::int64_t sentAt, std::int64_t answeredAt);
    // How far the relay's clock is ahead of this device's (ms), as last learned.
    std::int64_t offset() const { return offset_.load(std::memory_order_relaxed); }

private:
    std::atomic<std::int64_t> offset_{0};
};

}  // namespace kits
