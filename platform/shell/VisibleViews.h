#pragma once
// What a person would see of a window: the views that are shown (not hidden, not transparent, not
// scrolled or clipped out of sight), front-most last, with their text. The headless driver taps
// and waits by these texts and dumps them; screen tests ask whether a text is on screen.
//
// A view's text is a label's text, a button's current title, a text field's text (its placeholder
// when empty; bullets under secure entry, never the secret), a text view's text, the text that
// any other view draws itself (ui::View::drawnText), or else its accessibility label. A button's own title label is reported once, as the button. Each segment of
// a segmented control is an entry of its own (its title, its part of the control, whether it is
// the selected one), in place of the labels that draw the titles. A text field's clear button, while
// it shows, is an entry of its own, named by its accessibility label ("清除").

#include "platform/gfx/Geometry.h"
#include "platform/ui/Window.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

struct VisibleView {
    std::shared_ptr<ui::View> view;
    std::string className;  // "ui::Label", "zt::HomeTableViewCell" ...
    gfx::Rect frame;        // the visible part, in window coordinates
    std::optional<std::string> text;
    std::optional<bool> enabled;   // controls only
    std::optional<bool> selected;  // controls only
    std::optional<int> segment;    // a segmented control's segment: its index
};

// Depth first, in drawing order (a view before its subviews, later siblings above earlier ones).
std::vector<VisibleView> visibleViews(const ui::Window& window);

// The entry a finger goes for to tap `text`: the front-most control showing it (a button, a segment,
// a field), else the front-most view showing it. A check box beside its caption shows the caption's
// text as its accessibility label, and the box is what takes the tap. Tap the middle of its frame
// (a segment is a part of its control).
std::optional<VisibleView> visibleEntryWithText(const ui::Window& window, std::string_view text);
// The view of that entry; null when nothing shows the text.
std::shared_ptr<ui::View> visibleViewWithText(const ui::Window& window, std::string_view text);
bool showsText(const ui::Window& window, std::string_view text);
// Every visible text, in drawing order.
std::vector<std::string> visibleTexts(const ui::Window& window);

// One JSON object: {"class":..., "frame":[x,y,w,h], "text":..., "enabled":..., "selected":...,
// "segment":...}.
std::string toJson(const VisibleView& view);

}  // namespace shell
