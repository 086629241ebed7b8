#pragma once
// A quick stroke in one of the allowed directions: recognised once the fingers have travelled
// minimumDistance mostly along the direction, at minimumVelocity or faster.

#include "platform/ui/GestureRecognizer.h"

namespace ui {

enum class SwipeDirection : unsigned { right = 1, left = 2, up = 4, down = 8 };
constexpr SwipeDirection operator|(SwipeDirection a, SwipeDirection b) { return SwipeDirection(unsigned(a) | unsigned(b)); }

class SwipeGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    SwipeDirection direction = SwipeDirection::right;
    int numberOfTouchesRequired = 1;
    double minimumDistance = 50;   // points along the direction
    double minimumVelocity = 200;  // points per second, averaged from touch-down

protected:
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    bool strokeDone(double now) const;

    gfx::Point start_;
    double startTime_ = 0;
};

}  // namespace ui
