/*
 * Tracks the followed touch by pointer, along with its item: mayBegin() decides whether to start,
 * follow() records the touch, and release() clears it and hands back the item.
 */
#include "platform/ui/ItemTouch.h"

#include <algorithm>
#include <utility>

namespace ui {

bool ItemTouch::mayBegin(const TouchSet& touches) {
    // The coasting note is cleared whatever the answer, so it blocks only the next touch to begin.
    const bool stopping = std::exchange(movingAtTouch_, false);
    return !touches.empty() && !touch_ && !stopping;
}

void ItemTouch::follow(const Touch* touch, const IndexPath& item) {
    touch_ = touch;
    item_ = item;
}

bool ItemTouch::isAmong(const TouchSet& touches) const {
    return touch_ && std::any_of(touches.begin(), touches.end(), [&](const auto& t) { return t.get() == touch_; });
}

std::optional<IndexPath> ItemTouch::release() {
    touch_ = nullptr;
    return std::exchange(item_, std::nullopt);
}

}  // namespace ui
