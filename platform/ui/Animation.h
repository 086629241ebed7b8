#pragma once
// Animations of views and values on the steady clock (a step of the date moves none of them).
//
// The model jumps, the picture follows: a view property set inside an animation block takes its
// new value at once (reading it answers the target), while what is drawn (View::presentation())
// moves from the old value to the new one frame by frame. Values outside views (a scroll offset)
// are animated through a setter that is called with each step and finally with the exact target.
//
// Frames are driven by the main run loop: a repeating timer of frameInterval runs while anything
// is animating and is invalidated when nothing is. Each animation also ends exactly at its end date,
// so advancing a manual clock by the duration completes it. Completions run in the order the
// animations were started. A new animation of the same property (of the same view, or the same
// owner and key) replaces the running one, whose completion then receives finished = false; so does
// setting the property without animation.
//
// With animations disabled (setEnabled(false), performWithoutAnimation) or a duration and delay of
// zero, changes apply at once and the completion runs before animate() returns, with true.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"

namespace ui {

class View;

enum class AnimationCurve { easeInOut, easeIn, easeOut, linear };

struct AnimationOptions {
    double delay = 0;  // seconds before the animation starts; the picture keeps the old value
    AnimationCurve curve = AnimationCurve::easeInOut;
};

// The side a transition's picture comes in from.
enum class TransitionSide { fromRight, fromLeft, fromTop, fromBottom };

// A transition of a view's whole picture, of a kind named by text. "push" and "moveIn" slide the
// picture in from `side` by its own extent; every other kind fades it in.
struct LayerTransition {
    std::string type;
    TransitionSide side = TransitionSide::fromLeft;
    double duration = 0;
    std::optional<AnimationCurve> curve;  // none: the default pacing, linear
};

class Animation {
public:
    using Completion = std::function<void(bool finished)>;
    static constexpr double frameInterval = 1.0 / 60.0;

    static void animate(double duration, const std::function<void()>& changes, Completion completion = {});
    static void animate(double duration, const AnimationOptions& options, const std::function<void()>& changes,
                        Completion completion = {});
    // Applies the changes at once and fades the view in from transparent over the duration.
    static void transition(View& view, double duration, const std::function<void()>& changes,
                           Completion completion = {});
    // Runs a transition on the view's picture, leaving its model as it is; it ends by itself after
    // its duration. A later transition of the same picture property (the slide's transform, the
    // fade's alpha), or a change of that property, ends it. Nothing runs while animations are off.
    static void addTransition(View& view, const LayerTransition& transition);
    // The transitions running on the view, in the order they were added.
    static std::vector<LayerTransition> transitionsOf(const View& view);

    // A value outside the views. Inside an animation block the setter is called on each frame with
    // the value between `from` and `to`, and at the end with `to`; outside one (or with animations
    // off) it is called once with `to` before this returns. The animation stops, calling nothing
    // more, once `owner` is gone; the setter should itself hold the owner weakly.
    static void animateValue(const std::weak_ptr<const void>& owner, std::string_view key, double from, double to,
                             std::function<void(double)> setter);

    static void setEnabled(bool enabled);
    static bool isEnabled();
    static void performWithoutAnimation(const std::function<void()>& changes);

    // Whether anything is animating or waiting for its completion.
    static bool isRunning();
    // Stops everything where it is: pictures show the model values and every pending completion runs
    // now with false. For tests that change clocks between cases.
    static void cancelAll();

    // The eased progress (0..1) of the curve at time fraction t (0..1).
    static double ease(AnimationCurve curve, double t);
};

namespace detail {

enum class ViewProperty { center, bounds, transform, alpha, backgroundColor };
using ViewValue = std::variant<gfx::Point, gfx::Rect, gfx::AffineTransform, double, std::optional<gfx::Color>>;

// Told by View after the model value of an animatable property changed.
void viewPropertyChanged(View& view, ViewProperty property, const ViewValue& from, const ViewValue& to);
// Told by View's destructor: its animations end without touching it.
void viewDestroyed(View* view);

}  // namespace detail

}  // namespace ui
