#pragma once
// A drag: begins once the fingers have moved hysteresis points, changes with each move, ends when
// they lift. Translation and velocity are read in any view's coordinates.

#include "platform/ui/GestureRecognizer.h"

namespace ui {

class PanGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    static constexpr double hysteresis = 10;  // points before a drag begins
    int minimumNumberOfTouches = 1;
    int maximumNumberOfTouches = 1000;

    // Movement since the fingers came down (or since setTranslation), in the view's coordinates;
    // a null view means the window.
    gfx::Point translationInView(const View* view) const;
    void setTranslation(gfx::Point translation, const View* view);
    // Points per second at the latest move, in the view's coordinates; zero when the clock did not
    // move between the last two steps, or when the fingers rested a moment before lifting.
    gfx::Point velocityInView(const View* view) const;

protected:
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    gfx::Point start_;       // window coordinates where the translation is zero
    gfx::Point last_;        // last centroid, window coordinates
    double lastTime_ = 0;
    gfx::Point velocity_;    // window coordinates per second
    std::size_t lastCount_ = 0;
};

}  // namespace ui
