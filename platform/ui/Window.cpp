/*
 * A root view of a view tree, which keeps its root view as a subview, records the key window in
 * one process-wide weak slot and routes touches. sendTouches lays the tree out, then on began
 * creates a Touch for each point, hit-tests it, drops it from any view when exclusive touch
 * conflicts, counts multiple taps and collects the following recognisers from the hit view up to
 * the root; the other phases apply points by index to the touches already down. Each step goes to
 * recognisers first, then to views grouped by view; lifted touches are then dropped and every
 * recogniser finishes its step. recognizerDidBegin takes the touches away from their views and
 * fails rival recognisers.
 */
#include "platform/ui/Window.h"

#include "platform/foundation/Clock.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace ui {
namespace {

// Weak, so the key window is not kept alive by being key; keyWindow() returns null after it is
// destroyed.
std::weak_ptr<Window>& keyWindowSlot() {
    static std::weak_ptr<Window> slot;
    return slot;
}

// Taps that come down this soon after the previous one lifted, this close to it, count as
// a multiple tap.
constexpr double kMultiTapInterval = 0.35;
// Example: a tap lifted at (100,100) at time 1.0, then a finger down at (130,120) at 1.3 on the
// same view, is about 36 away and 0.3 later, so it counts one more tap.
constexpr double kMultiTapDistance = 45;

}  // namespace

Window::Window() : View(Screen::main().bounds()) {}

Window::Window(const gfx::Rect& frame) : View(frame) {}

Window::~Window() = default;

void Window::setRootView(std::shared_ptr<View> view) {
    auto old = rootView_.lock();
    // Setting the same view again, or null over null, changes nothing.
    if (old == view) return;
    // The old view is removed only while it is still this window's direct subview; one moved
    // elsewhere is left there.
    if (old && old->superviewPtr() == this) old->removeFromSuperview();
    rootView_ = view;
    if (!view) return;
    view->setFrame(bounds());
    view->setAutoresizingMask(AutoresizingMask::flexibleSize);
    addSubview(view);
}

void Window::makeKeyWindow() { keyWindowSlot() = sharedAs<Window>(); }

void Window::makeKeyAndVisible() {
    setHidden(false);
    makeKeyWindow();
}

bool Window::isKeyWindow() const { return keyWindowSlot().lock().get() == this; }

std::shared_ptr<Window> Window::keyWindow() { return keyWindowSlot().lock(); }

// The role is kept by a responder that is no view or lies outside `subtree`.
void Window::resignFirstResponderInside(View* subtree) {
    auto first = firstResponder();
    auto* view = dynamic_cast<View*>(first.get());
    if (!view || !view->isDescendantOfView(subtree)) return;
    first->resignFirstResponder();
    // A responder that leaves the window cannot keep the role, whether it agrees or not.
    if (firstResponder() == first) setFirstResponder(nullptr);
}

