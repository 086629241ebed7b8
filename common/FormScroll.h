#pragma once
// The scroll view a form rests in (registration, password reset, the older account forms): as large
// as the screen's view, with one and a half screens of content, scrolling only while the keyboard
// is up. The keyboard lifts it (by half its height, or all of it) and lowering the keyboard puts it
// back where it rested; the sign-in forms may also be pulled down by as much as they were lifted,
// so that no row stays under the navigation bar.

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ScrollView.h"

#include <functional>
#include <memory>

namespace zt::formscroll {

// How a form answers the keyboard; the defaults are the sign-in forms'.
struct Moves {
    // The keyboard's height, truncated to whole points, over this is the lift: 2 for half of it.
    int liftDivisor = 2;
    // While lifted, the form may be pulled down by the lift.
    bool pullDown = true;
    // Lowering the keyboard scrolls back to the top with an animation rather than at once.
    bool animatedReturn = false;
};

// Added to `root` with `form` inside it; a tap on it calls `tapped`. `followsRoot`: resized with
// the screen's view (the sign-in forms), or kept at the size the view had when the form was built.
std::shared_ptr<ui::ScrollView> make(ui::View& root, const std::shared_ptr<ui::View>& form, std::function<void()> tapped,
                                     bool followsRoot = true);

// The middle of the screen's view as it is now, where the sign-in forms rest.
gfx::Point restingCentre(const ui::View& root);
// The middle of the main screen, where the older account forms rest.
gfx::Point screenCentre();

void keyboardWillShow(ui::ScrollView& scroll, gfx::Point resting, const fnd::Notification& note, Moves moves = {});
void keyboardWillHide(ui::ScrollView& scroll, gfx::Point resting, Moves moves = {});

}  // namespace zt::formscroll
