#pragma once
// One finger on the screen, from the moment it comes down until it lifts or is cancelled.

#include "platform/gfx/Geometry.h"

#include <memory>
#include <vector>

namespace ui {

class View;
class Window;
class GestureRecognizer;

enum class TouchPhase { began, moved, stationary, ended, cancelled };

class Touch {
public:
    Touch(gfx::Point locationInWindow, double timestamp);

    TouchPhase phase() const { return phase_; }
    // On the steady clock (fnd::steadyNow()), for measuring gestures; not a date.
    double timestamp() const { return timestamp_; }
    // 1 for a first tap, 2 when this touch came down soon after and near the previous one, ...
    int tapCount() const { return tapCount_; }

    gfx::Point locationInWindow() const { return location_; }
    gfx::Point previousLocationInWindow() const { return previousLocation_; }
    // In the given view's coordinates; a null view means the window's.
    gfx::Point locationInView(const View* view) const;
    gfx::Point previousLocationInView(const View* view) const;

    // The view the touch came down on (found by hit testing), and its window.
    std::shared_ptr<View> view() const { return view_.lock(); }
    std::shared_ptr<Window> window() const { return window_.lock(); }
    // The recognisers that follow this touch.
    std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers() const;

private:
    friend class Window;
    friend class GestureRecognizer;

    void moveTo(gfx::Point location, double timestamp, TouchPhase phase);

    gfx::Point location_;
    gfx::Point previousLocation_;
    double timestamp_ = 0;
    TouchPhase phase_ = TouchPhase::began;
    int tapCount_ = 1;
    std::weak_ptr<View> view_;
    std::weak_ptr<Window> window_;
    std::vector<std::weak_ptr<GestureRecognizer>> recognizers_;
    bool deliveredToView_ = true;  // false once a recogniser cancelled the touch in its view
};

using TouchSet = std::vector<std::shared_ptr<Touch>>;

}  // namespace ui