void Window::sendTouches(TouchPhase phase, const std::vector<gfx::Point>& points) {
    // Held strongly while views and recognisers run, since their handlers may drop the window.
    auto keep = weak_from_this().lock();
    // Touch times measure gestures (velocities, tap intervals): steady, whatever the date does.
    const double now = fnd::steadyNow();
    TouchSet changed;
    // Touches find views where they will be drawn, also before the first frame.
    layoutIfNeeded();

    if (phase == TouchPhase::began) {
        for (const gfx::Point& p : points) {
            auto touch = std::make_shared<Touch>(p, now);
            touch->window_ = sharedAs<Window>();
            auto hit = hitTest(p);
            if (hit) {
                for (const auto& other : active_) {
                    auto v = other->view();
                    // If a finger is already down on another view and either view is
                    // exclusive-touch, the new touch gets no view; it is still tracked in active_
                    // but reaches no view or recogniser.
                    if (v && v != hit && (v->isExclusiveTouch() || hit->isExclusiveTouch())) {
                        hit = nullptr;
                        break;
                    }
                }
            }
            if (hit) {
                const double dx = p.x - lastTap_.location.x, dy = p.y - lastTap_.location.y;
                // Needs a recorded tap (count above 0) and the same view as that tap, besides the
                // time and distance limits.
                if (lastTap_.count > 0 && now - lastTap_.time <= kMultiTapInterval &&
                    std::hypot(dx, dy) <= kMultiTapDistance && lastTap_.view.lock() == hit) {
                    touch->tapCount_ = lastTap_.count + 1;
                }
                touch->view_ = hit;
                // Walks from the hit view up to the root, so the hit view's recognisers come
                // first; only those following at this moment are kept.
                for (View* v = hit.get(); v; v = v->superviewPtr()) {
                    for (const auto& r : v->gestureRecognizers()) {
                        if (r->isFollowing()) touch->recognizers_.push_back(r);
                    }
                }
            }
            active_.push_back(touch);
            changed.push_back(touch);
        }
    } else {
        const bool lifting = phase == TouchPhase::ended || phase == TouchPhase::cancelled;
        // Point i goes to the i-th touch in the order they came down; extra points are ignored,
        // and on moved or stationary touches without a point are skipped and left out of
        // `changed`.
        for (std::size_t i = 0; i < active_.size(); ++i) {
            const auto& touch = active_[i];
            if (i < points.size()) {
                touch->moveTo(points[i], now, phase);
            } else if (lifting) {
                touch->moveTo(touch->location_, now, phase);
            } else {
                continue;
            }
            changed.push_back(touch);
        }
    }
    // For example a moved step with no fingers down delivers nothing.
    if (changed.empty()) return;

    // The event carries every touch that is down, not only the ones that changed.
    const Event event(now, active_);

    // Recognisers first, each with the touches it follows.
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
    // Each recogniser appears once, in first-seen order, even when it follows several changed
    // touches.
    for (const auto& touch : changed) {
        for (const auto& r : touch->gestureRecognizers()) {
            if (std::find(recognizers.begin(), recognizers.end(), r) == recognizers.end()) recognizers.push_back(r);
        }
    }
    for (const auto& r : recognizers) {
        // Checked again at delivery, since an earlier recogniser beginning in this step can set
        // this one to failed.
        if (!r->isFollowing()) continue;
        TouchSet mine;
        for (const auto& touch : changed) {
            const auto& rs = touch->recognizers_;
            if (std::any_of(rs.begin(), rs.end(), [&](const auto& w) { return w.lock() == r; })) mine.push_back(touch);
        }
        if (phase == TouchPhase::began) {
            // Touches are added only on began, so each recogniser learns a touch once.
            for (const auto& touch : mine) r->addTouch(touch);
        }
        r->deliver(phase, mine, event);
    }

    // Then the views, with the touches no recogniser took from them.
    std::vector<std::pair<std::shared_ptr<View>, TouchSet>> byView;
    for (const auto& touch : changed) {
        auto v = touch->view();
        // Touches without a view, or taken from their view by a recogniser (deliveredToView_
        // cleared in recognizerDidBegin), are skipped.
        if (!v || !touch->deliveredToView_) continue;
        auto it = std::find_if(byView.begin(), byView.end(), [&](const auto& e) { return e.first == v; });
        if (it == byView.end()) {
            byView.push_back({v, {touch}});
        } else {
            it->second.push_back(touch);
        }
    }
    for (const auto& [view, touches] : byView) {
        switch (phase) {
            case TouchPhase::began:
                view->touchesBegan(touches, event);
                break;
            case TouchPhase::moved:
            // Stationary steps reach views as moves.
            case TouchPhase::stationary:
                view->touchesMoved(touches, event);
                break;
            case TouchPhase::ended:
                view->touchesEnded(touches, event);
                break;
            case TouchPhase::cancelled:
                view->touchesCancelled(touches, event);
                break;
        }
    }

    if (phase == TouchPhase::ended || phase == TouchPhase::cancelled) {
        // Only a step where exactly one touch ends on a view records a tap; a multi-finger lift
        // keeps the earlier record.
        if (phase == TouchPhase::ended && changed.size() == 1 && changed.front()->view()) {
            const auto& t = changed.front();
            lastTap_ = {t->locationInWindow(), now, t->tapCount(), t->view_};
        }
        // Removal follows delivery, so views and recognisers still see the lifted touches in this
        // step's event.
        std::erase_if(active_, [](const auto& t) {
            return t->phase() == TouchPhase::ended || t->phase() == TouchPhase::cancelled;
        });
    }
    // Runs after the views, so a recogniser's end-of-step work follows the whole delivery.
    for (const auto& r : recognizers) r->finishStep();
}

void Window::recognizerDidBegin(GestureRecognizer& recognizer) {
    const double now = fnd::steadyNow();
    const Event event(now, active_);
    const TouchSet touches = recognizer.touches();
    if (recognizer.cancelsTouchesInView()) {
        std::vector<std::pair<std::shared_ptr<View>, TouchSet>> byView;
        for (const auto& touch : touches) {
            if (!touch->deliveredToView_) continue;
            // Cleared before the cancel is sent, so every later step of these touches skips their
            // views.
            touch->deliveredToView_ = false;
            auto v = touch->view();
            if (!v) continue;
            auto it = std::find_if(byView.begin(), byView.end(), [&](const auto& e) { return e.first == v; });
            if (it == byView.end()) {
                byView.push_back({v, {touch}});
            } else {
                it->second.push_back(touch);
            }
        }
        for (const auto& [view, set] : byView) view->touchesCancelled(set, event);
    }
    // The recogniser that begins first keeps the touches; the others still waiting fail.
    for (const auto& touch : touches) {
        for (const auto& other : touch->gestureRecognizers()) {
            if (other.get() == &recognizer) continue;
            // Only recognisers still possible and following fail; ones already begun or failed
            // keep their state.
            if (other->state() == GestureState::possible && other->isFollowing()) {
                other->setState(GestureState::failed);
            }
        }
    }
}

}  // namespace ui
