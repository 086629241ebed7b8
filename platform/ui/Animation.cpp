/*
 * Runs the process's implicit animations. Property changes made inside an animate block become
 * tracks, which a repeating timer interpolates until each group's end. View setters report each
 * change through detail::viewPropertyChanged. While a group is being captured, the engine records
 * a track with its from and to values and shows the from value as the view's presented value,
 * while the model already holds the end state. tick() writes interpolated presented values or
 * calls value setters and removes finished tracks. flush() then runs each group's completion once
 * all of its tracks have ended or been replaced.
 */
#include "platform/ui/Animation.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace ui {
namespace {

double lerp(double a, double b, double t) { return a + (b - a) * t; }

// Times as large as dates near 2026 (a test's manual clock) are only exact to about 2.4e-7 s in
// double seconds, so a clock advanced by 0.35 twice may stop a hair short of a time 0.7 s ahead.
// An animation counts as ended this close to its end, and its end timer fires this early.
constexpr double kEndTolerance = 1e-5;

// A transform as rotation, scales, shear and translation, so that turning animates as turning.
struct Decomposed {
    double angle, sx, sy, shear, tx, ty;
};

// The angle and sx come from the first column, and shear and sy are the second column seen in the
// rotated frame. A quarter turn (a 0, b 1, c -1, d 0) gives angle pi/2, sx 1, sy 1 and shear 0.
Decomposed decompose(const gfx::AffineTransform& m) {
    Decomposed d{};
    d.sx = std::hypot(m.a, m.b);
    // A zero first column has no direction, so angle 0 leaves the second column directly as shear
    // and sy.
    d.angle = d.sx > 0 ? std::atan2(m.b, m.a) : 0;
    const double cs = std::cos(d.angle), sn = std::sin(d.angle);
    d.shear = m.c * cs + m.d * sn;
    d.sy = -m.c * sn + m.d * cs;
    d.tx = m.tx;
    d.ty = m.ty;
    return d;
}

// The inverse of decompose: it rotates the columns (sx, 0) and (shear, sy) by angle.
gfx::AffineTransform recompose(const Decomposed& d) {
    const double cs = std::cos(d.angle), sn = std::sin(d.angle);
    return {d.sx * cs, d.sx * sn, d.shear * cs - d.sy * sn, d.shear * sn + d.sy * cs, d.tx, d.ty};
}

gfx::AffineTransform interpolate(const gfx::AffineTransform& a, const gfx::AffineTransform& b, double t) {
    Decomposed da = decompose(a), db = decompose(b);
    // The difference is wrapped into [-pi, pi] so the turn takes the short way round. Going from
    // 170 degrees to -170 degrees gives a delta of +20 degrees, not -340.
    double delta = db.angle - da.angle;
    if (delta > std::numbers::pi) delta -= 2 * std::numbers::pi;
    if (delta < -std::numbers::pi) delta += 2 * std::numbers::pi;
    return recompose({da.angle + delta * t, lerp(da.sx, db.sx, t), lerp(da.sy, db.sy, t), lerp(da.shear, db.shear, t),
                      lerp(da.tx, db.tx, t), lerp(da.ty, db.ty, t)});
}

std::optional<gfx::Color> interpolate(const std::optional<gfx::Color>& a, const std::optional<gfx::Color>& b,
                                      double t) {
    if (!a && !b) return std::nullopt;
    // No colour fades like the other colour made transparent.
    const gfx::Color ca = a ? *a : b->withAlpha(0);
    const gfx::Color cb = b ? *b : a->withAlpha(0);
    // From no colour to opaque red, t 0.5 gives red at alpha 0.5.
    return gfx::Color{lerp(ca.r, cb.r, t), lerp(ca.g, cb.g, t), lerp(ca.b, cb.b, t), lerp(ca.a, cb.a, t)};
}

// from and to must hold the same alternative, since std::get on to throws std::bad_variant_access
// otherwise. The last case handles the optional colour.
detail::ViewValue interpolate(const detail::ViewValue& from, const detail::ViewValue& to, double t) {
    if (auto* a = std::get_if<gfx::Point>(&from)) {
        const auto& b = std::get<gfx::Point>(to);
        return gfx::Point{lerp(a->x, b.x, t), lerp(a->y, b.y, t)};
    }
    if (auto* a = std::get_if<gfx::Rect>(&from)) {
        const auto& b = std::get<gfx::Rect>(to);
        return gfx::Rect{lerp(a->origin.x, b.origin.x, t), lerp(a->origin.y, b.origin.y, t),
                         lerp(a->size.width, b.size.width, t), lerp(a->size.height, b.size.height, t)};
    }
    if (auto* a = std::get_if<gfx::AffineTransform>(&from)) return interpolate(*a, std::get<gfx::AffineTransform>(to), t);
    if (auto* a = std::get_if<double>(&from)) return lerp(*a, std::get<double>(to), t);
    return interpolate(std::get<std::optional<gfx::Color>>(from), std::get<std::optional<gfx::Color>>(to), t);
}

// x(u) and y(u) of a cubic Bezier from (0,0) to (1,1) with control points (x1,y1), (x2,y2); answers
// y for the given x.
double cubicBezier(double x1, double y1, double x2, double y2, double x) {
    // The Bernstein form with end points 0 and 1, so only the two control coordinates appear.
    auto coord = [](double p1, double p2, double u) {
        const double v = 1 - u;
        return 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u;
    };
    // Starts at u = x, which is close for near-linear curves, then bisects [0, 1] for x(u) = x.
    // This works because x(u) rises when both control x values lie in [0, 1]. It stops after 60
    // halvings or within 1e-9, then evaluates y at that u.
    double lo = 0, hi = 1, u = x;
    for (int i = 0; i < 60; ++i) {
        const double cx = coord(x1, x2, u);
        if (std::fabs(cx - x) < 1e-9) break;
        if (cx < x) {
            lo = u;
        } else {
            hi = u;
        }
        u = (lo + hi) / 2;
    }
    return coord(y1, y2, u);
}

}  // namespace

