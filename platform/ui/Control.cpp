/*
 * Implements a control's action list and its single-touch tracking. The touch handlers follow the
 * first touch that lands and update the highlight and touchInside_ against the slop-grown bounds.
 * They then call the tracking hooks and send the matching ControlEvent actions. Every state setter
 * funnels into stateDidChange. The strong self-reference taken in the touch handlers and in
 * sendActionsForControlEvents keeps the control alive while hooks and actions run.
 */
#include "platform/ui/Control.h"

#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>

namespace ui {

Control::Control() = default;

Control::Control(const gfx::Rect& frame) : View(frame) {}

Control::~Control() = default;

Control::ActionId Control::addAction(ControlEvent events, Action action) {
    // An id is never 0 because nextId_ starts at 1, so 0 means no action was added.
    if (!action || !any(events)) return 0;
    const ActionId id = nextId_++;
    actions_.push_back({id, events, std::move(action)});
    return id;
}

void Control::removeAction(ActionId id) {
    std::erase_if(actions_, [id](const Entry& e) { return e.id == id; });
}

void Control::removeActions(ControlEvent events) {
    // Example: an action on touchDown|touchUpInside that is asked to drop touchUpInside keeps
    // touchDown. An action left with no events is erased on the next line.
    for (auto& e : actions_) e.events = ControlEvent(std::uint32_t(e.events) & ~std::uint32_t(events));
    std::erase_if(actions_, [](const Entry& e) { return !any(e.events); });
}

bool Control::hasActions(ControlEvent events) const {
    return std::any_of(actions_.begin(), actions_.end(), [&](const Entry& e) { return any(e.events & events); });
}

void Control::sendActionsForControlEvents(ControlEvent events) {
    // An action may drop the last owner of this control or change the list.
    auto keep = weak_from_this().lock();
    // Actions are copied out first, so an action that adds or removes actions does not disturb the
    // loop. An action removed during this pass still runs once.
    std::vector<Action> due;
    for (const auto& e : actions_) {
        if (any(e.events & events)) due.push_back(e.action);
    }
    for (const auto& action : due) action(*this);
}

void Control::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Disabling drops any touch in progress, so the end of that touch is forwarded to View and
    // sends no touch-up event.
    if (!enabled) {
        highlighted_ = false;
        tracking_ = false;
        trackedTouch_ = nullptr;
    }
    stateDidChange();
}

void Control::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    stateDidChange();
}

ControlState Control::state() const {
    // Flags combine: a selected, highlighted control yields highlighted|selected, which a
    // per-state value must match exactly.
    ControlState s = ControlState::normal;
    if (highlighted_) s = s | ControlState::highlighted;
    if (!enabled_) s = s | ControlState::disabled;
    if (selected_) s = s | ControlState::selected;
    return s;
}

void Control::setContentHorizontalAlignment(ContentHorizontalAlignment alignment) {
    if (alignment == horizontalAlignment_) return;
    horizontalAlignment_ = alignment;
    stateDidChange();
}

void Control::setContentVerticalAlignment(ContentVerticalAlignment alignment) {
    if (alignment == verticalAlignment_) return;
    verticalAlignment_ = alignment;
    stateDidChange();
}

void Control::stateDidChange() {
    setNeedsLayout();
    setNeedsDisplay();
}

bool Control::pointInsideWithSlop(gfx::Point point) const {
    const gfx::Rect b = bounds();
    // Negative insets grow the rect by touchSlop on every side, so a finger 70 beyond any edge
    // still counts as inside.
    return b.inset(-touchSlop, -touchSlop).contains(point);
}

bool Control::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    // The control's own recognisers may always begin. Only other views' one-finger single-tap
    // recognisers are refused, and only while the control is enabled.
    if (recognizer.viewPtr() == this) return true;
    auto* tap = dynamic_cast<TapGestureRecognizer*>(&recognizer);
    if (tap && enabled_ && tap->numberOfTapsRequired == 1 && tap->numberOfTouchesRequired == 1) return false;
    return true;
}

