#include "platform/kits/im/ImRelayClock.h"

#include "platform/kits/im/ImMessage.h"

namespace kits {

std::int64_t ImRelayClock::now() const {
    const std::int64_t local = imNowMilliseconds();
    const std::int64_t offset = offset_.load(std::memory_order_relaxed);
    // Both lie within the bounds of a time stamp (the offset was learned from two such), so the sum
    // cannot overflow.
    return clampImTimestamp(local + offset);
}

void ImRelayClock::learn(std::int64_t relayTime, std::int64_t sentAt, std::int64_t answeredAt) {
    if (relayTime <= 0 || sentAt <= 0 || answeredAt < sentAt || answeredAt - sentAt > kMaxRoundTrip) return;
    const std::int64_t midway = sentAt + (answeredAt - sentAt) / 2;
    offset_.store(clampImTimestamp(relayTime) - midway, std::memory_order_relaxed);
}

}  // namespace kits
