/*
 * Keeps a share count between 0 and a maximum, whether it is set, stepped or read from typed text.
 */
#include "account/holdings/ShareCountStepper.h"

#include "platform/foundation/Text.h"

#include <algorithm>
#include <charconv>

namespace zt {

// A negative maximum becomes 0, so the count can only ever be 0.
ShareCountStepper::ShareCountStepper(std::int64_t maximum) : maximum_(std::max<std::int64_t>(0, maximum)) {}

void ShareCountStepper::setCount(std::int64_t count) { count_ = std::clamp<std::int64_t>(count, 0, maximum_); }

void ShareCountStepper::readTyped(std::string_view text) {
    const std::string trimmed = fnd::Text::trimWhitespaceAndNewlines(text);
    // After trimming, only ASCII digits are read: "", "12.5", "-3" and "3a" all leave the count as
    // it was.
    if (trimmed.empty() || !std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return;
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    // Too many digits to read: more than any holding holds.
    if (error == std::errc::result_out_of_range) {
        count_ = maximum_;
        return;
    }
    if (error != std::errc() || end != trimmed.data() + trimmed.size()) return;
    // Larger values are clamped: with maximum 5, a typed "9" gives 5.
    count_ = value > static_cast<std::uint64_t>(maximum_) ? maximum_ : static_cast<std::int64_t>(value);
}

void ShareCountStepper::increment() {
    if (count_ < maximum_) ++count_;
}

void ShareCountStepper::decrement() {
    if (count_ > 0) --count_;
}

std::string ShareCountStepper::text() const { return std::to_string(count_); }

}  // namespace zt
