#pragma once
// A thin bar that fills from the left with progress from 0 to 1.

#include "platform/ui/View.h"

namespace ui {

enum class ProgressViewStyle { defaultStyle, bar };

class ProgressView : public View {
public:
    static constexpr double barHeight = 2;

    explicit ProgressView(ProgressViewStyle style = ProgressViewStyle::defaultStyle);
    explicit ProgressView(const gfx::Rect& frame);
    ~ProgressView() override;

    ProgressViewStyle progressViewStyle() const { return style_; }
    void setProgressViewStyle(ProgressViewStyle style);
    double progress() const { return progress_; }
    // Clamped to 0..1 (NaN counts as 0). With animation the bar slides there on the clock.
    void setProgress(double progress, bool animated = false);

    gfx::Color progressTintColor() const { return progressTint_; }
    void setProgressTintColor(gfx::Color color);
    gfx::Color trackTintColor() const { return trackTint_; }
    void setTrackTintColor(gfx::Color color);

    // The filled part (bounds coordinates), as drawn now.
    gfx::Rect progressRect() const;

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void draw(gfx::Painter& painter, const gfx::Rect& rect) override;

private:
    ProgressViewStyle style_;
    double progress_ = 0;
    double shown_ = 0;  // the progress drawn, which lags behind while animating
    gfx::Color progressTint_ = gfx::Color::rgb(0, 122, 255);
    gfx::Color trackTint_ = gfx::Color::rgb(183, 183, 183);
};

}  // namespace ui
