#pragma once
// Taps: a number of fingers that come down and lift without moving, a number of times in a row.
// A later tap must come down within maximumTapInterval of the previous lift (on the process clock)
// and near the first one; otherwise the recogniser fails.

#include "platform/ui/GestureRecognizer.h"

namespace fnd {
class Timer;
}

namespace ui {

class TapGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double maximumTapInterval = 0.35;  // seconds from a lift to the next touch
    static constexpr double allowableMovement = 10;     // points a finger may slide
    static constexpr double maximumTapDistance = 45;    // points between the taps of a series

    using GestureRecognizer::GestureRecognizer;
    ~TapGestureRecognizer() override;

    int numberOfTapsRequired = 1;
    int numberOfTouchesRequired = 1;

protected:
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    void stopWaiting();

    int tapsDone_ = 0;
    std::size_t touchesThisTap_ = 0;
    double lastLiftTime_ = 0;
    gfx::Point firstTapLocation_;
    std::vector<std::pair<const Touch*, gfx::Point>> starts_;
    std::shared_ptr<fnd::Timer> waiting_;
};

}  // namespace ui
