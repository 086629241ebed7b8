#pragma once
// The one finger that may select an item of a scrolling list (a table's row, a collection's item).
// It is followed from the item it came down on, unless the content was still coasting then (such a
// touch only stops it); it is dropped when it leaves that item or is cancelled, and selects the item
// when it lifts.

#include "platform/ui/Event.h"
#include "platform/ui/IndexPath.h"

#include <optional>

namespace ui {

class ItemTouch {
public:
    // From hitTest, before the scroll view stops the content.
    void noteContentMoving(bool moving) { movingAtTouch_ = moving; }
    // From touchesBegan: whether a new touch may be followed. Uses up the note on the content.
    bool mayBegin(const TouchSet& touches);

    void follow(const Touch* touch, const IndexPath& item);
    bool isFollowing() const { return touch_ != nullptr; }
    // Whether the followed finger is among `touches`.
    bool isAmong(const TouchSet& touches) const;
    const Touch* touch() const { return touch_; }
    const std::optional<IndexPath>& item() const { return item_; }
    // Stops following; answers the item the finger was on.
    std::optional<IndexPath> release();

private:
    bool movingAtTouch_ = false;
    const Touch* touch_ = nullptr;
    std::optional<IndexPath> item_;
};

}  // namespace ui
