#pragma once
// A rounded box over a view that tells the user something is under way or has happened: a spinner,
// a view of the caller's or nothing, above a title line and a detail text.
//
// Geometry. The box is this view itself, a subview of the view it covers. Its content is stacked
// top to bottom, each item centred: the spinner (37 x 37) or the custom view at its own size, the
// title (one line), the detail text (wrapped); empty texts take no room; items are `spacing` apart.
// The box is the content plus `margin` on every side, at least `minimumSize`, and it is centred in
// its superview's bounds:
//     origin = (bounds.x + (W - w) / 2, bounds.y + (H - h) / 2),
// W x H being the superview's bounds size and w x h the box's, not rounded. So a box of exactly
// 150 x 120 (a 150 x 120 custom view with margin 0, or a minimum size of 150 x 120) stands at
// (85, 224) in a 320 x 568 view and at (112.5, 273.5) in a 375 x 667 view. Texts wrap or truncate
// so that the box keeps `margin` from the superview's sides. The box re-centres whenever its
// content or its superview's size changes.
//
// Several boxes on one view stack: each is a separate subview, the newest on top; none replaces
// another.
//
// Showing and hiding fade the box on the process clock (fadeDuration); hideAfterDelay counts on the
// clock too. A box hidden with removesFromSuperviewOnHide leaves its view when the fade ends, else it
// stays there, hidden. Main thread only.

#include "platform/gfx/Font.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

namespace fnd {
class Timer;
}

namespace ui {

class ActivityIndicatorView;
class Label;

enum class ProgressHudMode {
    indeterminate,  // a spinner
    customView,     // the caller's view
    text,           // texts only
};

class ProgressHud : public View {
public:
    static constexpr double defaultMargin = 20;
    static constexpr double spacing = 4;
    static constexpr double fadeDuration = 0.3;
    static constexpr double defaultCornerRadius = 10;

    ProgressHud();
    ~ProgressHud() override;

    // A new box added on top of the view's subviews and shown.
    static std::shared_ptr<ProgressHud> showOnView(const std::shared_ptr<View>& view, bool animated);
    // The boxes that are subviews of the view, bottom to top.
    static std::vector<std::shared_ptr<ProgressHud>> boxesInView(const View& view);

    void show(bool animated);
    // Hiding an already hidden box does nothing.
    void hide(bool animated);
    // A later call replaces an earlier one that has not fired; show() cancels it.
    void hideAfterDelay(double delay, bool animated);
    // From show() until hiding starts.
    bool isShowing() const { return showing_; }

    ProgressHudMode mode() const { return mode_; }
    void setMode(ProgressHudMode mode);
    // Shown in customView mode.
    const std::shared_ptr<View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> view);

    const std::string& labelText() const;
    void setLabelText(std::string text);
    const gfx::Font& labelFont() const;
    void setLabelFont(const gfx::Font& font);
    const std::string& detailsLabelText() const;
    void setDetailsLabelText(std::string text);
    const gfx::Font& detailsLabelFont() const;
    void setDetailsLabelFont(const gfx::Font& font);

    double margin() const { return margin_; }
    void setMargin(double margin);
    gfx::Size minimumSize() const { return minimumSize_; }
    void setMinimumSize(gfx::Size size);
    // Moves the box down (negative: up) from the centre of its superview by this many points.
    double yOffset() const { return yOffset_; }
    void setYOffset(double offset);

    bool removesFromSuperviewOnHide() const { return removesOnHide_; }
    void setRemovesFromSuperviewOnHide(bool removes) { removesOnHide_ = removes; }

    // The parts, for styling beyond the settings above (colours, alignment).
    const std::shared_ptr<Label>& label() const { return label_; }
    const std::shared_ptr<Label>& detailsLabel() const { return detailsLabel_; }
    const std::shared_ptr<ActivityIndicatorView>& indicator() const { return indicator_; }

    void layoutSubviews() override;
    void didMoveToSuperview() override;

private:
    // Sizes the box to its content, centres it in the superview and places the items.
    void arrange();
    void updateIndicator();
    void finishHiding();
    void cancelHideTimer();

    ProgressHudMode mode_ = ProgressHudMode::indeterminate;
    std::shared_ptr<ActivityIndicatorView> indicator_;
    std::shared_ptr<View> customView_;
    std::shared_ptr<Label> label_;
    std::shared_ptr<Label> detailsLabel_;
    double margin_ = defaultMargin;
    gfx::Size minimumSize_;
    double yOffset_ = 0;
    bool removesOnHide_ = false;
    bool showing_ = false;
    bool arranging_ = false;
    unsigned generation_ = 0;  // bumped by show and hide, so a stale fade's end does nothing
    std::shared_ptr<fnd::Timer> hideTimer_;
};

}  // namespace ui
