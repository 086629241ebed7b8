#pragma once
// A ring that shows a fraction: the track is the whole circle, the progress an arc over it that
// starts at the top and runs clockwise, and the fraction stands as a whole percentage in the
// centre (a label the owner may restyle or hide). The ring is centred in the bounds and its line
// lies inside the bounds' smaller side.

#include "platform/gfx/Color.h"
#include "platform/ui/View.h"

#include <memory>

namespace ui {

class Label;

class CircularProgressView : public View {
public:
    // Seconds an animated change takes.
    static constexpr double animationDuration = 0.5;

    CircularProgressView();
    explicit CircularProgressView(const gfx::Rect& frame);
    ~CircularProgressView() override;

    double progress() const { return progress_; }
    // Clamped to 0..1 (NaN counts as 0). With animation the arc moves there on the clock; a new
    // change replaces one still running.
    void setProgress(double progress, bool animated = false);
    // The fraction drawn now, which lags behind progress() while animating.
    double displayedProgress() const { return shown_; }

    gfx::Color progressColor() const { return progressColor_; }
    void setProgressColor(gfx::Color color);
    gfx::Color trackColor() const { return trackColor_; }
    void setTrackColor(gfx::Color color);
    double lineWidth() const { return lineWidth_; }
    // Negative or NaN counts as 0 (nothing drawn).
    void setLineWidth(double width);

    // Shows the displayed fraction as "0%" to "100%"; setProgressColor() also colours it.
    const std::shared_ptr<Label>& percentageLabel() const { return label_; }

    void layoutSubviews() override;
    void draw(gfx::Painter& painter, const gfx::Rect& rect) override;

private:
    void setup();
    void show(double fraction);

    double progress_ = 0;
    double shown_ = 0;
    gfx::Color progressColor_ = gfx::Color::rgb(0, 122, 255);
    gfx::Color trackColor_ = gfx::Color::rgb(230, 230, 230);
    double lineWidth_ = 2;
    std::shared_ptr<Label> label_;
};

}  // namespace ui
