#pragma once
// The base of everything that takes part in event handling: views, and later view controllers.
// Touches a responder does not handle go to its next responder (for a view: its superview).
// The first responder (the one that receives typed text) is tracked by the window.

#include "platform/ui/Event.h"
#include "platform/ui/Touch.h"

#include <memory>

namespace ui {

class Window;

class Responder : public std::enable_shared_from_this<Responder> {
public:
    Responder() = default;
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;
    virtual ~Responder();

    // Where unhandled events go next; none by default.
    virtual std::shared_ptr<Responder> nextResponder() const { return nullptr; }

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    // Takes the first-responder role in this responder's window, asking the present holder to
    // resign first. Fails (false) outside a window, when this responder cannot become first
    // responder, or when the holder refuses to resign. Overrides call the base first and act only
    // when it succeeded.
    virtual bool becomeFirstResponder();
    // Gives the role up; false when canResignFirstResponder() refuses. True when it was not held.
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;

    // Defaults pass the touches to the next responder.
    virtual void touchesBegan(const TouchSet& touches, const Event& event);
    virtual void touchesMoved(const TouchSet& touches, const Event& event);
    virtual void touchesEnded(const TouchSet& touches, const Event& event);
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);

    // Shared ownership of this responder as a derived type; empty when it is not held by a
    // shared_ptr or is not a T.
    template <typename T>
    std::shared_ptr<T> sharedAs() {
        return std::dynamic_pointer_cast<T>(weak_from_this().lock());
    }
    template <typename T>
    std::shared_ptr<const T> sharedAs() const {
        return std::dynamic_pointer_cast<const T>(weak_from_this().lock());
    }

protected:
    // The window whose first responder this responder would be; none when it is in no window.
    virtual Window* responderWindow() const { return nullptr; }
};

}  // namespace ui
