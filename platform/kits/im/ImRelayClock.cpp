#include "platform/kits/im/ImRelayClock.h"

#include "platform/foundation/Clock.h"
#include "platform/kits/im/ImMessage.h"

#include <cmath>

namespace kits {

namespace {

// Far more than any uptime or test clock (some 31,000 years); keeps the sums below clear of overflow.
constexpr std::int64_t kSteadyBound = 1'000'000'000'000'000;

bool withinBound(std::int64_t ms) { return ms >= -kSteadyBound && ms <= kSteadyBound; }

}  // namespace

std::int64_t ImRelayClock::steadyMilliseconds() {
    const double ms = std::floor(fnd::steadyNow() * 1000);
    if (!std::isfinite(ms)) return 0;
    constexpr double bound = static_cast<double>(kSteadyBound);
    return static_cast<std::int64_t>(std::fmax(-bound, std::fmin(bound, ms)));
}

std::int64_t ImRelayClock::now() const {
    const std::int64_t learned = relayLessSteady_.load(std::memory_order_relaxed);
    if (learned == kUnlearned) return imNowMilliseconds();
    // The offset is a time stamp less a bounded steady time, so the sum cannot overflow.
    return clampImTimestamp(steadyMilliseconds() + learned);
}

void ImRelayClock::learn(std::int64_t relayTime, std::int64_t sentAt, std::int64_t answeredAt) {
    if (relayTime <= 0 || !withinBound(sentAt) || !withinBound(answeredAt)) return;
    if (answeredAt < sentAt || answeredAt - sentAt > kMaxRoundTrip) return;
    const std::int64_t midway = sentAt + (answeredAt - sentAt) / 2;
    relayLessSteady_.store(clampImTimestamp(relayTime) - midway, std::memory_order_relaxed);
}

std::int64_t ImRelayClock::offset() const {
    if (relayLessSteady_.load(std::memory_order_relaxed) == kUnlearned) return 0;
    return now() - imNowMilliseconds();
}

}  // namespace kits
