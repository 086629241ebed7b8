/*
 * Keeps one touch's window position, previous position, time and phase, which Window and
 * GestureRecognizer update through moveTo. Positions are converted into a view's coordinates
 * through that view and the touch's window.
 */
#include "platform/ui/Touch.h"

#include "platform/ui/Event.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

Touch::Touch(gfx::Point locationInWindow, double timestamp)
    : location_(locationInWindow), previousLocation_(locationInWindow), timestamp_(timestamp) {}

gfx::Point Touch::locationInView(const View* view) const {
    if (!view) return location_;
    auto w = window_.lock();
    return view->convertPointFrom(location_, w.get());
}

gfx::Point Touch::previousLocationInView(const View* view) const {
    if (!view) return previousLocation_;
    auto w = window_.lock();
    return view->convertPointFrom(previousLocation_, w.get());
}

std::vector<std::shared_ptr<GestureRecognizer>> Touch::gestureRecognizers() const {
    std::vector<std::shared_ptr<GestureRecognizer>> out;
    for (const auto& weak : recognizers_) {
        // Recognisers that have already been destroyed are skipped.
        if (auto r = weak.lock()) out.push_back(std::move(r));
    }
    return out;
}

void Touch::moveTo(gfx::Point location, double timestamp, TouchPhase phase) {
    // Each move shifts the current location into the previous one.
    previousLocation_ = location_;
    location_ = location;
    timestamp_ = timestamp;
    phase_ = phase;
}

TouchSet Event::touchesForView(const View* view) const {
    TouchSet out;
    for (const auto& t : allTouches_) {
        // Matches by pointer, so a touch whose view is gone matches a null view.
        if (t->view().get() == view) out.push_back(t);
    }
    return out;
}

}  // namespace ui
