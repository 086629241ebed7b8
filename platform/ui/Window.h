#pragma once
// The root of a view tree on screen. It holds the root view, the first responder and the touches
// that are down, and it tells the shell when something changed that needs a redraw.
//
// Unlike the phone platform's windows, a window is visible as soon as it exists; key-window state
// is separate and set by makeKeyWindow().

#include "platform/ui/View.h"

#include <vector>

namespace ui {

class Window : public View {
public:
    // A window covering the main screen.
    Window();
    explicit Window(const gfx::Rect& frame);
    ~Window() override;

    // The view that fills the window and resizes with it; replaces (and removes) the previous one.
    void setRootView(std::shared_ptr<View> view);
    std::shared_ptr<View> rootView() const { return rootView_.lock(); }

    // One key window at a time: the one that receives typed text and toasts without a view.
    void makeKeyWindow();
    void makeKeyAndVisible();
    bool isKeyWindow() const;
    static std::shared_ptr<Window> keyWindow();

    std::shared_ptr<Responder> firstResponder() const { return firstResponder_.lock(); }

    // Routes one step of a touch sequence, in window coordinates. `began` puts a new finger down
    // for each point (on the view found by hit testing); the other phases apply the points in order
    // to the fingers that are down (fewer points leave the remaining fingers where they are) and
    // `ended` and `cancelled` lift every finger. Gesture recognisers of the touched view and of its
    // ancestors see each step before the views do; a recogniser that recognises cancels the touches
    // it follows in their views unless its cancelsTouchesInView() is false.
    void sendTouches(TouchPhase phase, const std::vector<gfx::Point>& points);
    const TouchSet& activeTouches() const { return active_; }

    // Set by any change to the tree that shows on screen; renderTree() clears it.
    bool needsRedraw() const { return needsRedraw_; }
    void setNeedsRedraw() { needsRedraw_ = true; }

private:
    friend class Responder;
    friend class View;
    friend class GestureRecognizer;

    void setFirstResponder(std::shared_ptr<Responder> responder) { firstResponder_ = responder; }
    // The first responder loses its role when it leaves the window with `subtree`.
    void resignFirstResponderInside(View* subtree);
    // A recogniser left the possible state for began or recognised.
    void recognizerDidBegin(GestureRecognizer& recognizer);

    std::weak_ptr<View> rootView_;
    std::weak_ptr<Responder> firstResponder_;
    TouchSet active_;
    bool needsRedraw_ = true;

    struct LastTap {
        gfx::Point location;
        double time = 0;
        int count = 0;
        std::weak_ptr<View> view;
    };
    LastTap lastTap_;
};

}  // namespace ui
