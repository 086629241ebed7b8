#pragma once
// A finger held still for minimumPressDuration (on the process clock): begins then, reports
// changes as the finger moves, and ends when it lifts. Moving more than allowableMovement before
// the duration has passed makes it fail.

#include "platform/ui/GestureRecognizer.h"

namespace fnd {
class Timer;
}

namespace ui {

class LongPressGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    ~LongPressGestureRecognizer() override;

    double minimumPressDuration = 0.5;
    double allowableMovement = 10;
    int numberOfTouchesRequired = 1;

protected:
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    void stopTimer();

    gfx::Point start_;
    std::shared_ptr<fnd::Timer> timer_;
};

}  // namespace ui
