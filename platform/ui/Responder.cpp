/*
 * Hands the first-responder role, stored by the window, from one responder to another:
 * becomeFirstResponder asks the present holder to resign, then takes the role only if this
 * responder is still in the same window. The touch handlers pass each event up the nextResponder
 * chain until some override handles it.
 */
#include "platform/ui/Responder.h"

#include "platform/ui/Window.h"

namespace ui {

Responder::~Responder() = default;

bool Responder::becomeFirstResponder() {
    Window* window = responderWindow();
    if (!window) return false;
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    // The window keeps a shared pointer, so a responder not owned by one cannot take the role.
    auto self = weak_from_this().lock();
    if (!self) return false;
    if (auto current = window->firstResponder()) {
        if (!current->resignFirstResponder()) return false;
        // A holder whose override reported success without giving the role up loses it here.
        window->setFirstResponder(nullptr);
    }
    // Resigning may have moved this responder out of the window.
    if (responderWindow() != window) return false;
    // Reached only after any previous holder resigned and this responder is still in the window.
    window->setFirstResponder(self);
    return true;
}

bool Responder::resignFirstResponder() {
    // Not holding the role counts as success without asking canResignFirstResponder.
    if (!isFirstResponder()) return true;
    if (!canResignFirstResponder()) return false;
    if (Window* window = responderWindow()) window->setFirstResponder(nullptr);
    return true;
}

bool Responder::isFirstResponder() const {
    Window* window = responderWindow();
    return window && window->firstResponder().get() == this;
}

void Responder::touchesBegan(const TouchSet& touches, const Event& event) {
    // At the end of the chain the touches are dropped.
    if (auto next = nextResponder()) next->touchesBegan(touches, event);
}
void Responder::touchesMoved(const TouchSet& touches, const Event& event) {
    if (auto next = nextResponder()) next->touchesMoved(touches, event);
}
void Responder::touchesEnded(const TouchSet& touches, const Event& event) {
    if (auto next = nextResponder()) next->touchesEnded(touches, event);
}
void Responder::touchesCancelled(const TouchSet& touches, const Event& event) {
    if (auto next = nextResponder()) next->touchesCancelled(touches, event);
}

}  // namespace ui
