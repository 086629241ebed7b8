#pragma once
// The relay's clock as this device can tell it. Every date the chat compares (its own messages,
// received ones, call records, the time rows) must be on one clock, and the relay stamps every
// message it takes; so the kit stamps what it makes with the relay's time as last learned, carried
// forward by the steady clock. That offset is learned from the relay's answers that carry its time
// (the log-in, each message taken), each to within half the request's round trip, measured on the
// steady clock; an answer that took longer than kMaxRoundTrip teaches nothing. Kept against the
// steady clock, a step of this device's date moves nothing. Until the first answer, the device's
// own date is all there is. Any thread.

#include <atomic>
#include <cstdint>
#include <limits>

namespace kits {

class ImRelayClock {
public:
    static constexpr std::int64_t kMaxRoundTrip = 2000;  // ms

    // The steady clock (fnd::steadyNow) in whole ms, for the times learn() is given.
    static std::int64_t steadyMilliseconds();

    // Now on the relay's clock, in ms within the kit's bounds of a time stamp.
    std::int64_t now() const;
    // The relay's clock read `relayTime` (ms since 1970) in an answer to a request sent at `sentAt`
    // and answered at `answeredAt` on the steady clock (steadyMilliseconds()).
    void learn(std::int64_t relayTime, std::int64_t sentAt, std::int64_t answeredAt);
    // How far the relay's clock is ahead of this device's date now (ms); 0 before the first answer.
    std::int64_t offset() const;

private:
    static constexpr std::int64_t kUnlearned = std::numeric_limits<std::int64_t>::min();
    // The relay's time less the steady clock's, as last learned.
    std::atomic<std::int64_t> relayLessSteady_{kUnlearned};
};

}  // namespace kits
