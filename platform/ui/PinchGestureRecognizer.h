#pragma once
// Two fingers moving apart or together. scale is the ratio of their distance to the distance when
// the gesture began (times the scale last set); velocity is scale per second.

#include "platform/ui/GestureRecognizer.h"

namespace ui {

class PinchGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    static constexpr double hysteresis = 8;  // points the finger distance must change to begin

    double scale() const { return scale_; }
    // Makes the present finger distance stand for the given scale (typically 1 after applying it).
    void setScale(double scale);
    double velocity() const { return velocity_; }

protected:
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    double fingerDistance() const;

    double scale_ = 1;
    double velocity_ = 0;
    double initialDistance_ = 0;
    double baseDistance_ = 0;
    double baseScale_ = 1;
    double lastTime_ = 0;
};

}  // namespace ui
