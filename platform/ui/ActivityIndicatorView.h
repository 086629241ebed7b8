#pragma once
// The spinning spokes shown while something loads. The spokes turn one step at a time on the
// process clock while animating; a stopped indicator hides unless told otherwise.

#include "platform/ui/View.h"

#include <memory>

namespace fnd {
class Timer;
}

namespace ui {

enum class ActivityIndicatorStyle { whiteLarge, white, gray };

class ActivityIndicatorView : public View {
public:
    static constexpr int spokes = 12;
    static constexpr double stepInterval = 1.0 / spokes;  // one turn a second

    explicit ActivityIndicatorView(ActivityIndicatorStyle style = ActivityIndicatorStyle::white);
    explicit ActivityIndicatorView(const gfx::Rect& frame);
    ~ActivityIndicatorView() override;

    ActivityIndicatorStyle activityIndicatorViewStyle() const { return style_; }
    // Also resizes the indicator to the style's size (37 points large, 20 otherwise), keeping its centre.
    void setActivityIndicatorViewStyle(ActivityIndicatorStyle style);
    gfx::Color color() const { return color_; }
    void setColor(gfx::Color color);
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const;
    // The spoke drawn brightest, 0 .. spokes - 1; moves one step per stepInterval while animating.
    int leadingSpoke() const { return step_; }

    static gfx::Size sizeForStyle(ActivityIndicatorStyle style);
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void draw(gfx::Painter& painter, const gfx::Rect& rect) override;

private:
    ActivityIndicatorStyle style_;
    gfx::Color color_;
    bool hidesWhenStopped_ = true;
    int step_ = 0;
    std::shared_ptr<fnd::Timer> timer_;
};

}  // namespace ui
