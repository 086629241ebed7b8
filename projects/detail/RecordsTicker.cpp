#include "projects/detail/RecordsTicker.h"

namespace zt {

std::optional<int> RecordsTicker::tick(std::size_t count) {
    // Held within the list, so that it cannot run past the end of an int on a long visit.
    i_ = count < minimumRows ? 0 : i_ + 1;
    if (count < minimumRows) return std::nullopt;
    if (static_cast<std::size_t>(i_) >= count) i_ = 0;
    return i_;
}

}  // namespace zt
