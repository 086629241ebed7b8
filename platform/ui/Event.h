#pragma once
// What the window hands to responders and recognisers with each step of a touch sequence.

#include "platform/ui/Touch.h"

namespace ui {

class Event {
public:
    Event(double timestamp, TouchSet allTouches) : timestamp_(timestamp), allTouches_(std::move(allTouches)) {}

    // On the steady clock, as a touch's.
    double timestamp() const { return timestamp_; }
    // Every touch that is down (or lifting) in this step, whatever view it belongs to.
    const TouchSet& allTouches() const { return allTouches_; }
    TouchSet touchesForView(const View* view) const;

private:
    double timestamp_;
    TouchSet allTouches_;
};

}  // namespace ui