// The process's animations. Main thread only; never destroyed, so that views dying at exit can
// still report to it.
class AnimationEngine {
public:
    static AnimationEngine& instance() {
        static auto* engine = new AnimationEngine;
        return *engine;
    }

    // One animate call, shared by all of its tracks. live counts the tracks still running.
    // interrupted is set when a track is replaced or its owner goes, and the completion receives
    // its negation.
    struct Group {
        std::uint64_t id = 0;
        double start = 0;
        double end = 0;
        AnimationCurve curve = AnimationCurve::easeInOut;
        Animation::Completion completion;
        int live = 0;
        bool interrupted = false;
    };

    struct Track {
        std::shared_ptr<Group> group;
        const void* owner = nullptr;  // identity with `key`
        std::string key;
        // A view property...
        View* view = nullptr;
        detail::ViewProperty property = detail::ViewProperty::center;
        detail::ViewValue from, to;
        // ...or a value with a setter.
        bool isValue = false;
        // Watched so that a value track ends, interrupted, once its owner has gone.
        std::weak_ptr<const void> valueOwner;
        std::function<void(double)> setter;
        double fromValue = 0, toValue = 0;
        // Set on the track that draws a transition.
        std::optional<LayerTransition> transition;
    };

    // Setting enabled to false, or withoutAnimation above 0, makes every change apply at once.
    bool enabled = true;
    int withoutAnimation = 0;

    // Changes are recorded only inside an animate block, with animations on and outside
    // performWithoutAnimation. The innermost block gets them.
    bool capturing() const { return !capture_.empty() && enabled && withoutAnimation == 0; }

