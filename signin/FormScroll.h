#pragma once
// The scroll view a sign-in form rests in (registration, password reset): as large as the screen's
// view, whose middle is where it rests, with one and a half screens of content, scrolling only
// while the keyboard is up, and a tap on it ending the editing. The keyboard lifts it by half its
// height (and lets it be pulled down by as much, so that no row stays under the navigation bar);
// lowering the keyboard puts it back.

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ScrollView.h"

#include <functional>
#include <memory>

namespace zt::formscroll {

// Added to `root` with `form` inside it.
std::shared_ptr<ui::ScrollView> make(ui::View& root, const std::shared_ptr<ui::View>& form, std::function<void()> tapped);

// The middle of the screen's view, where the form rests.
gfx::Point restingCentre(const ui::View& root);

void keyboardWillShow(ui::ScrollView& scroll, const ui::View& root, const fnd::Notification& note);
void keyboardWillHide(ui::ScrollView& scroll, const ui::View& root);

}  // namespace zt::formscroll
