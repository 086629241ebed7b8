#pragma once
// What a person would see of a window: the views that are shown (not hidden, not transparent, not
// scrolled or clipped out of sight), front-most last, with their text. The headless driver taps
// and waits by these texts and dumps them; screen tests ask whether a text is on screen.
//
// A view's text is a label's text, a button's current title, a text field's text (its placeholder
// when empty; bullets under secure entry, never the secret), a text view's text, or else its
// accessibility label. A button's own title label is reported once, as the button.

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
};

// Depth first, in drawing order (a view before its subviews, later siblings above earlier ones).
std::vector<VisibleView> visibleViews(const ui::Window& window);

// The front-most visible view whose text is `text`; null when none shows it.
std::shared_ptr<ui::View> visibleViewWithText(const ui::Window& window, std::string_view text);
bool showsText(const ui::Window& window, std::string_view text);
// Every visible text, in drawing order.
std::vector<std::string> visibleTexts(const ui::Window& window);

// One JSON object: {"class":..., "frame":[x,y,w,h], "text":..., "enabled":..., "selected":...}.
std::string toJson(const VisibleView& view);

}  // namespace shell