    void animate(double duration, const AnimationOptions& options, const std::function<void()>& changes,
                 Animation::Completion completion) {
        // Changes apply directly, and the completion runs at once with true, when animations are
        // off, when inside performWithoutAnimation, or when neither duration nor delay is
        // positive. A delay alone still animates, over a zero duration.
        if (!enabled || withoutAnimation > 0 || (duration <= 0 && options.delay <= 0)) {
            performWithoutAnimation(changes);
            if (completion) completion(true);
            return;
        }
        auto group = makeGroup(std::max(0.0, duration), options, std::move(completion));
        capture_.push_back(group);
        // Pop removes the group from the capture stack even if changes throws, so nested animate
        // calls capture into their own groups.
        struct Pop {
            std::vector<std::shared_ptr<Group>>& stack;
            ~Pop() { stack.pop_back(); }
        } pop{capture_};
        if (changes) changes();
        // A group that captured no tracks is still started, so its completion runs from the tick
        // at its end time.
        start(group);
    }

    void transition(View& view, double duration, const std::function<void()>& changes,
                    Animation::Completion completion) {
        // The changes apply at once, and the view then fades from alpha 0 up to its current alpha.
        performWithoutAnimation(changes);
        if (!enabled || withoutAnimation > 0 || duration <= 0) {
            if (completion) completion(true);
            return;
        }
        auto group = makeGroup(duration, {}, std::move(completion));
        // A running alpha track on this view is replaced first, and its group is marked
        // interrupted.
        removeTrack(&view, keyOf(detail::ViewProperty::alpha));
        addViewTrack(group, view, detail::ViewProperty::alpha, 0.0, view.alpha());
        start(group);
    }

    void addTransition(View& view, const LayerTransition& transition) {
        if (!enabled || withoutAnimation > 0 || transition.duration <= 0) return;
        AnimationOptions options;
        options.curve = transition.curve.value_or(AnimationCurve::linear);
        auto group = makeGroup(transition.duration, options, {});
        // push and moveIn slide the view in by animating a translated transform back to its model
        // transform; any other type fades in. For fromRight on a view 375 wide, the view starts
        // 375 points to the right.
        const bool slides = transition.type == "push" || transition.type == "moveIn";
        const auto property = slides ? detail::ViewProperty::transform : detail::ViewProperty::alpha;
        removeTrack(&view, keyOf(property));
        if (slides) {
            const gfx::Size size = view.bounds().size;
            gfx::Point offset;
            switch (transition.side) {
                case TransitionSide::fromRight: offset.x = size.width; break;
                case TransitionSide::fromLeft: offset.x = -size.width; break;
                case TransitionSide::fromTop: offset.y = -size.height; break;
                case TransitionSide::fromBottom: offset.y = size.height; break;
            }
            const gfx::AffineTransform model = view.transform();
            addViewTrack(group, view, property, model.concat(gfx::AffineTransform::translation(offset.x, offset.y)),
                         model);
        } else {
            addViewTrack(group, view, property, 0.0, view.alpha());
        }
        // addViewTrack appended the new track last, so back() is that track.
        tracks_.back().transition = transition;
        start(group);
    }

    std::vector<LayerTransition> transitionsOf(const View& view) const {
        std::vector<LayerTransition> out;
        for (const auto& t : tracks_) {
            if (t.view == &view && t.transition) out.push_back(*t.transition);
        }
        return out;
    }

    void performWithoutAnimation(const std::function<void()>& changes) {
        ++withoutAnimation;
        struct Restore {
            int& depth;
            ~Restore() { --depth; }
        } restore{withoutAnimation};
        if (changes) changes();
    }

    void viewChanged(View& view, detail::ViewProperty property, const detail::ViewValue& from,
                     const detail::ViewValue& to) {
        // Any change, animated or not, ends the running track for that view property, and the view
        // shows its model value unless a new track is captured.
        removeTrack(&view, keyOf(property));
        if (capturing()) addViewTrack(capture_.back(), view, property, from, to);
    }

