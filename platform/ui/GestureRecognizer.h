#pragma once
// The base of gesture recognisers: a state machine fed with the touches of its view (and of the
// view's descendants) before the views themselves see them.
//
// States: possible -> began -> changed... -> ended (or cancelled) for continuous gestures;
// possible -> recognized (the same value as ended) for discrete ones; possible -> failed. Actions
// run on began, changed, ended/recognized and cancelled. Once a recogniser is done and its touches
// have lifted it is reset to possible.
//
// Recognisers are held by std::shared_ptr (the view owns the ones added to it). An action must not
// capture a raw pointer to a view that may die: capture a std::weak_ptr.

#include "platform/gfx/Geometry.h"
#include "platform/ui/Event.h"
#include "platform/ui/Touch.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class View;
class Window;

enum class GestureState { possible, began, changed, ended, cancelled, failed, recognized = ended };

class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    using Action = std::function<void(GestureRecognizer&)>;

    GestureRecognizer() = default;
    explicit GestureRecognizer(Action action);
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;
    virtual ~GestureRecognizer();

    // A recogniser of type R whose action receives it as R.
    template <typename R, typename... Args>
    static std::shared_ptr<R> make(std::function<void(R&)> action, Args&&... args) {
        auto r = std::make_shared<R>(std::forward<Args>(args)...);
        if (action) r->addAction([action = std::move(action)](GestureRecognizer& g) { action(static_cast<R&>(g)); });
        return r;
    }

    void addAction(Action action);
    void removeAllActions();

    GestureState state() const { return state_; }
    bool isEnabled() const { return enabled_; }
    // Disabling a recogniser that is tracking cancels (or fails) it.
    void setEnabled(bool enabled);
    // When true (the default), recognising cancels the recognised touches in their views.
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }

    // Asked before leaving the possible state; false makes the recogniser fail.
    std::function<bool(GestureRecognizer&)> shouldBegin;

    std::shared_ptr<View> view() const;
    View* viewPtr() const { return view_; }

    // The touches being followed, and their centroid in the given view (null: window).
    std::size_t numberOfTouches() const { return touches_.size(); }
    gfx::Point locationInView(const View* view) const;
    gfx::Point locationOfTouch(std::size_t index, const View* view) const;

protected:
    // Fed by the window with the touches this recogniser follows.
    virtual void touchesBegan(const TouchSet& touches, const Event& event);
    virtual void touchesMoved(const TouchSet& touches, const Event& event);
    virtual void touchesEnded(const TouchSet& touches, const Event& event);
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);
    // Back to the possible state: subclasses clear what they tracked and call the base.
    virtual void reset();

    // Moves the state machine; leaving possible asks shouldBegin, then the recogniser's view and
    // every view from the touched one up to it (View::gestureRecognizerShouldBegin). Actions run
    // here.
    void setState(GestureState state);
    const TouchSet& touches() const { return touches_; }
    // The centroid in window coordinates of the touches that are down.
    gfx::Point centroidInWindow() const;

private:
    friend class View;
    friend class Window;

    void attachToView(View* view) { view_ = view; }
    void detachFromView();
    bool isFollowing() const;
    bool allowedToBegin();
    void deliver(TouchPhase phase, const TouchSet& touches, const Event& event);
    void addTouch(const std::shared_ptr<Touch>& touch);
    // After a step of the touch sequence: drops lifted touches and resets a finished recogniser.
    void finishStep();
    void resetIfDone();
    Window* touchWindow() const;

    View* view_ = nullptr;  // cleared by the view when it lets go of the recogniser or dies
    std::vector<Action> actions_;
    GestureState state_ = GestureState::possible;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    TouchSet touches_;
    gfx::Point lastCentroid_;  // where the touches were last, for reading after they lifted
};

}  // namespace ui
