#pragma once
// The random source of the sample data: a fixed seed, and exactly one draw of the engine per value
// whatever its range, so that a value taken relative to "now" (a date) never shifts the ones after
// it: the sample figures come out the same whenever the data is seeded.

#include <cstdint>
#include <random>

namespace sandbox {

class SampleRandom {
public:
    explicit SampleRandom(std::uint32_t seed) : engine_(seed) {}

    // A whole number from lo to hi, both included (hi >= lo).
    long between(long lo, long hi);

private:
    std::mt19937 engine_;
};

}  // namespace sandbox