    void valueChanged(const std::weak_ptr<const void>& owner, std::string_view key, double from, double to,
                      std::function<void(double)> setter) {
        // The owner's address identifies the value. An expired owner gives null, so the setter
        // runs with to at once and nothing is tracked.
        const void* identity = owner.lock().get();
        if (identity) removeTrack(identity, std::string(key));
        if (!capturing() || !identity) {
            if (setter) setter(to);
            return;
        }
        Track t;
        t.group = capture_.back();
        t.owner = identity;
        t.key = std::string(key);
        t.isValue = true;
        t.valueOwner = owner;
        t.setter = std::move(setter);
        t.fromValue = from;
        t.toValue = to;
        t.group->live++;
        tracks_.push_back(std::move(t));
    }

    // Drops the dying view's tracks so that no tick touches a freed view. Their groups then finish
    // interrupted on the posted flush.
    void viewDestroyed(View* view) {
        bool removed = false;
        for (auto it = tracks_.begin(); it != tracks_.end();) {
            if (it->view == view) {
                it->group->interrupted = true;
                it->group->live--;
                it = tracks_.erase(it);
                removed = true;
            } else {
                ++it;
            }
        }
        if (removed) scheduleFlush();
    }

    // Pending groups count too, so a group with no tracks reads as running until its end.
    bool running() const { return !tracks_.empty() || !pending_.empty(); }

    void cancelAll() {
        // Both lists are moved out before any completion runs, so animations that the completions
        // start are kept rather than cancelled.
        auto tracks = std::move(tracks_);
        tracks_.clear();
        for (auto& t : tracks) {
            if (t.view) clearPresented(*t.view, t.property);
        }
        auto groups = std::move(pending_);
        pending_.clear();
        stopTicker();
        for (auto& g : groups) {
            if (g->completion) g->completion(false);
        }
    }

    void tick() {
        const double now = fnd::steadyNow();
        struct Call {
            std::function<void(double)> setter;
            double value;
        };
        // Setters are collected and called after the loop, because a setter may start or replace
        // tracks and so change tracks_ while the loop walks it.
        std::vector<Call> calls;
        for (auto it = tracks_.begin(); it != tracks_.end();) {
            Track& t = *it;
            Group& g = *t.group;
            if (t.isValue && t.valueOwner.expired()) {
                g.interrupted = true;
                g.live--;
                it = tracks_.erase(it);
                continue;
            }
            // A group ending at 10.0 counts as done from 9.99999 on.
            const bool done = now >= g.end - kEndTolerance;
            if (t.view) {
                if (done) {
                    clearPresented(*t.view, t.property);
                } else {
                    // Before a delayed group's start, progress is 0, so the view shows the from
                    // value.
                    setPresented(*t.view, t.property, interpolate(t.from, t.to, progress(g, now)));
                }
                t.view->invalidate();
            } else if (done) {
                calls.push_back({t.setter, t.toValue});
            } else if (now >= g.start) {
                calls.push_back({t.setter, lerp(t.fromValue, t.toValue, progress(g, now))});
            }
            if (done) {
                g.live--;
                it = tracks_.erase(it);
            } else {
                ++it;
            }
        }
        for (const auto& c : calls) {
            if (c.setter) c.setter(c.value);
        }
        // Completions run only after every value of this tick has been applied.
        flush(now);
        if (tracks_.empty()) stopTicker();
    }

private:
    std::vector<std::shared_ptr<Group>> capture_;
    std::vector<std::shared_ptr<Group>> pending_;  // started, completion not yet run; in start order
    std::vector<Track> tracks_;
    std::shared_ptr<fnd::Timer> ticker_;
    std::uint64_t nextId_ = 1;
    bool flushPosted_ = false;

    // A view property's key is one character, '0' plus the enumerator's value.
    static std::string keyOf(detail::ViewProperty p) { return std::string(1, char('0' + int(p))); }

