#pragma once
// A row of round dots that swell and shrink one after the other while something loads. The dots
// move on the steady clock while animating and stand still where they are when stopped (they stay
// visible). Each start asks the delegate for the colour of every dot.

#include "platform/gfx/Color.h"
#include "platform/ui/View.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace fnd {
class Timer;
}

namespace ui {

class DottedActivityIndicatorView;

class DottedActivityIndicatorViewDelegate {
public:
    virtual ~DottedActivityIndicatorViewDelegate() = default;
    // The colour of the dot at `index` (0 = leftmost); none keeps the view's dotColor.
    virtual std::optional<gfx::Color> dottedActivityIndicatorColorForCircleAtIndex(DottedActivityIndicatorView& view,
                                                                                   std::size_t index) {
        (void)view;
        (void)index;
        return std::nullopt;
    }
};

class DottedActivityIndicatorView : public View {
public:
    // Seconds between two redraws while animating.
    static constexpr double frameInterval = 1.0 / 30;
    // The smallest scale of a dot; the largest is 1.
    static constexpr double minimumScale = 0.3;

    DottedActivityIndicatorView();
    explicit DottedActivityIndicatorView(const gfx::Rect& frame);
    ~DottedActivityIndicatorView() override;

    // Changes take effect at the next start.
    std::size_t numberOfCircles() const { return numberOfCircles_; }
    void setNumberOfCircles(std::size_t count) { numberOfCircles_ = count; }
    double radius() const { return radius_; }
    void setRadius(double radius) { radius_ = radius; }
    double internalSpacing() const { return spacing_; }
    void setInternalSpacing(double spacing) { spacing_ = spacing; }
    // Seconds one dot takes to swell and shrink back.
    double duration() const { return duration_; }
    void setDuration(double seconds) { duration_ = seconds > 0 ? seconds : duration_; }
    // Seconds between the starts of two neighbouring dots.
    double delay() const { return delay_; }
    void setDelay(double seconds) { delay_ = seconds >= 0 ? seconds : delay_; }
    gfx::Color dotColor() const { return dotColor_; }
    void setDotColor(gfx::Color color) { dotColor_ = color; }

    void setDelegate(std::weak_ptr<DottedActivityIndicatorViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<DottedActivityIndicatorViewDelegate> delegate() const { return delegate_.lock(); }

    // Lays the dots out in a row centred in the view (asking the delegate for their colours) and sets
    // them moving; nothing more while already animating.
    void startAnimating();
    // Leaves the dots where they are.
    void stopAnimating();
    bool isAnimating() const;

    // The dots, left to right (empty before the first start).
    const std::vector<std::shared_ptr<View>>& circles() const { return circles_; }
    // The scale of a dot at `elapsed` seconds after the start.
    double scaleAt(std::size_t index, double elapsed) const;

private:
    void buildCircles();
    void step();

    std::size_t numberOfCircles_ = 5;
    double radius_ = 10;
    double spacing_ = 3;
    double duration_ = 1.0;
    double delay_ = 0.2;
    gfx::Color dotColor_ = gfx::Color::rgb(253, 212, 14);
    std::weak_ptr<DottedActivityIndicatorViewDelegate> delegate_;
    std::vector<std::shared_ptr<View>> circles_;
    std::shared_ptr<fnd::Timer> timer_;
    double startedAt_ = 0;
};

}  // namespace ui
