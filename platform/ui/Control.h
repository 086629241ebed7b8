#pragma once
// The base of views that the user operates: buttons, text fields, page controls. A control keeps a
// state (highlighted, selected, disabled as flags over normal), follows a single touch and sends
// actions registered per event.
//
// Actions are std::function callbacks run synchronously in the order they were added. An action must
// not keep its screen alive or reach it through a raw `this` that may dangle: capture a
// std::weak_ptr of the screen and lock it inside the action.

#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace ui {

enum class ControlEvent : std::uint32_t {
    none = 0,
    touchDown = 1u << 0,
    touchDownRepeat = 1u << 1,
    touchDragInside = 1u << 2,
    touchDragOutside = 1u << 3,
    touchDragEnter = 1u << 4,
    touchDragExit = 1u << 5,
    touchUpInside = 1u << 6,
    touchUpOutside = 1u << 7,
    touchCancel = 1u << 8,
    valueChanged = 1u << 12,
    editingDidBegin = 1u << 16,
    editingChanged = 1u << 17,
    editingDidEnd = 1u << 18,
    editingDidEndOnExit = 1u << 19,
    allTouchEvents = 0x0fffu,
    allEditingEvents = 0xf0000u,
    allEvents = 0xffffffffu,
};

constexpr ControlEvent operator|(ControlEvent a, ControlEvent b) {
    return ControlEvent(std::uint32_t(a) | std::uint32_t(b));
}
constexpr ControlEvent operator&(ControlEvent a, ControlEvent b) {
    return ControlEvent(std::uint32_t(a) & std::uint32_t(b));
}
constexpr bool any(ControlEvent e) { return e != ControlEvent::none; }

// Flags over normal (0). A per-state value of a button is looked up by the exact combination.
enum class ControlState : std::uint32_t {
    normal = 0,
    highlighted = 1u << 0,
    disabled = 1u << 1,
    selected = 1u << 2,
};

constexpr ControlState operator|(ControlState a, ControlState b) {
    return ControlState(std::uint32_t(a) | std::uint32_t(b));
}
constexpr ControlState operator&(ControlState a, ControlState b) {
    return ControlState(std::uint32_t(a) & std::uint32_t(b));
}
constexpr bool has(ControlState state, ControlState flag) { return (state & flag) == flag && flag != ControlState::normal; }

enum class ContentHorizontalAlignment { center, left, right, fill };
enum class ContentVerticalAlignment { center, top, bottom, fill };

class Control : public View {
public:
    using Action = std::function<void(Control& sender)>;
    using ActionId = std::uint64_t;

    // How far outside its bounds a finger may go and still count as inside.
    static constexpr double touchSlop = 70;

    Control();
    explicit Control(const gfx::Rect& frame);
    ~Control() override;

    // Registers an action for every event in `events`; the id removes it again.
    ActionId addAction(ControlEvent events, Action action);
    void removeAction(ActionId id);
    // Removes the given events from every action (an action left with no event is dropped).
    void removeActions(ControlEvent events);
    // Whether any action listens to one of the events.
    bool hasActions(ControlEvent events) const;
    // Runs the actions registered for any of the events, in the order they were added.
    void sendActionsForControlEvents(ControlEvent events);

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    ControlState state() const;

    ContentHorizontalAlignment contentHorizontalAlignment() const { return horizontalAlignment_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment alignment);
    ContentVerticalAlignment contentVerticalAlignment() const { return verticalAlignment_; }
    void setContentVerticalAlignment(ContentVerticalAlignment alignment);

    // While a finger that came down on the control is down.
    bool isTracking() const { return tracking_; }
    // Whether that finger is within the bounds grown by touchSlop.
    bool isTouchInside() const { return touchInside_; }

    // Single taps on other views' recognisers would swallow the control's own taps; they are refused.
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

protected:
    // Tracking hooks around the default event sending; the base ones answer true and do nothing.
    // A false from beginTracking or continueTracking stops following the touch.
    virtual bool beginTracking(const Touch& touch, const Event& event);
    virtual bool continueTracking(const Touch& touch, const Event& event);
    virtual void endTracking(const Touch* touch, const Event& event);
    virtual void cancelTracking(const Event& event);
    // Called after the state flags changed; the base asks for layout and a redraw.
    virtual void stateDidChange();
    // Whether the point (in this view's coordinates) counts as inside for a touch that is tracked.
    bool pointInsideWithSlop(gfx::Point point) const;

private:
    struct Entry {
        ActionId id;
        ControlEvent events;
        Action action;
    };

    std::vector<Entry> actions_;
    ActionId nextId_ = 1;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    const Touch* trackedTouch_ = nullptr;
    ContentHorizontalAlignment horizontalAlignment_ = ContentHorizontalAlignment::center;
    ContentVerticalAlignment verticalAlignment_ = ContentVerticalAlignment::center;
};

}  // namespace ui
