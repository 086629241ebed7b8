#include "sandbox/SampleRandom.h"

namespace sandbox {

long SampleRandom::between(long lo, long hi) {
    // The slight bias of a remainder is of no matter for sample data; a fixed use of the engine is.
    const auto span = static_cast<std::uint64_t>(hi - lo) + 1;
    return lo + static_cast<long>(static_cast<std::uint64_t>(engine_()) % span);
}

}  // namespace sandbox