    std::shared_ptr<Group> makeGroup(double duration, const AnimationOptions& options,
                                     Animation::Completion completion) {
        auto g = std::make_shared<Group>();
        g->id = nextId_++;
        // A negative delay counts as none.
        g->start = fnd::steadyNow() + std::max(0.0, options.delay);
        g->end = g->start + duration;
        g->curve = options.curve;
        g->completion = std::move(completion);
        return g;
    }

    void start(const std::shared_ptr<Group>& group) {
        pending_.push_back(group);
        // A one-shot tick fires slightly before the group's end, so the group finishes on time
        // even when no ticker runs, such as a group with no tracks.
        fnd::RunLoop::main().after(std::max(0.0, group->end - fnd::steadyNow() - kEndTolerance),
                                  [] { AnimationEngine::instance().tick(); });
        // One ticker serves all groups, and it stops once a tick finds no tracks left.
        if (group->live > 0 && !ticker_) {
            ticker_ = fnd::Timer::schedule(Animation::frameInterval, true,
                                           [](fnd::Timer&) { AnimationEngine::instance().tick(); });
        }
    }

    void stopTicker() {
        if (ticker_) ticker_->invalidate();
        ticker_.reset();
    }

    // A linear group from 2.0 to 4.0 gives 0.5 at time 3.0, and a zero-length group gives 1 once
    // started.
    static double progress(const Group& g, double now) {
        if (now <= g.start) return 0;
        if (now >= g.end || g.end <= g.start) return 1;
        return Animation::ease(g.curve, (now - g.start) / (g.end - g.start));
    }

    void addViewTrack(const std::shared_ptr<Group>& group, View& view, detail::ViewProperty property,
                      const detail::ViewValue& from, const detail::ViewValue& to) {
        Track t;
        t.group = group;
        t.owner = &view;
        t.key = keyOf(property);
        t.view = &view;
        t.property = property;
        t.from = from;
        t.to = to;
        group->live++;
        // The view shows the from value at once, while its model already holds the end value.
        setPresented(view, property, from);
        tracks_.push_back(std::move(t));
    }

    // At most one track for this owner and key is removed. Its group is marked interrupted, and
    // its completion may run on the posted flush.
    void removeTrack(const void* owner, const std::string& key) {
        auto it = std::find_if(tracks_.begin(), tracks_.end(),
                               [&](const Track& t) { return t.owner == owner && t.key == key; });
        if (it == tracks_.end()) return;
        if (it->view) clearPresented(*it->view, it->property);
        it->group->interrupted = true;
        it->group->live--;
        tracks_.erase(it);
        scheduleFlush();
    }

    // Only one flush is posted at a time, and it covers any removals made before it runs.
    void scheduleFlush() {
        if (flushPosted_) return;
        flushPosted_ = true;
        fnd::RunLoop::main().post([] {
            auto& engine = AnimationEngine::instance();
            engine.flushPosted_ = false;
            engine.flush(fnd::steadyNow());
        });
    }

    void flush(double now) {
        std::vector<std::shared_ptr<Group>> ready;
        for (const auto& g : pending_) {
            // A group is ready when none of its tracks runs and it has either been interrupted or
            // reached its end, so an interrupted group can finish before its end time.
            if (g->live <= 0 && (g->interrupted || now >= g->end - kEndTolerance)) ready.push_back(g);
        }
        if (ready.empty()) return;
        // Ready groups leave pending_ before their completions run, so a completion that re-enters
        // flush cannot run one of them twice.
        std::erase_if(pending_, [&](const auto& g) { return std::find(ready.begin(), ready.end(), g) != ready.end(); });
        for (const auto& g : ready) {
            if (g->completion) g->completion(!g->interrupted);
        }
    }