bool Control::beginTracking(const Touch&, const Event&) { return true; }
bool Control::continueTracking(const Touch&, const Event&) { return true; }
void Control::endTracking(const Touch*, const Event&) {}
void Control::cancelTracking(const Event&) {}

void Control::touchesBegan(const TouchSet& touches, const Event& event) {
    if (!enabled_) {
        View::touchesBegan(touches, event);
        return;
    }
    // A second finger is ignored while one is being tracked.
    if (trackedTouch_ || touches.empty()) return;
    auto keep = weak_from_this().lock();
    const Touch& touch = *touches.front();
    trackedTouch_ = &touch;
    tracking_ = true;
    touchInside_ = true;
    setHighlighted(true);
    // A refused beginTracking still sends touchDown. Because trackedTouch_ is cleared, later moves
    // and the end of that touch then send nothing.
    if (!beginTracking(touch, event)) {
        tracking_ = false;
        trackedTouch_ = nullptr;
        setHighlighted(false);
    }
    ControlEvent e = ControlEvent::touchDown;
    if (touch.tapCount() > 1) e = e | ControlEvent::touchDownRepeat;
    sendActionsForControlEvents(e);
}

void Control::touchesMoved(const TouchSet& touches, const Event& event) {
    if (!enabled_) {
        View::touchesMoved(touches, event);
        return;
    }
    auto it = std::find_if(touches.begin(), touches.end(), [&](const auto& t) { return t.get() == trackedTouch_; });
    if (it == touches.end() || !tracking_) return;
    auto keep = weak_from_this().lock();
    const Touch& touch = **it;
    const bool wasInside = touchInside_;
    touchInside_ = pointInsideWithSlop(touch.locationInView(this));
    setHighlighted(touchInside_);
    if (!continueTracking(touch, event)) {
        tracking_ = false;
        setHighlighted(false);
    }
    ControlEvent e = touchInside_ ? ControlEvent::touchDragInside : ControlEvent::touchDragOutside;
    // Enter and exit are added only on the move that crosses the slop edge.
    if (wasInside != touchInside_) e = e | (touchInside_ ? ControlEvent::touchDragEnter : ControlEvent::touchDragExit);
    sendActionsForControlEvents(e);
}

void Control::touchesEnded(const TouchSet& touches, const Event& event) {
    if (!enabled_ && !trackedTouch_) {
        View::touchesEnded(touches, event);
        return;
    }
    auto it = std::find_if(touches.begin(), touches.end(), [&](const auto& t) { return t.get() == trackedTouch_; });
    if (it == touches.end()) return;
    auto keep = weak_from_this().lock();
    const Touch& touch = **it;
    const bool wasTracking = tracking_;
    touchInside_ = pointInsideWithSlop(touch.locationInView(this));
    trackedTouch_ = nullptr;
    tracking_ = false;
    setHighlighted(false);
    // A control that stopped following the touch sends nothing for its end.
    if (!wasTracking) return;
    // endTracking runs before the enabled check, so a hook that disables the control suppresses
    // the touch-up action.
    endTracking(&touch, event);
    if (!enabled_) return;
    sendActionsForControlEvents(touchInside_ ? ControlEvent::touchUpInside : ControlEvent::touchUpOutside);
}

void Control::touchesCancelled(const TouchSet& touches, const Event& event) {
    // Cancellations are handled here only for a tracked touch; all others go to View.
    if (!trackedTouch_) {
        View::touchesCancelled(touches, event);
        return;
    }
    auto it = std::find_if(touches.begin(), touches.end(), [&](const auto& t) { return t.get() == trackedTouch_; });
    if (it == touches.end()) return;
    auto keep = weak_from_this().lock();
    trackedTouch_ = nullptr;
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    // The hook runs before touchCancel is sent, so subclasses reset their state before actions see
    // the cancellation.
    cancelTracking(event);
    sendActionsForControlEvents(ControlEvent::touchCancel);
}

}  // namespace ui
