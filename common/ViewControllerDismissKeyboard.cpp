/*
 * Installs, at most once per view, a tap recogniser that ends editing in a screen's view, and
 * keeps it enabled only while the keyboard is showing. setupForDismissKeyboard builds the tap,
 * sets its starting state from the keyboard's visibility and subscribes it to the show and hide
 * notifications. tapAnywhereToDismissKeyboard is the tap's action.
 */
#include "common/ViewControllerDismissKeyboard.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <memory>

namespace zt {

namespace {

// Stays in the view and is on only while the keyboard is up; it owns the observations that turn it
// on and off, so they end with it.
class DismissKeyboardTap : public ui::TapGestureRecognizer {
public:
    std::shared_ptr<fnd::NotificationCenter::Observation> willShow;
    std::shared_ptr<fnd::NotificationCenter::Observation> willHide;
};

}  // namespace

void ViewControllerDismissKeyboard::setupForDismissKeyboard(ui::ViewController& screen) {
    auto view = screen.view();
    if (!view) return;
    // A view that already carries a DismissKeyboardTap returns here, so repeated calls add neither
    // a second tap nor a second pair of observers.
    for (const auto& recognizer : view->gestureRecognizers()) {
        if (dynamic_cast<DismissKeyboardTap*>(recognizer.get())) return;
    }

    auto tap = ui::GestureRecognizer::make<DismissKeyboardTap>(
        [](DismissKeyboardTap& t) { tapAnywhereToDismissKeyboard(t); });
    // The keyboard may already be up; the notifications only report later changes.
    tap->setEnabled(ui::Keyboard::isVisible());
    // The handlers capture the tap weakly because the tap itself holds their observations; once
    // the tap is gone they do nothing.
    std::weak_ptr<DismissKeyboardTap> weak = tap;
    auto& centre = fnd::NotificationCenter::defaultCenter();
    tap->willShow = centre.addObserver(ui::Keyboard::willShowNotification, nullptr, [weak](const fnd::Notification&) {
        if (auto t = weak.lock()) t->setEnabled(true);
    });
    tap->willHide = centre.addObserver(ui::Keyboard::willHideNotification, nullptr, [weak](const fnd::Notification&) {
        if (auto t = weak.lock()) t->setEnabled(false);
    });
    view->addGestureRecognizer(tap);
}

void ViewControllerDismissKeyboard::tapAnywhereToDismissKeyboard(ui::GestureRecognizer& tap) {
    if (auto view = tap.view()) view->endEditing(true);
}

}  // namespace zt