    // Writes the view's presented override, and the value's alternative must match the property.
    static void setPresented(View& view, detail::ViewProperty property, const detail::ViewValue& value) {
        auto& p = view.presented_;
        switch (property) {
            case detail::ViewProperty::center:
                p.center = std::get<gfx::Point>(value);
                break;
            case detail::ViewProperty::bounds:
                p.bounds = std::get<gfx::Rect>(value);
                break;
            case detail::ViewProperty::transform:
                p.transform = std::get<gfx::AffineTransform>(value);
                break;
            case detail::ViewProperty::alpha:
                p.alpha = std::get<double>(value);
                break;
            case detail::ViewProperty::backgroundColor:
                p.backgroundColor = std::get<std::optional<gfx::Color>>(value);
                break;
        }
    }

    static void clearPresented(View& view, detail::ViewProperty property) {
        auto& p = view.presented_;
        switch (property) {
            case detail::ViewProperty::center:
                p.center.reset();
                break;
            case detail::ViewProperty::bounds:
                p.bounds.reset();
                break;
            case detail::ViewProperty::transform:
                p.transform.reset();
                break;
            case detail::ViewProperty::alpha:
                p.alpha.reset();
                break;
            case detail::ViewProperty::backgroundColor:
                p.backgroundColor.reset();
                break;
        }
    }
};

void Animation::animate(double duration, const std::function<void()>& changes, Completion completion) {
    AnimationEngine::instance().animate(duration, {}, changes, std::move(completion));
}

void Animation::animate(double duration, const AnimationOptions& options, const std::function<void()>& changes,
                        Completion completion) {
    AnimationEngine::instance().animate(duration, options, changes, std::move(completion));
}

void Animation::transition(View& view, double duration, const std::function<void()>& changes,
                           Completion completion) {
    AnimationEngine::instance().transition(view, duration, changes, std::move(completion));
}

void Animation::addTransition(View& view, const LayerTransition& transition) {
    AnimationEngine::instance().addTransition(view, transition);
}

std::vector<LayerTransition> Animation::transitionsOf(const View& view) {
    return AnimationEngine::instance().transitionsOf(view);
}

void Animation::animateValue(const std::weak_ptr<const void>& owner, std::string_view key, double from, double to,
                             std::function<void(double)> setter) {
    AnimationEngine::instance().valueChanged(owner, key, from, to, std::move(setter));
}

// Applies only to later calls, and tracks already running go on to their end.
void Animation::setEnabled(bool enabled) { AnimationEngine::instance().enabled = enabled; }
bool Animation::isEnabled() { return AnimationEngine::instance().enabled; }

void Animation::performWithoutAnimation(const std::function<void()>& changes) {
    AnimationEngine::instance().performWithoutAnimation(changes);
}

bool Animation::isRunning() { return AnimationEngine::instance().running(); }
void Animation::cancelAll() { AnimationEngine::instance().cancelAll(); }

double Animation::ease(AnimationCurve curve, double t) {
    // The input is clamped, so a value outside 0 to 1 gives the curve's end value.
    t = std::clamp(t, 0.0, 1.0);
    switch (curve) {
        case AnimationCurve::linear:
            return t;
        case AnimationCurve::easeIn:
            // These are the CSS ease-in, ease-out and ease-in-out control points.
            return cubicBezier(0.42, 0, 1, 1, t);
        case AnimationCurve::easeOut:
            return cubicBezier(0, 0, 0.58, 1, t);
        case AnimationCurve::easeInOut:
            return cubicBezier(0.42, 0, 0.58, 1, t);
    }
    return t;
}

namespace detail {

// Views report every property change here with their old and new values.
void viewPropertyChanged(View& view, ViewProperty property, const ViewValue& from, const ViewValue& to) {
    AnimationEngine::instance().viewChanged(view, property, from, to);
}

// Must run before the view's memory is freed, so that no track keeps its pointer.
void viewDestroyed(View* view) { AnimationEngine::instance().viewDestroyed(view); }

}  // namespace detail
}  // namespace ui
