#pragma once
// The share count of the redeem and consign pop-ups: it starts at 0 and stays between 0 and the
// shares the holding holds, whether it is stepped or typed.
//
// Stepping starts from what the field shows: readTyped() takes a whole number the user typed
// (clamped into the range) as the count; a field that holds anything else (empty, a fraction,
// letters) leaves the count as it was. The field then shows text() in decimal.

#include <cstdint>
#include <string>
#include <string_view>

namespace zt {

class ShareCountStepper {
public:
    // A negative maximum counts as 0.
    explicit ShareCountStepper(std::int64_t maximum = 0);

    std::int64_t count() const { return count_; }
    std::int64_t maximum() const { return maximum_; }
    // Clamped into 0 ... maximum.
    void setCount(std::int64_t count);

    void readTyped(std::string_view text);
    void increment();
    void decrement();

    std::string text() const;

private:
    std::int64_t maximum_;
    std::int64_t count_ = 0;
};

}  // namespace zt
